// Inversion and determinants through LU with partial pivoting; the
// orders 2 to 4 of packed operands through Eigen's closed forms when the
// determinant is clear of rounding.  For invertSolve32f.cpp and
// invertSolve64f.cpp, which compile it once for each element type.
#pragma once

#include <Eigen/LU>
#include <cstring>
#include <limits>
#include <type_traits>

#include "denseEigen.h"
#include "fixed.h"

namespace tvkm {
namespace {

// The least value that a determinant of order n with elements up to
// `largest` in magnitude must exceed: far above the rounding error of any
// expansion of it (at most (n largest)^n in magnitude).
template <class T> T clearBound(int n, T largest)
{
    constexpr T slack = 256 * std::numeric_limits<T>::epsilon();
    T bound = slack;
    for (int i = 0; i < n; ++i)
        bound *= n * largest;
    return std::max(bound, std::numeric_limits<T>::min());
}

typedef int I4 __attribute__((vector_size(16)));
inline F4 lanesMin(F4 a, F4 b)
{
    return a < b ? a : b;
}
inline F4 lanesMax(F4 a, F4 b)
{
    return a > b ? a : b;
}

// Whether a 4 x 4 matrix's determinant is clear of the bound, without
// expanding it (in scalar arithmetic that costs as much as the inverse):
// where every column's diagonal element outweighs the rest of its column,
// |det| is at least the product of the margins (Price's bound).  A product
// twice the bound leaves the determinant above it whatever the rounding
// of the margins; anything else is decided by the determinant itself.
inline bool dominantlyClear(const Square<float, Fixed<4>>& a)
{
    F4 row[4];
    std::memcpy(row, a.data(), sizeof row);
    const I4 magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    for (F4& r : row)
        r = F4(I4(r) & magnitude);
    const F4 columns = (row[0] + row[1]) + (row[2] + row[3]);
    const F4 diagonal = __builtin_shufflevector(__builtin_shufflevector(row[0], row[1], 0, 0, 5, 5),
        __builtin_shufflevector(row[2], row[3], 2, 2, 7, 7), 0, 2, 4, 6);
    const F4 margin = diagonal - (columns - diagonal);
    // Across the lanes: the least margin, the product of all four, and the
    // largest column sum, which is at least the largest element.
    F4 least = lanesMin(margin, __builtin_shufflevector(margin, margin, 2, 3, 0, 1));
    F4 product = margin * __builtin_shufflevector(margin, margin, 2, 3, 0, 1);
    F4 largest = lanesMax(columns, __builtin_shufflevector(columns, columns, 2, 3, 0, 1));
    least = lanesMin(least, __builtin_shufflevector(least, least, 1, 0, 3, 2));
    product = product * __builtin_shufflevector(product, product, 1, 0, 3, 2);
    largest = lanesMax(largest, __builtin_shufflevector(largest, largest, 1, 0, 3, 2));
    return least[0] > 0 && product[0] > 2 * clearBound(4, largest[0]);
}

// Eigen's closed-form inverse of the orders 2 to 4 divides by a
// determinant of its own arithmetic.  It is taken only when the
// determinant is clear of the bound, so that no expansion can round to
// zero; a matrix near singularity goes the LU way, which decides what is
// singular.
template <class M> bool closedFormInverse(const M& a, M& inverse)
{
    using T = typename M::Scalar;
    constexpr int n = M::RowsAtCompileTime;
    if constexpr (std::is_same_v<M, Square<float, Fixed<4>>>) {
        if (dominantlyClear(a)) {
            inverse = a.inverse();
            return true;
        }
    }
    if constexpr (n >= 2 && n <= 4) {
        T det;
        bool clear;
        a.computeInverseAndDetWithCheck(inverse, det, clear, clearBound(n, T(a.cwiseAbs().maxCoeff())));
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

template <class T, class E, class Op> TvkStatus invertEach(E n, Op src, Op dst, int count)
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

}  // namespace

template <class T, class E> TvkStatus InvertSolve<T, E>::invert(E n, const Op& src, const Op& dst, int count)
{
    return invertEach<T>(n, src, dst, count);
}

// A singular matrix has determinant 0: no error, nothing is divided.
template <class T>
TvkStatus DeterminantSolve<T>::determinant(
    int n, const AnyOperand<T>& src, const AnyOperand<T>& dst, int count)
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
