#include "support/bqFileSeam.h"

namespace {

bqFileSeam s_seam = nullptr;

}  // namespace

bqFileSeam bqSetFileSeam(bqFileSeam seam)
{
    bqFileSeam const before = s_seam;
    s_seam = seam;
    return before;
}

void bqAtFileSeam(bqString const& path)
{
    if (s_seam)
        s_seam(path);
}
