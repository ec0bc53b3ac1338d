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

void store(Tvk32f* p, Tvk32f value) { std::memcpy(p, &value, sizeof value); }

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
                        reinterpret_cast<const char*>(pSrc) + r * srcStride1 + c * srcStride2,
                        sizeof(Tvk32f));
    return tvkStsNoErr;
}

}  // namespace

ZQ_SUITE_HOOKS();

// Only a destination, as the 3D builders.
class zqmErr_Dst : public zqmTest {
public:
    zqmErr_Dst(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name,
               bqString sourcePath, bqString info)
        : zqmTest(call, init, loop, stat, name, sourcePath, info)
    {
    }
    int useSrcCount() override { return 0; }
};

// A square test: iterates "widthHeight".
class zqmErr_Square : public zqmTest {
public:
    zqmErr_Square(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name,
                  bqString sourcePath, bqString info)
        : zqmTest(call, init, loop, stat, name, sourcePath, info)
    {
    }
    bool isQuadMatrice() override { return true; }
};

ZQ_SUITE_FUNCTION(zqmErr_Dst, tvkmWarning_m4_32f, ZQ_P32F(pDst))
ZQ_SUITE_FUNCTION(zqmErr_Dst, tvkmError_m4_32f, ZQ_P32F(pDst))
ZQ_SUITE_FUNCTION(zqmErr_Dst, tvkmFpe_m4_32f, ZQ_P32F(pDst))
ZQ_SUITE_FUNCTION(zqmTest, tvkmAfterFpe_v_32f, ZQ_P32F(pSrc), gm_srcStride2, ZQ_P32F(pDst), gm_dstStride2,
                  gm_length)
ZQ_SUITE_FUNCTION(zqmErr_Dst, tvkmSegv_m4_32f, ZQ_P32F(pDst))
ZQ_SUITE_FUNCTION(zqmErr_Square, tvkmAfterSegv_m_32f, ZQ_P32F(pSrc), gm_srcStride1, gm_srcStride2,
                  ZQ_P32F(pDst), gm_dstStride1, gm_dstStride2, gm_width, gm_height)
