// A small suite of the matrix-test base's own: three functions of the
// matrix library, run through the whole framework by the data tests.
//   tvkmIdentity_m4_32f   fixed size: one 4x4 destination, one combination
//   tvkmMul_mata_32f      "size" x "count" x "stride2": 64 combinations, hot
//   tvkmMul_mata_64f_L    square "widthHeight" x "count" x "stride2": 48, on
//                         symmetric positive definite input
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mmini_qx.cpp"
#include "suites/zqSuite.h"

#include "data/zqmDecomp.h"
#include "data/zqmTest.h"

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

}  // namespace

// Each source group followed by its stored width and height, then the
// destination, then the count.
#define MINI_R_MUL(T, LS, LD, a, b, c)                                                            \
    ZQ_GROUP(a, LS, src1, T), gm_width, gm_height, ZQ_GROUP(b, LS, src2, T), gm_width, gm_height, \
        ZQ_GROUP(ma, LD, dst, T) ZQ_COUNT(a, b, c)

// Registered out of name order: the session sorts them.
ZQ_ROW(MiniMul, MINI_R_MUL, Mul, ma, ta, , 32f, S)
ZQ_ROW(MiniMulSquare, MINI_R_MUL, Mul, ma, ta, , 64f, L)
ZQ_ROW(MiniDst, ZQ_R_DST, Identity, m4, , , 32f, S)

namespace {
// The suite's own hot function, so that the run shows hot lines.
bool hot_tvkmMul_mata_32f = bqRegHotFunction("tvkmMul_mata_32f");
}  // namespace
