// A suite of its own for the error-path tests: library functions that warn,
// fail, divide by zero on the x87 unit and touch unmapped memory, each
// followed by a test with a full parameter list, all run through the real
// session, engine and matrix-test base.
#define ZQ_SUITE_SOURCE "tests/suites/errorsuite/p_error_qx"
#include "suites/zqSuite.h"

#include <cstring>

#include "data/zqmTest.h"

namespace {

// ---- the fake library ----

void store(Tvk32f* p, Tvk32f value)
{
    std::memcpy(p, &value, sizeof value);
}

TvkStatus tvkmWarning_m4_32f(Tvk32f* pDst)
{
    store(pDst, 1.0f);
    return tvkStsSmallValueWrn;
}

TvkStatus tvkmError_m4_32f(Tvk32f* pDst)
{
    store(pDst, 1.0f);
    return tvkStsNullPtrErr;
}

// 1 / 0 on the x87 unit.  The framework runs every measured call with the
// zero-divide exception unmasked, so the division raises SIGFPE at the
// store that follows it.
TvkStatus tvkmFpe_m4_32f(Tvk32f* pDst)
{
    double one = 1.0, zero = 0.0, quotient = 0.0;
    asm volatile("fldl %1\n\t"
                 "fdivl %2\n\t"
                 "fstpl %0\n\t"
                 "fwait"
                 : "=m"(quotient)
                 : "m"(one), "m"(zero));
    store(pDst, static_cast<Tvk32f>(quotient));
    return tvkStsNoErr;
}

// A store through a null pointer that the compiler cannot see.
Tvk32f* volatile g_nowhere = nullptr;

TvkStatus tvkmSegv_m4_32f(Tvk32f* pDst)
{
    store(pDst, 1.0f);
    *g_nowhere = 1.0f;
    return tvkStsNoErr;
}

// dst = src over a vector of len elements.
TvkStatus tvkmAfterFpe_v_32f(const Tvk32f* pSrc, int srcStride2, Tvk32f* pDst, int dstStride2, int len)
{
    for (int k = 0; k < len; ++k)
        std::memcpy(reinterpret_cast<char*>(pDst) + k * dstStride2,
            reinterpret_cast<const char*>(pSrc) + k * srcStride2, sizeof(Tvk32f));
    return tvkStsNoErr;
}

// dst = src over a width x height matrix.
TvkStatus tvkmAfterSegv_m_32f(const Tvk32f* pSrc, int srcStride1, int srcStride2, Tvk32f* pDst,
    int dstStride1, int dstStride2, int width, int height)
{
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            std::memcpy(reinterpret_cast<char*>(pDst) + r * dstStride1 + c * dstStride2,
                reinterpret_cast<const char*>(pSrc) + r * srcStride1 + c * srcStride2, sizeof(Tvk32f));
    return tvkStsNoErr;
}

}  // namespace

ZQ_SUITE_HOOKS();

namespace {

// Only a destination, as the 3D builders.
class zqmErr_Dst : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 0; }
};

// A square test: iterates "widthHeight".
class zqmErr_Square : public zqmTest {
public:
    using zqmTest::zqmTest;
    bool isQuadMatrice() override { return true; }
};

}  // namespace

ZQ_ROW(zqmErr_Dst, ZQ_R_DST, Warning, m4, , , 32f, S)
ZQ_ROW(zqmErr_Dst, ZQ_R_DST, Error, m4, , , 32f, S)
ZQ_ROW(zqmErr_Dst, ZQ_R_DST, Fpe, m4, , , 32f, S)
ZQ_ROW(zqmTest, ZQ_R_UNARY, AfterFpe, v, , , 32f, S)
ZQ_ROW(zqmErr_Dst, ZQ_R_DST, Segv, m4, , , 32f, S)
ZQ_ROW(zqmErr_Square, ZQ_R_UNARY, AfterSegv, m, , , 32f, S)
