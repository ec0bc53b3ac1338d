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
#define CHOL_DECOMP_ARGS(T, LS, LD, a, from, to) \
    ZQ_GROUP(a, LS, from, T), ZQ_GROUP(a, LD, to, T), gm_widthHeight ZQ_COUNT(a, , )
#define CHOL_R_DECOMP(T, LS, LD, a, b, c) CHOL_DECOMP_ARGS(T, LS, LD, a, src, dst)
// Factor, right-hand sides, solutions (in the form of the right-hand
// sides), the order, the count.
#define CHOL_R_BACK(T, LS, LD, a, b, c)                                          \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T), \
        gm_widthHeight ZQ_COUNT(a, b, c)

namespace {

const zqDecompCall cholDecomps[] = {
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, m, 32f, S),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, m, 32f, P),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, m, 64f, S),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, m, 64f, P),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, ma, 32f, S),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, ma, 32f, P),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, ma, 32f, L),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, ma, 64f, S),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, ma, 64f, P),
    ZQ_DECOMP_CALL(CHOL_DECOMP_ARGS, CholeskyDecomp, ma, 64f, L),
};

class TimmChol : public zqmTest {
public:
    TimmChol(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
        bqString info)
            : zqmTest(call, init, loop, stat, name, sourcePath, info),
              m_decompName(zqmGetDecompName(m_funcName))
    {
    }
    bool initData() override
    {
        return zqmTest::initData() && zqPrepareDecompInput(m_funcName, [this] { return callDecomp(); });
    }
    bool isQuadMatrice() override { return true; }
    int useSrcCount() override { return zqIsBackSubst(m_funcName) ? 2 : 1; }
    bool callDecomp() { return zqCallDecomp(m_decompName, cholDecomps); }

    bqString m_decompName;  // empty for a decomposition test
};

}  // namespace

ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, m, , , 32f, S)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, m, , , 32f, P)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, m, , , 64f, S)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, m, , , 64f, P)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, ma, , , 32f, S)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, ma, , , 32f, P)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, ma, , , 32f, L)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, ma, , , 64f, S)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, ma, , , 64f, P)
ZQ_ROW(TimmChol, CHOL_R_DECOMP, CholeskyDecomp, ma, , , 64f, L)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, v, , 32f, S)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, v, , 32f, P)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, v, , 64f, S)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, v, , 64f, P)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, va, , 32f, S)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, va, , 32f, P)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, va, , 32f, L)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, va, , 64f, S)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, va, , 64f, P)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, m, va, , 64f, L)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, ma, va, , 32f, S)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, ma, va, , 32f, P)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, ma, va, , 32f, L)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, ma, va, , 64f, S)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, ma, va, , 64f, P)
ZQ_ROW(TimmChol, CHOL_R_BACK, CholeskyBackSubst, ma, va, , 64f, L)
