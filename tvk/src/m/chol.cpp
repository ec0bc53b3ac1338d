// Cholesky decomposition and back-substitution: the arguments and the
// operands; the work is in cholSolve.h.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

template <class T, class S, class D> TvkStatus cholDecomp(const S& src, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withSolveOperands<T>(
        n,
        [&](auto e, const auto& s, const auto& d) {
            return CholSolve<T, decltype(e)>::decompose(e, s, d, count);
        },
        src, dst);
}

template <class T, class A, class B, class D>
TvkStatus cholBack(const A& factor, const B& rhs, const D& dst, int n, bool matrixArray, int count)
{
    if (TvkStatus s = checkAll(factor, rhs, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withSolveOperands<T>(
        n,
        [&](auto e, const auto& f, const auto& b, const auto& d) {
            return CholSolve<T, decltype(e)>::backSubstitute(e, f, b, d, matrixArray, count);
        },
        factor, rhs, dst);
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_CHOL_DECOMP(T, sfx, a, lay)                                                              \
    extern "C" TVK_API TVKM_CHOL_DECOMP_SIG(T, sfx, a, lay)                                                  \
    {                                                                                                        \
        using namespace tvkm;                                                                                \
        return cholDecomp<T>(TVKM_VIEW(a, lay, T, src, widthHeight), TVKM_VIEW(a, lay, T, dst, widthHeight), \
            widthHeight, TVKM_COUNT_ARG(a));                                                                 \
    }
#define TVKM_DEFINE_CHOL_BACK(T, sfx, descr, a, b, lay)                                                      \
    extern "C" TVK_API TVKM_CHOL_BACK_SIG(T, sfx, descr, a, b, lay)                                          \
    {                                                                                                        \
        using namespace tvkm;                                                                                \
        return cholBack<T>(TVKM_VIEW(a, lay, T, src1, widthHeight), TVKM_VIEW(b, lay, T, src2, widthHeight), \
            TVKM_VIEW(b, lay, T, dst, widthHeight), widthHeight, TVKM_IS_ARRAY_KIND(a), TVKM_COUNT_ARG(b));  \
    }
#define TVKM_CHOL_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_CHOL_DECOMP, a, lay)
#define TVKM_CHOL_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_CHOL_BACK, descr, a, b, lay)
#include "tvkm/chol.def"
