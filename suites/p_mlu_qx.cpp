// LU decompositions with their pivot vector, and back-substitutions on
// the factors and pivots that the matching decomposition made, untimed, for
// the combination.  Every call gets the suite's one pivot vector right
// after its first operand.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mlu_qx"
#include "suites/zqSuite.h"

#include <climits>

#include "data/zqmTest.h"
#include "support/bqOStream.h"
#include "suites/zqDecompSuite.h"

ZQ_SUITE_HOOKS();

namespace {
// The pivot vector of the current combination: 2 x count x n ints.
zqVector pIndex;
}  // namespace

// Source, pivots, destination, the order, the count with an array.
#define LU_DECOMP_ARGS(T, LS, LD, a, from, to) \
    ZQ_GROUP(a, LS, from, T), pIndex.m_p32s, ZQ_GROUP(a, LD, to, T), gm_widthHeight ZQ_COUNT(a, , )
#define LU_R_DECOMP(T, LS, LD, a, b, c) LU_DECOMP_ARGS(T, LS, LD, a, src, dst)
// Factors, pivots, right-hand sides, solutions (in the form of the
// right-hand sides), the order, the count.
#define LU_R_BACK(T, LS, LD, a, b, c)                                                           \
    ZQ_GROUP(a, LS, src1, T), pIndex.m_p32s, ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T), \
        gm_widthHeight ZQ_COUNT(a, b, c)

namespace {

const zqDecompCall luDecomps[] = {
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, m, 32f, S),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, m, 64f, S),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, m, 32f, P),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, m, 64f, P),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, ma, 32f, S),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, ma, 64f, S),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, ma, 32f, P),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, ma, 64f, P),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, ma, 32f, L),
    ZQ_DECOMP_CALL(LU_DECOMP_ARGS, LUDecomp, ma, 64f, L),
};

// (2 x count) x n pivots; a length beyond int is refused like any block
// that cannot be allocated, instead of wrapping to a short vector.
bool createPivots()
{
    long long const length = 2LL * gm_count * gm_widthHeight;
    if (length > INT_MAX) {
        g_ostrm << msgError << "-- Memory error: can't allocate " << length * 4 << " bytes\n" << msgEnd;
        return false;
    }
    pIndex.init(zqType32s);
    return pIndex.createVector(static_cast<int>(length), -1);
}

class TimmLU : public zqmTest {
public:
    TimmLU(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
        bqString info)
            : zqmTest(call, init, loop, stat, name, sourcePath, info),
              m_decompName(zqmGetDecompName(m_funcName))
    {
    }
    bool initData() override
    {
        return zqmTest::initData() && createPivots()
            && zqPrepareDecompInput(m_funcName, [this] { return callDecomp(); });
    }
    void flushData() override
    {
        zqmTest::flushData();
        pIndex.deleteVector();
    }
    bool isQuadMatrice() override { return true; }
    int useSrcCount() override { return zqIsBackSubst(m_funcName) ? 2 : 1; }
    bool callDecomp() { return zqCallDecomp(m_decompName, luDecomps); }

    bqString m_decompName;  // empty for a decomposition test
};

}  // namespace

ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, m, , , 32f, S)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, m, , , 64f, S)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, m, , , 32f, P)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, m, , , 64f, P)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, ma, , , 32f, S)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, ma, , , 64f, S)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, ma, , , 32f, P)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, ma, , , 64f, P)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, ma, , , 32f, L)
ZQ_ROW(TimmLU, LU_R_DECOMP, LUDecomp, ma, , , 64f, L)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, v, , 32f, S)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, v, , 64f, S)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, v, , 32f, P)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, v, , 64f, P)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, va, , 32f, S)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, va, , 64f, S)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, va, , 32f, P)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, va, , 64f, P)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, va, , 32f, L)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, m, va, , 64f, L)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, ma, va, , 32f, S)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, ma, va, , 64f, S)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, ma, va, , 32f, P)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, ma, va, , 64f, P)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, ma, va, , 32f, L)
ZQ_ROW(TimmLU, LU_R_BACK, LUBackSubst, ma, va, , 64f, L)
