// Packed Eigen copies of the square operands of the decomposition,
// inversion and eigen families: gathered through the operand views,
// worked on by Eigen, scattered back.  The matrices have a fixed maximum
// order, so a call allocates nothing on the heap; larger orders are
// refused before any operand is touched.
#pragma once

#include <Eigen/Dense>

#include "views.h"

namespace tvkm {

constexpr int kMaxOrder = 32;

template <class T>
using Square = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, kMaxOrder, kMaxOrder>;
template <class T> using Column = Eigen::Matrix<T, Eigen::Dynamic, 1, Eigen::ColMajor, kMaxOrder, 1>;

// The order and the count of a call.
inline TvkStatus checkOrder(int n, int count)
{
    if (n <= 0 || n > kMaxOrder)
        return tvkStsSizeErr;
    return count > 0 ? tvkStsNoErr : tvkStsCountErr;
}

template <class T, class V> void gather(const V& v, int k, int n, Square<T>& m)
{
    m.resize(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m(r, c) = get<T>(v, k, r, c);
}

template <class T, class V> void scatter(const Square<T>& m, const V& v, int k)
{
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            put<T>(v, k, r, c, m(r, c));
}

// Vectors are one-row operands.
template <class T, class V> void gather(const V& v, int k, int n, Column<T>& x)
{
    x.resize(n);
    for (int c = 0; c < n; ++c)
        x(c) = get<T>(v, k, 0, c);
}

template <class T, class V> void scatter(const Column<T>& x, const V& v, int k)
{
    for (int c = 0; c < x.size(); ++c)
        put<T>(v, k, 0, c, x(c));
}

// A triangular factor with an exactly zero diagonal element cannot be
// solved with: the division would be by zero.
template <class T> bool zeroDiagonal(const Square<T>& m)
{
    for (int i = 0; i < m.rows(); ++i)
        if (m(i, i) == T(0))
            return true;
    return false;
}

// Typed buffers that the library itself lays out: n x n matrices packed
// column by column, or vectors of n elements, one after the other.  They
// may sit at any byte address, so they are reached through views as well.
template <class T> Strided<T> packedMatrices(const T* p, int n)
{
    const int e = int(sizeof(T));
    return strided(p, n * n * e, e, n * e);
}
template <class T> Strided<T> packedVectors(const T* p, int n)
{
    const int e = int(sizeof(T));
    return strided(p, n * e, 0, e);
}

}  // namespace tvkm

// Whether a matrix kind is an array: which matrix serves right-hand side k.
#define TVKM_ARR_m false
#define TVKM_ARR_ma true
#define TVKM_IS_ARRAY_KIND(kind) TVKM_ARR_##kind
