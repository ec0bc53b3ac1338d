// Matrix-matrix products op(A) x op(B) in every combination of plain and
// transposed operands, single or arrays, both element types and the
// standard, P and L layouts.  Results are reported per multiply-accumulate.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mmul_qx"
#include "suites/zqSuite.h"

#include <cstdint>

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// Stored width and height of the two operands of the current combination;
// the wrappers hand them to the library after each operand's group.
int src1Width = 0;
int src1Height = 0;
int src2Width = 0;
int src2Height = 0;

class zqmTest_Mul : public zqmTest {
public:
    using zqmTest::zqmTest;

    // Operand 1 is stored W x H; operand 2 is shaped so that op(1) x op(2)
    // conforms; the destination is square, as wide as the larger side.
    bool createMatrices() override
    {
        const bool t1 = m_isTransposed[0];
        const bool t2 = m_isTransposed[1];
        src1Width = gm_width;
        src1Height = gm_height;
        if (t1 != t2) {
            src2Width = gm_width;
            src2Height = gm_height;
        } else {
            src2Width = gm_height;
            src2Height = gm_width;
        }
        const int n = unsigned(gm_width) > unsigned(gm_height) ? gm_width : gm_height;
        if (!gm_pSrc1.createMatrice(src1Width, src1Height, gm_count, gm_minStride, -1))
            return false;
        if (!gm_pSrc2.createMatrice(src2Width, src2Height, gm_count, gm_minStride, -1))
            return false;
        return gm_pDst.createMatrice(n, n, gm_count, gm_minStride, -1);
    }

    // Multiply-accumulates of one call: the product's size times the inner
    // length, per matrix.  Formed in 64 bits: in 32 bits 1024x1024 with
    // count 4 wraps to 0 and the per-element figure becomes infinite.
    double getDivisor() override
    {
        const uint64_t inner = uint64_t(unsigned(m_isTransposed[0] ? src1Width : src1Height));
        return static_cast<double>(
            uint64_t(unsigned(gm_width)) * unsigned(gm_height) * inner * unsigned(gm_count));
    }

    bqString getUnit() override { return bqString("cpMac"); }
    int useSrcCount() override { return 2; }
};

}  // namespace

// Each source group followed by its own stored width and height, the
// destination without sizes, the count with an array.
#define MUL_R_PRODUCT(T, LS, LD, a, b, c)                                                             \
    ZQ_GROUP(a, LS, src1, T), src1Width, src1Height, ZQ_GROUP(b, LS, src2, T), src2Width, src2Height, \
        ZQ_GROUP(ZQ_RESULT_KIND(a, b, c), LD, dst, T) ZQ_COUNT(a, b, c)

#define ZQ_SUITE_CLASS zqmTest_Mul
// Single shapes: standard and P.  Array shapes: standard, P and L.
#define MUL_ROWS_SINGLE(a, b, T)                   \
    ZQ_SUITE_ROW(MUL_R_PRODUCT, Mul, a, b, , T, S) \
    ZQ_SUITE_ROW(MUL_R_PRODUCT, Mul, a, b, , T, P)
#define MUL_ROWS_ARRAY(a, b, T) \
    MUL_ROWS_SINGLE(a, b, T)    \
    ZQ_SUITE_ROW(MUL_R_PRODUCT, Mul, a, b, , T, L)

#define MUL_ROWS(T)           \
    MUL_ROWS_SINGLE(m, m, T)  \
    MUL_ROWS_SINGLE(t, m, T)  \
    MUL_ROWS_SINGLE(m, t, T)  \
    MUL_ROWS_SINGLE(t, t, T)  \
    MUL_ROWS_ARRAY(m, ma, T)  \
    MUL_ROWS_ARRAY(t, ma, T)  \
    MUL_ROWS_ARRAY(m, ta, T)  \
    MUL_ROWS_ARRAY(t, ta, T)  \
    MUL_ROWS_ARRAY(ma, m, T)  \
    MUL_ROWS_ARRAY(ta, m, T)  \
    MUL_ROWS_ARRAY(ma, t, T)  \
    MUL_ROWS_ARRAY(ta, t, T)  \
    MUL_ROWS_ARRAY(ma, ma, T) \
    MUL_ROWS_ARRAY(ta, ma, T) \
    MUL_ROWS_ARRAY(ma, ta, T) \
    MUL_ROWS_ARRAY(ta, ta, T)

MUL_ROWS(32f)
MUL_ROWS(64f)
