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
#define ZQ_DECOMP_ARGS(T, LS, LD, a, from, to) \
    ZQ_GROUP(a, LS, from, T), pIndex.m_p32s, ZQ_GROUP(a, LD, to, T), gm_widthHeight ZQ_COUNT(a, , )
// Factors, pivots, right-hand sides, solutions (in the form of the
// right-hand sides), the order, the count.
#define LU_R_BACK(T, LS, LD, a, b, c)                                                           \
    ZQ_GROUP(a, LS, src1, T), pIndex.m_p32s, ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(b, LD, dst, T), \
        gm_widthHeight ZQ_COUNT(a, b, c)

namespace {

// The pivots of every call: (2 x count) x n of them, made after the base's
// data; a length beyond int is refused like any block that cannot be
// allocated, instead of wrapping to a short vector.
struct LUPivots {
    static bool create()
    {
        long long const length = 2LL * gm_count * gm_widthHeight;
        if (length > INT_MAX) {
            g_ostrm << msgError << "-- Memory error: can't allocate " << length * 4 << " bytes\n" << msgEnd;
            return false;
        }
        pIndex.init(zqType32s);
        return pIndex.createVector(static_cast<int>(length), -1);
    }
    static void release() { pIndex.deleteVector(); }
    static constexpr bool kBuffer = false;
};

using TimmLU = zqDecompTest<LUPivots>;

}  // namespace

#define ZQ_SUITE_CLASS TimmLU
// clang-format off
//                                                       prepared by
//            recipe       base         a   b   type lay base      a   type lay
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    m,  ,   32f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    m,  ,   64f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    m,  ,   32f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    m,  ,   64f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    ma, ,   32f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    ma, ,   64f, S)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    ma, ,   32f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    ma, ,   64f, P)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    ma, ,   32f, L)
ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp,    ma, ,   64f, L)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  v,  32f, S,  LUDecomp, m,  32f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  v,  64f, S,  LUDecomp, m,  64f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  v,  32f, P,  LUDecomp, m,  32f, P)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  v,  64f, P,  LUDecomp, m,  64f, P)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  va, 32f, S,  LUDecomp, m,  32f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  va, 64f, S,  LUDecomp, m,  64f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  va, 32f, P,  LUDecomp, m,  32f, P)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  va, 64f, P,  LUDecomp, m,  64f, P)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  va, 32f, L,  LUDecomp, m,  32f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, m,  va, 64f, L,  LUDecomp, m,  64f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, ma, va, 32f, S,  LUDecomp, ma, 32f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, ma, va, 64f, S,  LUDecomp, ma, 64f, S)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, ma, va, 32f, P,  LUDecomp, ma, 32f, P)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, ma, va, 64f, P,  LUDecomp, ma, 64f, P)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, ma, va, 32f, L,  LUDecomp, ma, 32f, L)
ZQ_DECOMP_ROW(LU_R_BACK,   LUBackSubst, ma, va, 64f, L,  LUDecomp, ma, 64f, L)
// clang-format on
