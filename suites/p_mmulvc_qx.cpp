// Products of a matrix or a transposed matrix with a vector, and of a
// matrix, a transposed matrix or a vector with a constant, single or as
// arrays.  Results are reported per multiply-accumulate.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mmulvc_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// Elements of the vector operand of the current combination: the width,
// or the height for a transposed product.
int vecLen = 0;

class zqmTest_Mul_mv : public zqmTest {
public:
    using zqmTest::zqmTest;

    // A transposed product keeps its matrix as stored, W x H, and takes a
    // vector of H elements: the transposition moves to the vector.  A
    // matrix times a constant stays as parsed.
    bool canStart() override
    {
        if (!zqmTest::canStart())
            return false;
        if (!m_isConst[1]) {
            m_isTransposed[1] = m_isTransposed[0];
            m_isTransposed[0] = false;
        }
        return true;
    }

    bool initData() override
    {
        if (!zqmTest::initData())
            return false;
        vecLen = m_isTransposed[1] ? gm_height : gm_width;
        return true;
    }

    bqString getUnit() override { return bqString("cpMac"); }
    int useSrcCount() override { return 2; }
};

}  // namespace

// Matrix x vector: each source group with its sizes (the matrix's width
// and height, the vector's length), the result vector, the count.
#define MULVC_R_MATRIX_VECTOR(T, LS, LD, a, b, c)                                    \
    ZQ_GROUP(a, LS, src1, T), gm_width, gm_height, ZQ_GROUP(b, LS, src2, T), vecLen, \
        ZQ_GROUP(ZQ_IF_ELSE(ZQ_ANY_ARRAY(a, b, c), (va), (v)), LD, dst, T) ZQ_COUNT(a, b, c)
// By a constant: the two sources, the result of their kind, then the sizes
// and the count, as element-wise operations pass them.
#define MULVC_R_BY_CONSTANT ZQ_R_ELEMENTWISE

#define ZQ_SUITE_CLASS zqmTest_Mul_mv
#define MULVC_ROW_SP(R, a, b, T)       \
    ZQ_SUITE_ROW(R, Mul, a, b, , T, S) \
    ZQ_SUITE_ROW(R, Mul, a, b, , T, P)
#define MULVC_ROW_SPL(R, a, b, T) \
    MULVC_ROW_SP(R, a, b, T)      \
    ZQ_SUITE_ROW(R, Mul, a, b, , T, L)

#define MULVC_MATRIX_ROWS(T)                        \
    MULVC_ROW_SP(MULVC_R_MATRIX_VECTOR, m, v, T)    \
    MULVC_ROW_SP(MULVC_R_MATRIX_VECTOR, t, v, T)    \
    MULVC_ROW_SPL(MULVC_R_MATRIX_VECTOR, m, va, T)  \
    MULVC_ROW_SPL(MULVC_R_MATRIX_VECTOR, t, va, T)  \
    MULVC_ROW_SPL(MULVC_R_MATRIX_VECTOR, ma, v, T)  \
    MULVC_ROW_SPL(MULVC_R_MATRIX_VECTOR, ta, v, T)  \
    MULVC_ROW_SPL(MULVC_R_MATRIX_VECTOR, ma, va, T) \
    MULVC_ROW_SPL(MULVC_R_MATRIX_VECTOR, ta, va, T) \
    MULVC_ROW_SP(MULVC_R_BY_CONSTANT, m, c, T)      \
    MULVC_ROW_SP(MULVC_R_BY_CONSTANT, t, c, T)      \
    MULVC_ROW_SPL(MULVC_R_BY_CONSTANT, ma, c, T)    \
    MULVC_ROW_SPL(MULVC_R_BY_CONSTANT, ta, c, T)

MULVC_MATRIX_ROWS(32f)
MULVC_MATRIX_ROWS(64f)

// The vector-by-constant forms alternate the element types per layout.
#define MULVC_VECTOR_ROW(a, b, lay)                          \
    ZQ_SUITE_ROW(MULVC_R_BY_CONSTANT, Mul, a, b, , 32f, lay) \
    ZQ_SUITE_ROW(MULVC_R_BY_CONSTANT, Mul, a, b, , 64f, lay)
#define MULVC_VECTOR_ROWS_SP(a, b) MULVC_VECTOR_ROW(a, b, S) MULVC_VECTOR_ROW(a, b, P)
#define MULVC_VECTOR_ROWS_SPL(a, b) MULVC_VECTOR_ROWS_SP(a, b) MULVC_VECTOR_ROW(a, b, L)

MULVC_VECTOR_ROWS_SP(v, c)
MULVC_VECTOR_ROWS_SPL(va, c)
MULVC_VECTOR_ROWS_SPL(va, ca)
MULVC_VECTOR_ROWS_SPL(v, ca)
