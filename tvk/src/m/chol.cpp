// Cholesky decomposition A = L L^T and the solution of L L^T x = b.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

template <class T, class E, class S, class D>
TvkStatus cholDecompEach(E n, const S& src, const D& dst, int count)
{
    Square<T, E> a, l;
    Eigen::LLT<Square<T, E>> llt(n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        llt.compute(a);
        if (llt.info() != Eigen::Success)
            return tvkStsNotPosDefErr;
        l = llt.matrixL();
        scatter<T>(l, dst, k);
    }
    return tvkStsNoErr;
}

template <class T, class S, class D> TvkStatus cholDecomp(const S& src, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withPackedOrder<T>(
        n, [&](auto e, const auto& s, const auto& d) { return cholDecompEach<T>(e, s, d, count); }, src, dst);
}

template <class T, bool matrixArray, class E, class A, class B, class D>
TvkStatus cholBackEach(E n, const A& factor, const B& rhs, const D& dst, int count)
{
    Square<T, E> l;
    SolveFactor<T, E> lower, upper;
    Column<T, E> x;
    for (int k = 0; k < count; ++k) {
        if (k == 0 || matrixArray) {
            gather<T>(factor, k, n, l);
            if (zeroDiagonal(l))
                return tvkStsSingularErr;
            lower = l;
            upper = l.transpose();
        }
        gatherVector<T>(rhs, k, n, x);
        lower.template triangularView<Eigen::Lower>().solveInPlace(x);
        upper.template triangularView<Eigen::Upper>().solveInPlace(x);
        scatterVector<T>(x, dst, k);
    }
    return tvkStsNoErr;
}

template <class T, bool matrixArray, class A, class B, class D>
TvkStatus cholBack(const A& factor, const B& rhs, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(factor, rhs, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withPackedOrder<T>(
        n,
        [&](auto e, const auto& f, const auto& b, const auto& d) {
            return cholBackEach<T, matrixArray>(e, f, b, d, count);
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
#define TVKM_DEFINE_CHOL_BACK(T, sfx, descr, a, b, lay)                                                   \
    extern "C" TVK_API TVKM_CHOL_BACK_SIG(T, sfx, descr, a, b, lay)                                       \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return cholBack<T, TVKM_IS_ARRAY_KIND(a)>(TVKM_VIEW(a, lay, T, src1, widthHeight),                \
            TVKM_VIEW(b, lay, T, src2, widthHeight), TVKM_VIEW(b, lay, T, dst, widthHeight), widthHeight, \
            TVKM_COUNT_ARG(b));                                                                           \
    }
#define TVKM_CHOL_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_CHOL_DECOMP, a, lay)
#define TVKM_CHOL_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_CHOL_BACK, descr, a, b, lay)
#include "tvkm/chol.def"
