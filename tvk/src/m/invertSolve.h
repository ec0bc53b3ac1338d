// Inversion and determinants through LU with partial pivoting; the
// orders 2 to 4 of packed operands through Eigen's closed forms when the
// determinant is clear of rounding.  For invertSolve32f.cpp and
// invertSolve64f.cpp, which compile it once for each element type.
#pragma once

#include <Eigen/LU>
#include <limits>

#include "denseEigen.h"

namespace tvkm {
namespace {

// Eigen's closed-form inverse of the orders 2 to 4 divides by a
// determinant of its own arithmetic.  It is taken only when the
// determinant stands far above the rounding error of any expansion of it
// (at most (n max|a|)^n in magnitude), so that no expansion can round to
// zero; a matrix near singularity goes the LU way, which decides what is
// singular.
template <class M> bool closedFormInverse(const M& a, M& inverse)
{
    using T = typename M::Scalar;
    constexpr int n = M::RowsAtCompileTime;
    if constexpr (n >= 2 && n <= 4) {
        constexpr T slack = 256 * std::numeric_limits<T>::epsilon();
        const T largest = n * a.cwiseAbs().maxCoeff();
        T bound = slack;
        for (int i = 0; i < n; ++i)
            bound *= largest;
        T det;
        bool clear;
        a.computeInverseAndDetWithCheck(inverse, det, clear, std::max(bound, std::numeric_limits<T>::min()));
        return clear;
    }
    return false;
}

// False for a zero pivot: the matrix is singular.
template <class M> bool luInverse(const M& a, M& inverse)
{
    Eigen::PartialPivLU<M> lu(a.rows());
    lu.compute(a);
    if (zeroDiagonal(lu.matrixLU()))
        return false;
    inverse = lu.inverse();
    return true;
}

}  // namespace

template <class T, class E> TvkStatus InvertSolve<T, E>::invert(E n, Op src, Op dst, int count)
{
    Square<T, E> a, inverse;
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        if (!closedFormInverse(a, inverse) && !luInverse(a, inverse))
            return tvkStsSingularErr;
        scatter<T>(inverse, dst, k);
    }
    return tvkStsNoErr;
}

// A singular matrix has determinant 0: no error, nothing is divided.
template <class T>
TvkStatus DeterminantSolve<T>::determinant(int n, AnyOperand<T> src, AnyOperand<T> dst, int count)
{
    Square<T> a;
    Eigen::PartialPivLU<Square<T>> lu(n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        lu.compute(a);
        const T det = lu.determinant();
        dst.write(dst.view, k, 1, 1, &det);
    }
    return tvkStsNoErr;
}

#define TVKM_INVERT_SOLVE(T, E) template struct InvertSolve<T, E>;

}  // namespace tvkm
