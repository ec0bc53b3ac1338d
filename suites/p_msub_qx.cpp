// Element-wise differences, first operand minus second in name order
// (matrices, transposed matrices, vectors, constants, single or in arrays)
// in the standard, _P and _L layouts: one TimmSub test per library
// function, 154 in all.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_msub_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// The first operand in gm_pSrc1, the second in gm_pSrc2, the difference in
// gm_pDst.
class TimmSub : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 2; }
};

}  // namespace

// Constant first (cv, cva, cava, cav): the vector operand's group (object 1)
// comes before the constant's (object 0); the library still subtracts the
// vector from the constant.
#define SUB_R_VECTOR_FIRST(T, LS, LD, a, b, c)                                                         \
    ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(ZQ_RESULT_KIND(a, b, c), LD, dst, T), \
        ZQ_SIZES(a, b, c) ZQ_COUNT(a, b, c)

// The rows of one shape (its two descriptor objects): standard and _P, and
// _L as well when an operand is an array.
#define SUB_ROW(R, a, b, T, lay) ZQ_ROW(TimmSub, R, Sub, a, b, , T, lay)
#define SUB_SP(T, a, b) SUB_ROW(ZQ_R_ELEMENTWISE, a, b, T, S) SUB_ROW(ZQ_R_ELEMENTWISE, a, b, T, P)
#define SUB_SPL(T, a, b) SUB_SP(T, a, b) SUB_ROW(ZQ_R_ELEMENTWISE, a, b, T, L)

#define SUB_MATRIX_SHAPES(T)                                                                              \
    SUB_SP(T, m, m)                                                                                       \
    SUB_SP(T, t, m) SUB_SP(T, m, t) SUB_SP(T, t, t) SUB_SPL(T, m, ma) SUB_SPL(T, t, ma) SUB_SPL(T, m, ta) \
        SUB_SPL(T, t, ta) SUB_SPL(T, ma, m) SUB_SPL(T, ta, m) SUB_SPL(T, ma, t) SUB_SPL(T, ta, t)         \
            SUB_SPL(T, ma, ma) SUB_SPL(T, ta, ma) SUB_SPL(T, ma, ta) SUB_SPL(T, ta, ta)
#define SUB_VECTOR_SHAPES(T) SUB_SP(T, v, v) SUB_SPL(T, v, va) SUB_SPL(T, va, v) SUB_SPL(T, va, va)

// Matrix shapes in 32f, then in 64f; vector shapes likewise.
SUB_MATRIX_SHAPES(32f)
SUB_MATRIX_SHAPES(64f)
SUB_VECTOR_SHAPES(32f)
SUB_VECTOR_SHAPES(64f)

// Constant shapes: within a shape layout by layout, 32f before 64f.
#define SUB_TYPES(R, a, b, lay) SUB_ROW(R, a, b, 32f, lay) SUB_ROW(R, a, b, 64f, lay)
#define SUB_CONSTANT_SP(R, a, b) SUB_TYPES(R, a, b, S) SUB_TYPES(R, a, b, P)
#define SUB_CONSTANT_SPL(R, a, b) SUB_CONSTANT_SP(R, a, b) SUB_TYPES(R, a, b, L)

SUB_CONSTANT_SP(ZQ_R_ELEMENTWISE, v, c)
SUB_CONSTANT_SPL(ZQ_R_ELEMENTWISE, va, c)
SUB_CONSTANT_SPL(ZQ_R_ELEMENTWISE, va, ca)
SUB_CONSTANT_SPL(ZQ_R_ELEMENTWISE, v, ca)
SUB_CONSTANT_SP(SUB_R_VECTOR_FIRST, c, v)
SUB_CONSTANT_SPL(SUB_R_VECTOR_FIRST, c, va)
SUB_CONSTANT_SPL(SUB_R_VECTOR_FIRST, ca, va)
SUB_CONSTANT_SPL(SUB_R_VECTOR_FIRST, ca, v)
