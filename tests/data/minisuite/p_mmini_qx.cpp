// A small suite of the matrix-test base's own: three functions of the
// matrix library, run through the whole framework by the data tests.
//   tvkmIdentity_m4_32f   fixed size: one 4x4 destination, one combination
//   tvkmMul_mata_32f      "size" x "count" x "stride2": 64 combinations, hot
//   tvkmMul_mata_64f_L    square "widthHeight" x "count" x "stride2": 48, on
//                         symmetric positive definite input
#include "support/bqCpu.h"
#include "support/bqCpuTicker.h"
#include "session/bqReg.h"
#include "data/zqmDecomp.h"
#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "tvkm.h"

namespace {

// Destination only.
class MiniDst : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 0; }
};

// Both sources of the product are stored W x H; the second is read
// transposed, so every size conforms: (H x W) x (W x H) into the square
// destination.
class MiniMul : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 2; }
    bool createSrcMatrice(zqmMatrice& m, int object) override
    {
        if (object != 1)
            return zqmTest::createSrcMatrice(m, object);
        return m.createMatrice(gm_width, gm_height, gm_count, gm_minStride, -1);
    }
};

// Square sizes; the first source holds symmetric positive definite
// matrices, as the decomposition tests prepare theirs.
class MiniMulSquare : public MiniMul {
public:
    using MiniMul::MiniMul;
    bool isQuadMatrice() override { return true; }
    bool initData() override { return zqmTest::initData() && zqmSetDecompMatrice(gm_pSrc1); }
};

// The three entry points of one library function.
#define MINI_WRAPPERS(fn, call)                                                         \
    int tcall_##fn() { return call; }                                                   \
    bqResult tim_##fn##_loop(int n, long long* pClocks)                                 \
    {                                                                                   \
        TvkStatus status = call;                                                        \
        unsigned long long t0 = tvk_get_cpu_counter();                                  \
        for (int i = 0; i < n; ++i)                                                     \
            status = call;                                                              \
        unsigned long long t1 = tvk_get_cpu_counter();                                  \
        *pClocks = (long long)(t1 - t0) * bqCpuTicker::getClockFactor();                \
        return zqTest::checkStatus(status, #fn);                                        \
    }                                                                                   \
    bqResult tim_##fn##_stat(int* pCount, long long* pClocks)                           \
    {                                                                                   \
        int i = -1;                                                                     \
        long long sum = 0;                                                              \
        TvkStatus last = 0;                                                             \
        while (!(i >= *pCount && sum * bqCpuTicker::getClockFactor() >= *pClocks)) {    \
            unsigned long long t0 = tvk_get_cpu_counter();                              \
            TvkStatus status = call;                                                    \
            sum += (long long)(tvk_get_cpu_counter() - t0);                             \
            if (status < 0) {                                                           \
                last = status;                                                          \
                break;                                                                  \
            }                                                                           \
            if (status > 0)                                                             \
                last = status;                                                          \
            if (++i == 0)                                                               \
                sum = 0;                                                                \
        }                                                                               \
        *pCount = i;                                                                    \
        *pClocks = sum * bqCpuTicker::getClockFactor();                                 \
        return zqTest::checkStatus(last, #fn);                                          \
    }

MINI_WRAPPERS(tvkmIdentity_m4_32f, tvkmIdentity_m4_32f(gm_pDst.m_pData32f))

MINI_WRAPPERS(tvkmMul_mata_32f,
              tvkmMul_mata_32f(gm_pSrc1.m_pData32f, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2,
                               gm_width, gm_height, gm_pSrc2.m_pData32f, gm_src2Stride0,
                               gm_src2Stride1, gm_src2Stride2, gm_width, gm_height,
                               gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride1, gm_dstStride2,
                               gm_count))

MINI_WRAPPERS(tvkmMul_mata_64f_L,
              tvkmMul_mata_64f_L((const Tvk64f**)gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride1,
                                 gm_src1Stride2, gm_width, gm_height,
                                 (const Tvk64f**)gm_pSrc2.m_ptrArray64f, 0, gm_src2Stride1,
                                 gm_src2Stride2, gm_width, gm_height, gm_pDst.m_ptrArray64f, 0,
                                 gm_dstStride1, gm_dstStride2, gm_count))

#define MINI_REG(Class, fn)                                                              \
    bool reg_##fn = bqRegTest(new Class(tcall_##fn, nullptr, tim_##fn##_loop,            \
                                        tim_##fn##_stat, #fn,                            \
                                        "sources/tvkm/perf/p_mmini_qx.cpp",              \
                                        #Class "//ZQ_REG"));

// Registered out of name order: the session sorts them.
MINI_REG(MiniMul, tvkmMul_mata_32f)
MINI_REG(MiniMulSquare, tvkmMul_mata_64f_L)
MINI_REG(MiniDst, tvkmIdentity_m4_32f)

// The suite's own hot function, so that the run shows hot lines.
bool hot_tvkmMul_mata_32f = bqRegHotFunction("tvkmMul_mata_32f");

} // namespace
