// A test-only stand-in for two functions of the matrix library, linked
// into a program of its own together with the eigen suite, so that the
// suite's retry protocol can be driven through the whole framework.  The
// program's own definitions take the place of the library's.
//
// Each data set-up of the suite asks the buffer size once: that call
// counts the attempts of the one combination a run is given.
//   LUMETRA_FAKE_FAILS=k        the eigenvalue calls of attempts 1 to k fail
//   LUMETRA_FAKE_WARN=1         the attempt after them ends with a warning
//   LUMETRA_FAKE_SETUP_FAIL=a   the size query of attempt a fails
#include <cstdlib>

#include "tvkm.h"

namespace {

int attempt = 0;

int setting(const char* name)
{
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : 0;
}

}  // namespace

extern "C" TvkStatus tvkmEigenValuesGetBufSize_64f(int n, int* pSize)
{
    ++attempt;
    if (attempt == setting("LUMETRA_FAKE_SETUP_FAIL"))
        return tvkStsBadArgErr;
    *pSize = 8 * n * n;
    return tvkStsNoErr;
}

extern "C" TvkStatus tvkmEigenValues_m_64f_P(const Tvk64f* const*, int, Tvk64f*, Tvk64f*, int, Tvk8u*)
{
    if (attempt <= setting("LUMETRA_FAKE_FAILS"))
        return tvkStsConvergeErr;
    return setting("LUMETRA_FAKE_WARN") ? tvkStsNotConvergedWrn : tvkStsNoErr;
}
