// LU decomposition with partial pivoting, P A = L U, and the solution of
// A x = b from the factors and the row permutation.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

template <class E> using Permutation = Eigen::PermutationMatrix<EigenOrder<E>::size, EigenOrder<E>::max, int>;

// The permutation of matrix k as the decomposition stored it; false when
// the stored indices are not a permutation of 0 .. n-1.
template <class P> bool loadPermutation(const Tvk32s* pivot, int n, P& p)
{
    bool seen[kMaxOrder] = {};
    p.resize(n);
    for (int i = 0; i < n; ++i) {
        const Tvk32s v = load<Tvk32s>(pivot + i);
        if (v < 0 || v >= n || seen[v])
            return false;
        seen[v] = true;
        p.indices()(i) = v;
    }
    return true;
}

template <class T, class E, class S, class D>
TvkStatus luDecompEach(E n, const S& src, Tvk32s* pivot, const D& dst, int count)
{
    Square<T, E> a;
    Eigen::PartialPivLU<Square<T, E>> lu(n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        lu.compute(a);
        const Square<T, E>& factors = lu.matrixLU();
        if (zeroDiagonal(factors))
            return tvkStsSingularErr;
        scatter<T>(factors, dst, k);
        for (int i = 0; i < n; ++i)
            store<Tvk32s>(pivot + k * n + i, lu.permutationP().indices()(i));
    }
    return tvkStsNoErr;
}

template <class T, class S, class D>
TvkStatus luDecomp(const S& src, Tvk32s* pivot, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (!pivot)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withPackedOrder<T>(
        n, [&](auto e, const auto& s, const auto& d) { return luDecompEach<T>(e, s, pivot, d, count); }, src,
        dst);
}

template <class T, bool matrixArray, class E, class A, class B, class D>
TvkStatus luBackEach(E n, const A& factors, const Tvk32s* pivot, const B& rhs, const D& dst, int count)
{
    Square<T, E> stored;
    SolveFactor<T, E> lu;
    Permutation<E> p;
    Column<T, E> b, x;
    for (int k = 0; k < count; ++k) {
        if (k == 0 || matrixArray) {
            gather<T>(factors, k, n, stored);
            if (zeroDiagonal(stored))
                return tvkStsSingularErr;
            lu = stored;
            if (!loadPermutation(pivot + (matrixArray ? k * n : 0), n, p))
                return tvkStsBadArgErr;
        }
        gatherVector<T>(rhs, k, n, b);
        x = p * b;
        lu.template triangularView<Eigen::UnitLower>().solveInPlace(x);
        lu.template triangularView<Eigen::Upper>().solveInPlace(x);
        scatterVector<T>(x, dst, k);
    }
    return tvkStsNoErr;
}

template <class T, bool matrixArray, class A, class B, class D>
TvkStatus luBack(const A& factors, const Tvk32s* pivot, const B& rhs, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(factors, rhs, dst))
        return s;
    if (!pivot)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withPackedOrder<T>(
        n,
        [&](auto e, const auto& f, const auto& b, const auto& d) {
            return luBackEach<T, matrixArray>(e, f, pivot, b, d, count);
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
        return luBack<T, TVKM_IS_ARRAY_KIND(a)>(TVKM_VIEW(a, lay, T, src1, widthHeight), pivot,           \
            TVKM_VIEW(b, lay, T, src2, widthHeight), TVKM_VIEW(b, lay, T, dst, widthHeight), widthHeight, \
            TVKM_COUNT_ARG(b));                                                                           \
    }
#define TVKM_LU_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_LU_DECOMP, a, lay)
#define TVKM_LU_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_LU_BACK, descr, a, b, lay)
#include "tvkm/lu.def"
