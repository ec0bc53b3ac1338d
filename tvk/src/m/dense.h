// Packed Eigen copies of the square operands of the decomposition,
// inversion and eigen families: gathered through the operand views,
// worked on by Eigen, scattered back.  The matrices have a fixed maximum
// order, so a call allocates nothing on the heap; larger orders are
// refused before any operand is touched.
//
// A kernel body takes the order as an extent: a runtime int gives the
// dynamic matrices, Fixed<N> Eigen's fixed-size ones (unrolled, and with
// closed-form inverses for N up to 4).  Fixed-size copies are row-major,
// as packed rows are stored, so a row is gathered with one memcpy.
#pragma once

#include <Eigen/Dense>
#include <cstring>

#include "packed.h"
#include "views.h"

namespace tvkm {

constexpr int kMaxOrder = 32;

// The Eigen shape of an extent.
template <class E> struct EigenOrder {
    static constexpr int size = Eigen::Dynamic, max = kMaxOrder, options = Eigen::ColMajor;
};
template <int N> struct EigenOrder<Fixed<N>> {
    static constexpr int size = N, max = N, options = Eigen::RowMajor;
};

template <class T, class E = int>
using Square = Eigen::Matrix<T, EigenOrder<E>::size, EigenOrder<E>::size, EigenOrder<E>::options,
    EigenOrder<E>::max, EigenOrder<E>::max>;
// The triangular factors that a back-substitution solves with, column by
// column: Eigen then reads their rows, and x, an element at a time.  Rows
// read in vectors would reload x in vectors just after it was stored an
// element at a time, and every such load would wait for the stores.
template <class T, class E = int>
using SolveFactor = Eigen::Matrix<T, EigenOrder<E>::size, EigenOrder<E>::size, Eigen::ColMajor,
    EigenOrder<E>::max, EigenOrder<E>::max>;
template <class T, class E = int>
using Column = Eigen::Matrix<T, EigenOrder<E>::size, 1, Eigen::ColMajor, EigenOrder<E>::max, 1>;

// The order and the count of a call.
inline TvkStatus checkOrder(int n, int count)
{
    if (n <= 0 || n > kMaxOrder)
        return tvkStsSizeErr;
    return count > 0 ? tvkStsNoErr : tvkStsCountErr;
}

// Element by element through any view.
template <class T, class V, class M> void gather(const V& v, int k, int n, Eigen::MatrixBase<M>& m)
{
    m.derived().resize(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            m(r, c) = get<T>(v, k, r, c);
}

template <class T, class V, class M> void scatter(const Eigen::MatrixBase<M>& m, const V& v, int k)
{
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            put<T>(v, k, r, c, m(r, c));
}

// Whether a copy's rows lie in it as packed rows lie in storage.
template <class M>
constexpr bool kRowCopies = M::IsRowMajor&& M::RowsAtCompileTime > 1 && M::ColsAtCompileTime > 1;
template <class T, class M>
constexpr std::ptrdiff_t kRowBytes = std::ptrdiff_t(sizeof(T)) * M::ColsAtCompileTime;

// Packed rows into a fixed-size row-major copy: one memcpy a row.
template <class T, class M> void gather(const PackedRows<T>& v, int k, int n, Eigen::MatrixBase<M>& m)
{
    if constexpr (kRowCopies<M>) {
        // Rows without padding in one piece: the copy then lies in as few
        // stores as Eigen's vector loads read it back with.
        if (v.s1 == kRowBytes<T, M>)
            std::memcpy(&m.coeffRef(0, 0), v.at(k, 0, 0), sizeof(T) * M::SizeAtCompileTime);
        else
            for (int r = 0; r < M::RowsAtCompileTime; ++r)
                std::memcpy(&m.coeffRef(r, 0), v.at(k, r, 0), kRowBytes<T, M>);
    } else {
        m.derived().resize(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                m(r, c) = get<T>(v, k, r, c);
    }
}

template <class T, class M> void scatter(const Eigen::MatrixBase<M>& m, const PackedRows<T>& v, int k)
{
    if constexpr (kRowCopies<M>) {
        if (v.s1 == kRowBytes<T, M>)
            std::memcpy(v.at(k, 0, 0), &m.coeff(0, 0), sizeof(T) * M::SizeAtCompileTime);
        else
            for (int r = 0; r < M::RowsAtCompileTime; ++r)
                std::memcpy(v.at(k, r, 0), &m.coeff(r, 0), kRowBytes<T, M>);
    } else {
        for (int r = 0; r < m.rows(); ++r)
            for (int c = 0; c < m.cols(); ++c)
                put<T>(v, k, r, c, m(r, c));
    }
}

// Vectors are one-row operands.
template <class T, class V, class M> void gatherVector(const V& v, int k, int n, Eigen::MatrixBase<M>& x)
{
    x.derived().resize(n);
    for (int c = 0; c < n; ++c)
        x(c) = get<T>(v, k, 0, c);
}

template <class T, class V, class M> void scatterVector(const Eigen::MatrixBase<M>& x, const V& v, int k)
{
    for (int c = 0; c < x.size(); ++c)
        put<T>(v, k, 0, c, x(c));
}

template <class T, class M> void gatherVector(const PackedRows<T>& v, int k, int n, Eigen::MatrixBase<M>& x)
{
    x.derived().resize(n);
    std::memcpy(x.derived().data(), v.at(k, 0, 0), sizeof(T) * x.size());
}

template <class T, class M> void scatterVector(const Eigen::MatrixBase<M>& x, const PackedRows<T>& v, int k)
{
    std::memcpy(v.at(k, 0, 0), x.derived().data(), sizeof(T) * x.size());
}

// A triangular factor with an exactly zero diagonal element cannot be
// solved with: the division would be by zero.
template <class M> bool zeroDiagonal(const Eigen::MatrixBase<M>& m)
{
    for (int i = 0; i < m.rows(); ++i)
        if (m(i, i) == typename M::Scalar(0))
            return true;
    return false;
}

// Typed buffers that the library itself lays out: n x n matrices packed
// column by column (read here row by row, as their transposes, so the
// rows are packed), or vectors of n elements, one after the other.  They
// may sit at any byte address, so they are reached through views as well.
template <class T> Strided<T> packedTransposes(const T* p, int n)
{
    const int e = int(sizeof(T));
    return strided(p, n * n * e, n * e, e);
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
