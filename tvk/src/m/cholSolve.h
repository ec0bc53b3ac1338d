// Cholesky decomposition A = L L^T and the solution of L L^T x = b: for
// cholSolve32f.cpp and cholSolve64f.cpp, which compile it once for each
// element type.
#pragma once

#include <Eigen/Cholesky>

#include "denseEigen.h"

namespace tvkm {
namespace {

template <class T, bool matrixArray, class E, class Op>
TvkStatus cholBackEach(E n, Op factor, Op rhs, Op dst, int count)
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

template <class T, class E, class Op> TvkStatus cholDecomposeEach(E n, Op src, Op dst, int count)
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

}  // namespace

template <class T, class E> TvkStatus CholSolve<T, E>::decompose(E n, const Op& src, const Op& dst, int count)
{
    return cholDecomposeEach<T>(n, src, dst, count);
}

template <class T, class E>
TvkStatus CholSolve<T, E>::backSubstitute(
    E n, const Op& factor, const Op& rhs, const Op& dst, bool matrixArray, int count)
{
    return matrixArray ? cholBackEach<T, true>(n, factor, rhs, dst, count)
                       : cholBackEach<T, false>(n, factor, rhs, dst, count);
}

#define TVKM_CHOL_SOLVE(T, E) template struct CholSolve<T, E>;

}  // namespace tvkm
