// Inversions and determinants of diagonally dominant matrices: 1.0 on
// the diagonal, small positive values elsewhere.  Every call but the 4 x 4
// ones gets the base's work buffer; the 4 x 4 inversion also writes its
// determinant into DstDet, which nothing reads.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_minvert_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

Tvk32f DstDet[2] = {};  // 8 bytes

class zqmTest_Invert : public zqmTest {
public:
    using zqmTest::zqmTest;
    bool createMatrices() override
    {
        if (!zqmTest::createMatrices())
            return false;
        // The whole block, gaps included, then the diagonal of every matrix.
        gm_pSrc.setRandom(0.0001, 0.001);
        for (int i = 0; i < gm_width; ++i)
            for (int j = 0; j < gm_count; ++j)
                gm_pSrc.setValue(i, i, j, 1.0);
        return true;
    }
    bool isQuadMatrice() override { return true; }
    bool useBuffer() override { return true; }
};

}  // namespace

// Source, work buffer, inverse, the order, the count.
#define INV_R_INVERT(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), ZQ_BUFFER(T), ZQ_GROUP(a, LD, dst, T), gm_widthHeight ZQ_COUNT(a, , )
// Source, the order, work buffer, the determinants, the count.
#define INV_R_DET(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), gm_widthHeight, ZQ_BUFFER(T), ZQ_GROUP(r, LD, dst, T) ZQ_COUNT(a, , )
// The 4 x 4 forms: data pointers only.
#define INV_R_INVERT4(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), DstDet, ZQ_GROUP(a, LD, dst, T)
#define INV_R_DET4(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), ZQ_GROUP(a, LD, dst, T)

#define ZQ_SUITE_CLASS zqmTest_Invert
ZQ_SUITE_ROW(INV_R_INVERT, Invert, m, , , 32f, S)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, m, , , 32f, P)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, ma, , , 32f, S)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, ma, , , 32f, P)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, ma, , , 32f, L)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, m, , , 64f, S)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, m, , , 64f, P)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, ma, , , 64f, S)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, ma, , , 64f, P)
ZQ_SUITE_ROW(INV_R_INVERT, Invert, ma, , , 64f, L)
ZQ_SUITE_ROW(INV_R_DET, Det, m, , , 32f, S)
ZQ_SUITE_ROW(INV_R_DET, Det, m, , , 32f, P)
ZQ_SUITE_ROW(INV_R_DET, Det, ma, , , 32f, S)
ZQ_SUITE_ROW(INV_R_DET, Det, ma, , , 32f, P)
ZQ_SUITE_ROW(INV_R_DET, Det, ma, , , 32f, L)
ZQ_SUITE_ROW(INV_R_DET, Det, m, , , 64f, S)
ZQ_SUITE_ROW(INV_R_DET, Det, m, , , 64f, P)
ZQ_SUITE_ROW(INV_R_DET, Det, ma, , , 64f, S)
ZQ_SUITE_ROW(INV_R_DET, Det, ma, , , 64f, P)
ZQ_SUITE_ROW(INV_R_DET, Det, ma, , , 64f, L)
ZQ_SUITE_ROW(INV_R_INVERT4, Invert, m4, , , 32f, S)
ZQ_SUITE_ROW(INV_R_DET4, Det, m4, , , 32f, S)
