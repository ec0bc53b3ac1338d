// Cholesky decompositions and back-substitutions.  Every decomposition
// gets symmetric positive definite matrices; every back-substitution works
// on a factor that the matching decomposition made, untimed, for its
// combination.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mchol_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"
#include "suites/zqDecompSuite.h"

ZQ_SUITE_HOOKS();

// Source, destination, the order, the count with an array.
#define ZQ_DECOMP_ARGS(T, LS, LD, a, from, to) \
    ZQ_GROUP(a, LS, from, T), ZQ_GROUP(a, LD, to, T), gm_widthHeight ZQ_COUNT(a, , )
// Factor, right-hand sides, solutions (in the form of the right-hand
// sides), the order, the count.
#define CHOL_R_BACK(T, LS, LD, a, b, c)                                          \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T), \
        gm_widthHeight ZQ_COUNT(a, b, c)

namespace {

using TimmChol = zqDecompTest<zqDecompOperandsOnly>;

}  // namespace

#define ZQ_SUITE_CLASS TimmChol
// clang-format off
//                                                             prepared by
//            recipe       base               a   b   type lay base            a   type lay
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    m,  ,   32f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    m,  ,   32f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    m,  ,   64f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    m,  ,   64f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    ma, ,   32f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    ma, ,   32f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    ma, ,   32f, L)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    ma, ,   64f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    ma, ,   64f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, CholeskyDecomp,    ma, ,   64f, L)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  v,  32f, S,  CholeskyDecomp, m,  32f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  v,  32f, P,  CholeskyDecomp, m,  32f, P)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  v,  64f, S,  CholeskyDecomp, m,  64f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  v,  64f, P,  CholeskyDecomp, m,  64f, P)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  va, 32f, S,  CholeskyDecomp, m,  32f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  va, 32f, P,  CholeskyDecomp, m,  32f, P)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  va, 32f, L,  CholeskyDecomp, m,  32f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  va, 64f, S,  CholeskyDecomp, m,  64f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  va, 64f, P,  CholeskyDecomp, m,  64f, P)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, m,  va, 64f, L,  CholeskyDecomp, m,  64f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, ma, va, 32f, S,  CholeskyDecomp, ma, 32f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, ma, va, 32f, P,  CholeskyDecomp, ma, 32f, P)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, ma, va, 32f, L,  CholeskyDecomp, ma, 32f, L)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, ma, va, 64f, S,  CholeskyDecomp, ma, 64f, S)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, ma, va, 64f, P,  CholeskyDecomp, ma, 64f, P)
ZQ_DECOMP_ROW(CHOL_R_BACK, CholeskyBackSubst, ma, va, 64f, L,  CholeskyDecomp, ma, 64f, L)
// clang-format on
