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
    // One count serves all 92 rows, so a constant second operand (the c and ca rows) is also one
    // of the two sources.
    int useSrcCount() override { return 2; }
};

}  // namespace

// Matrix shapes in 32f, then in 64f; vector shapes likewise; then the
// constant shapes, within a shape layout by layout and 32f before 64f.
// Every shape has a standard and a _P row, and an _L row as well when an
// operand is an array.
#define ZQ_SUITE_CLASS TimmAdd
// clang-format off
//           recipe            base a   b   c type lay
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, m,  m,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, m,  m,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  m,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  m,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  t,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  t,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m,  , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, m,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, m,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, m,  , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, t,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, t,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, t,  , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, t,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, t,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, t,  , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, ma, , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, ma, , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, ma, , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ma, , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ma, , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ma, , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ta, , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ta, , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ta, , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, m,  m,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, m,  m,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  m,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  m,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  t,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, t,  t,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m,  , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, m,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, m,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, m,  , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, t,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, t,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, t,  , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, t,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, t,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, t,  , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, ma, , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, ma, , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, ma, , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ma, , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ma, , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ma, , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ta, , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ta, , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ta, ta, , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  v,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  v,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, v,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, v,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, v,  , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, va, , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, va, , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, va, , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  v,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  v,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, v,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, v,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, v,  , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, va, , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, va, , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, va, , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  c,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  c,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  c,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  c,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, c,  , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, c,  , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, c,  , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, c,  , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, c,  , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, c,  , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, ca, , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, ca, , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, ca, , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, ca, , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, ca, , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, va, ca, , 64f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  ca, , 32f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  ca, , 64f, S)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  ca, , 32f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  ca, , 64f, P)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  ca, , 32f, L)
ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, v,  ca, , 64f, L)
// clang-format on
