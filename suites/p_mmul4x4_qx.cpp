// The product of two packed 4x4 matrices.  The test stands outside the
// matrix-test base: three file-local vectors of 16 elements, one size 4x4,
// clocks per multiply-accumulate (64 of them).
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mmul4x4_qx"
#include "suites/zqSuite.h"

#include "data/zqVector.h"
#include "suites/zqFixedSize.h"

ZQ_SUITE_HOOKS();

namespace {

bqIterator<TvkiSize> size4x4;
zqVector pSrc1(zqType32f);
zqVector pSrc2(zqType32f);
zqVector pDst(zqType32f);

class zqmTest_Mul4x4 : public zqTest {
public:
    using zqTest::zqTest;
    bool canStart() override
    {
        m_parmList.append(&size4x4);
        zqFixSize4x4(size4x4);
        return true;
    }
    // Both factors random in [1, 1000) from the test's seed.
    bool initData() override
    {
        if (!pSrc1.createVector(16, -1) || !pSrc2.createVector(16, -1) || !pDst.createVector(16, -1))
            return false;
        pSrc1.setRandom(1.0, 1000.0);
        pSrc2.setRandom(1.0, 1000.0);
        return true;
    }
    void flushData() override
    {
        pSrc1.deleteVector();
        pSrc2.deleteVector();
        pDst.deleteVector();
    }
    double getDivisor() override { return 64.0; }
    bqString getUnit() override { return bqString("cpMac"); }
};

}  // namespace

#define MUL4X4_R(T, LS, LD, a, b, c) pSrc1.m_p##T, pSrc2.m_p##T, pDst.m_p##T

#define ZQ_SUITE_CLASS zqmTest_Mul4x4
ZQ_SUITE_ROW(MUL4X4_R, Mul, m, m4x4, , 32f, S)
