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
#define ZQ_DECOMP_ARGS(T, LS, LD, a, from, to) \
    ZQ_GROUP(a, LS, from, T), ZQ_BUFFER(T), ZQ_GROUP(a, LD, to, T), gm_width, gm_height ZQ_COUNT(a, , )
// Factor, work buffer, right-hand sides, solutions (in the form of the
// right-hand sides), width and height, the count.
#define QR_R_BACK(T, LS, LD, a, b, c)                                                                    \
    ZQ_GROUP(a, LS, src1, T), ZQ_BUFFER(T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T), gm_width, \
        gm_height ZQ_COUNT(a, b, c)

namespace {

// Every call gets the base's work buffer.
struct QRWork : zqDecompOperandsOnly {
    static constexpr bool kBuffer = true;
};

using TimmQR = zqDecompTest<QRWork>;

}  // namespace

#define ZQ_SUITE_CLASS TimmQR
// clang-format off
//                                                       prepared by
//            recipe       base         a   b   type lay base      a   type lay
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    m,  ,   32f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    m,  ,   64f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    m,  ,   32f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    m,  ,   64f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    ma, ,   32f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    ma, ,   64f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    ma, ,   32f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    ma, ,   64f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    ma, ,   32f, L)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, QRDecomp,    ma, ,   64f, L)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  v,  32f, S,  QRDecomp, m,  32f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  v,  64f, S,  QRDecomp, m,  64f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  v,  32f, P,  QRDecomp, m,  32f, P)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  v,  64f, P,  QRDecomp, m,  64f, P)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  va, 32f, S,  QRDecomp, m,  32f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  va, 64f, S,  QRDecomp, m,  64f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  va, 32f, P,  QRDecomp, m,  32f, P)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  va, 64f, P,  QRDecomp, m,  64f, P)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  va, 32f, L,  QRDecomp, m,  32f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, m,  va, 64f, L,  QRDecomp, m,  64f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, ma, va, 32f, S,  QRDecomp, ma, 32f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, ma, va, 64f, S,  QRDecomp, ma, 64f, S)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, ma, va, 32f, P,  QRDecomp, ma, 32f, P)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, ma, va, 64f, P,  QRDecomp, ma, 64f, P)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, ma, va, 32f, L,  QRDecomp, ma, 32f, L)
ZQ_DECOMP_ROW(QR_R_BACK,   QRBackSubst, ma, va, 64f, L,  QRDecomp, ma, 64f, L)
// clang-format on
