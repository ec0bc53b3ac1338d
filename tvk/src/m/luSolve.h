// LU decomposition with partial pivoting, P A = L U, and the solution of
// A x = b from the factors and the row permutation: for luSolve32f.cpp and
// luSolve64f.cpp, which compile it once for each element type.
#pragma once

#include <Eigen/LU>

#include "denseEigen.h"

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

template <class T, bool matrixArray, class E, class Op>
TvkStatus luBackEach(E n, Op factors, const Tvk32s* pivot, Op rhs, Op dst, int count)
{
    Square<T, E> stored;
    SolveFactor<T, E> lu;
    Permutation<E> p;
    Column<T, E> b, x;
    const auto factor = [&](int k) {
        gather<T>(factors, k, n, stored);
        if (zeroDiagonal(stored))
            return tvkStsSingularErr;
        lu = stored;
        return loadPermutation(pivot + k * n, n, p) ? tvkStsNoErr : tvkStsBadArgErr;
    };
    // The one factor before the loop, where the compiler sees that it is
    // set before any use.
    if (!matrixArray)
        if (TvkStatus s = factor(0))
            return s;
    for (int k = 0; k < count; ++k) {
        if (matrixArray)
            if (TvkStatus s = factor(k))
                return s;
        gatherVector<T>(rhs, k, n, b);
        x = p * b;
        lu.template triangularView<Eigen::UnitLower>().solveInPlace(x);
        lu.template triangularView<Eigen::Upper>().solveInPlace(x);
        scatterVector<T>(x, dst, k);
    }
    return tvkStsNoErr;
}

template <class T, class E, class Op> TvkStatus luDecomposeEach(E n, Op src, Tvk32s* pivot, Op dst, int count)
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

}  // namespace

template <class T, class E>
TvkStatus LuSolve<T, E>::decompose(E n, const Op& src, Tvk32s* pivot, const Op& dst, int count)
{
    return luDecomposeEach<T>(n, src, pivot, dst, count);
}

template <class T, class E>
TvkStatus LuSolve<T, E>::backSubstitute(
    E n, const Op& factors, const Tvk32s* pivot, const Op& rhs, const Op& dst, bool matrixArray, int count)
{
    return matrixArray ? luBackEach<T, true>(n, factors, pivot, rhs, dst, count)
                       : luBackEach<T, false>(n, factors, pivot, rhs, dst, count);
}

#define TVKM_LU_SOLVE(T, E) template struct LuSolve<T, E>;

}  // namespace tvkm
