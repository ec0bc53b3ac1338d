// QR decompositions and back-substitutions with the base's work buffer.
// Every decomposition gets symmetric positive definite matrices; every
// back-substitution works on the factor and the buffer that the matching
// decomposition filled, untimed, for the combination.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mqr_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"
#include "suites/zqDecompSuite.h"

ZQ_SUITE_HOOKS();

// Source, work buffer, destination, width and height, the count.
#define QR_DECOMP_ARGS(T, LS, LD, a, from, to) \
    ZQ_GROUP(a, LS, from, T), ZQ_BUFFER(T), ZQ_GROUP(a, LD, to, T), gm_width, gm_height ZQ_COUNT(a, , )
#define QR_R_DECOMP(T, LS, LD, a, b, c) QR_DECOMP_ARGS(T, LS, LD, a, src, dst)
// Factor, work buffer, right-hand sides, solutions (in the form of the
// right-hand sides), width and height, the count.
#define QR_R_BACK(T, LS, LD, a, b, c)                                                                    \
    ZQ_GROUP(a, LS, src1, T), ZQ_BUFFER(T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T), gm_width, \
        gm_height ZQ_COUNT(a, b, c)

namespace {

const zqDecompCall qrDecomps[] = {
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, m, 32f, S),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, m, 64f, S),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, m, 32f, P),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, m, 64f, P),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, ma, 32f, S),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, ma, 64f, S),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, ma, 32f, P),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, ma, 64f, P),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, ma, 32f, L),
    ZQ_DECOMP_CALL(QR_DECOMP_ARGS, QRDecomp, ma, 64f, L),
};

class TimmQR : public zqmTest {
public:
    TimmQR(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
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
    bool useBuffer() override { return true; }
    bool callDecomp() { return zqCallDecomp(m_decompName, qrDecomps); }

    bqString m_decompName;  // empty for a decomposition test
};

}  // namespace

ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, m, , , 32f, S)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, m, , , 64f, S)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, m, , , 32f, P)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, m, , , 64f, P)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, ma, , , 32f, S)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, ma, , , 64f, S)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, ma, , , 32f, P)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, ma, , , 64f, P)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, ma, , , 32f, L)
ZQ_ROW(TimmQR, QR_R_DECOMP, QRDecomp, ma, , , 64f, L)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, v, , 32f, S)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, v, , 64f, S)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, v, , 32f, P)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, v, , 64f, P)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, va, , 32f, S)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, va, , 64f, S)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, va, , 32f, P)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, va, , 64f, P)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, va, , 32f, L)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, m, va, , 64f, L)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, ma, va, , 32f, S)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, ma, va, , 64f, S)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, ma, va, , 32f, P)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, ma, va, , 64f, P)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, ma, va, , 32f, L)
ZQ_ROW(TimmQR, QR_R_BACK, QRBackSubst, ma, va, , 64f, L)
