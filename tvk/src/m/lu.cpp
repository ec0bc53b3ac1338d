// LU decomposition with partial pivoting and back-substitution: the
// arguments and the operands; the work is in luSolve.h.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

template <class T, class S, class D>
TvkStatus luDecomp(const S& src, Tvk32s* pivot, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (!pivot)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withSolveOperands<T>(
        n,
        [&](auto e, const auto& s, const auto& d) {
            return LuSolve<T, decltype(e)>::decompose(e, s, pivot, d, count);
        },
        src, dst);
}

template <class T, class A, class B, class D>
TvkStatus luBack(
    const A& factors, const Tvk32s* pivot, const B& rhs, const D& dst, int n, bool matrixArray, int count)
{
    if (TvkStatus s = checkAll(factors, rhs, dst))
        return s;
    if (!pivot)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withSolveOperands<T>(
        n,
        [&](auto e, const auto& f, const auto& b, const auto& d) {
            return LuSolve<T, decltype(e)>::backSubstitute(e, f, pivot, b, d, matrixArray, count);
        },
        factors, rhs, dst);
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_LU_DECOMP(T, sfx, a, lay)                                        \
    extern "C" TVK_API TVKM_LU_DECOMP_SIG(T, sfx, a, lay)                            \
    {                                                                                \
        using namespace tvkm;                                                        \
        return luDecomp<T>(TVKM_VIEW(a, lay, T, src, widthHeight), pivot,            \
            TVKM_VIEW(a, lay, T, dst, widthHeight), widthHeight, TVKM_COUNT_ARG(a)); \
    }
#define TVKM_DEFINE_LU_BACK(T, sfx, descr, a, b, lay)                                                     \
    extern "C" TVK_API TVKM_LU_BACK_SIG(T, sfx, descr, a, b, lay)                                         \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return luBack<T>(TVKM_VIEW(a, lay, T, src1, widthHeight), pivot,                                  \
            TVKM_VIEW(b, lay, T, src2, widthHeight), TVKM_VIEW(b, lay, T, dst, widthHeight), widthHeight, \
            TVKM_IS_ARRAY_KIND(a), TVKM_COUNT_ARG(b));                                                    \
    }
#define TVKM_LU_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_LU_DECOMP, a, lay)
#define TVKM_LU_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_LU_BACK, descr, a, b, lay)
#include "tvkm/lu.def"
