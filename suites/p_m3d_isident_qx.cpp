// The identity check of a 4x4 matrix, timed on the matrix that the
// library's own identity builder writes.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_isident_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// The source is the library's identity, written over the random fill in
// every data step; the destination is created but not read.
class zqm3d_IsIdentity : public zqmTest {
public:
    using zqmTest::zqmTest;
    bool createMatrices() override
    {
        if (!zqmTest::createMatrices())
            return false;
        tvkmIdentity_m4_32f(gm_pSrc.m_pData32f);
        return true;
    }
};

// The library's answer; nothing reads it.
int Dst = 0;

}  // namespace

// The matrix, then the place of the answer.
#define ISIDENT_R(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), &Dst

#define ZQ_SUITE_CLASS zqm3d_IsIdentity
ZQ_SUITE_ROW(ISIDENT_R, IsIdentity, m4, , , 32f, S)
