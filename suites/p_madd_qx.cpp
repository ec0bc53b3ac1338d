// Element-wise sums of two operands (matrices, transposed matrices,
// vectors, constants, single or in arrays) in the standard, _P and _L
// layouts: one TimmAdd test per library function, 92 in all.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_madd_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// The first operand in gm_pSrc1, the second in gm_pSrc2, the sum in gm_pDst.
class TimmAdd : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 2; }
};

}  // namespace

// The rows of one shape (its two descriptor objects): standard and _P, and
// _L as well when an operand is an array.
#define ADD_ROW(a, b, T, lay) ZQ_ROW(TimmAdd, ZQ_R_ELEMENTWISE, Add, a, b, , T, lay)
#define ADD_SP(T, a, b) ADD_ROW(a, b, T, S) ADD_ROW(a, b, T, P)
#define ADD_SPL(T, a, b) ADD_SP(T, a, b) ADD_ROW(a, b, T, L)

#define ADD_MATRIX_SHAPES(T)                                                                                \
    ADD_SP(T, m, m)                                                                                         \
    ADD_SP(T, t, m) ADD_SP(T, t, t) ADD_SPL(T, ma, m) ADD_SPL(T, ta, m) ADD_SPL(T, ma, t) ADD_SPL(T, ta, t) \
        ADD_SPL(T, ma, ma) ADD_SPL(T, ta, ma) ADD_SPL(T, ta, ta)
#define ADD_VECTOR_SHAPES(T) ADD_SP(T, v, v) ADD_SPL(T, va, v) ADD_SPL(T, va, va)

// Matrix shapes in 32f, then in 64f; vector shapes likewise.
ADD_MATRIX_SHAPES(32f)
ADD_MATRIX_SHAPES(64f)
ADD_VECTOR_SHAPES(32f)
ADD_VECTOR_SHAPES(64f)

// Constant shapes: within a shape layout by layout, 32f before 64f.
#define ADD_TYPES(a, b, lay) ADD_ROW(a, b, 32f, lay) ADD_ROW(a, b, 64f, lay)
#define ADD_CONSTANT_SP(a, b) ADD_TYPES(a, b, S) ADD_TYPES(a, b, P)
#define ADD_CONSTANT_SPL(a, b) ADD_CONSTANT_SP(a, b) ADD_TYPES(a, b, L)

ADD_CONSTANT_SP(v, c)
ADD_CONSTANT_SPL(va, c)
ADD_CONSTANT_SPL(va, ca)
ADD_CONSTANT_SPL(v, ca)
