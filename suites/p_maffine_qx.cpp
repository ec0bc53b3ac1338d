// One 4x4 matrix applied to an array of 4-element vectors.  The name fixes
// no size, so the test brings its own single size 4x4 and divides by the
// elements of one matrix per vector.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_maffine_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"
#include "suites/zqFixedSize.h"

ZQ_SUITE_HOOKS();

namespace {

// The test's "size" parameter, declared in its start step.
bqIterator<TvkiSize> size4x4;

class zqmTest_Affine : public zqmTest {
public:
    using zqmTest::zqmTest;
    // Size 4x4, then the base's count and stride parameters.
    bool canStart() override
    {
        parseFunction();
        m_parmList.append(&size4x4);
        regCountParm();
        regStrideParm();
        zqFixSize4x4(size4x4);
        return true;
    }
    // The shared size lists were never narrowed: nothing to restore.
    void flushStart() override { }
    double getDivisor() override { return static_cast<double>(16u * static_cast<unsigned>(gm_count)); }
    // The matrix, gm_count vectors of 4 elements in [1, 1000) and as many
    // results.
    bool createMatrices() override
    {
        if (!gm_pSrc1.createMatrice(4, 4, 1, gm_minStride, -1)
            || !gm_pSrc2.createMatrice(4, 1, gm_count, gm_minStride, -1)
            || !gm_pDst.createMatrice(4, 1, gm_count, gm_minStride, -1))
            return false;
        gm_pSrc2.setVector(SET_RANDOM, 1.0, 1000.0);
        return true;
    }
};

}  // namespace

// The matrix (p, s1, s2), the vector array and the result array (p, s0,
// s2 each), the count; no size.
#define AFFINE_R(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T) ZQ_COUNT(a, b, c)

#define ZQ_SUITE_CLASS zqmTest_Affine
ZQ_SUITE_ROW(AFFINE_R, AffineTransform3DH, m, va, , 32f, S)
