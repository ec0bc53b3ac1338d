// The fake of one library function for the restore tests of the
// cross-product suite: tvkmCrossProduct_vv_32f touches unmapped memory, so
// that its test ends by a caught signal.  Defined in the program, it takes
// the place of the stand-in's function; every other call reaches the
// stand-in.
#include <cstring>

#include "tvkm.h"

namespace {
// A store through a null pointer that the compiler cannot see.
Tvk32f* volatile g_nowhere = nullptr;
}  // namespace

extern "C" TVK_API TvkStatus tvkmCrossProduct_vv_32f(
    const Tvk32f* src1, int, const Tvk32f*, int, Tvk32f* dst, int)
{
    std::memcpy(dst, src1, sizeof(Tvk32f));
    *g_nowhere = 1.0f;
    return tvkStsNoErr;
}
