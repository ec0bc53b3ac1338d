// Eigen copies of the square operands of the solves in dense.h: gathered
// from the operands, worked on by Eigen, scattered back.
//
// A solve takes the order as an extent: a runtime int gives the dynamic
// matrices, Fixed<N> Eigen's fixed-size ones (unrolled, and with
// closed-form inverses for N up to 4).  Fixed-size copies are row-major,
// as packed rows are stored, so a row is gathered with one memcpy; dynamic
// ones are column-major, as the operands of any layout read them.
#pragma once

#include <Eigen/Core>
#include <cstring>

#include "dense.h"

namespace tvkm {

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

// Operands of any layout, into and out of dynamic column-major copies.
template <class T, class M> void gather(const AnyOperand<T>& v, int k, int n, Eigen::PlainObjectBase<M>& m)
{
    static_assert(!M::IsRowMajor);
    m.resize(n, n);
    v.read(v.view, k, n, n, m.data());
}

template <class T, class M> void scatter(const Eigen::PlainObjectBase<M>& m, const AnyOperand<T>& v, int k)
{
    static_assert(!M::IsRowMajor);
    v.write(v.view, k, int(m.rows()), int(m.cols()), m.data());
}

// Vectors are one-row operands.
template <class T, class M>
void gatherVector(const AnyOperand<T>& v, int k, int n, Eigen::PlainObjectBase<M>& x)
{
    x.resize(n);
    v.read(v.view, k, 1, n, x.data());
}

template <class T, class M>
void scatterVector(const Eigen::PlainObjectBase<M>& x, const AnyOperand<T>& v, int k)
{
    v.write(v.view, k, 1, int(x.size()), x.data());
}

// Packed rows into a fixed-size row-major copy: one memcpy a row.
template <class T, class M>
constexpr std::ptrdiff_t kRowBytes = std::ptrdiff_t(sizeof(T)) * M::ColsAtCompileTime;

template <class T, class M> void gather(const PackedRows<T>& v, int k, int, Eigen::PlainObjectBase<M>& m)
{
    static_assert(M::IsRowMajor && M::RowsAtCompileTime > 1 && M::ColsAtCompileTime > 1);
    // Rows without padding in one piece: the copy then lies in as few
    // stores as Eigen's vector loads read it back with.
    if (v.s1 == kRowBytes<T, M>)
        std::memcpy(m.data(), v.at(k, 0, 0), sizeof(T) * M::SizeAtCompileTime);
    else
        for (int r = 0; r < M::RowsAtCompileTime; ++r)
            std::memcpy(&m.coeffRef(r, 0), v.at(k, r, 0), kRowBytes<T, M>);
}

template <class T, class M> void scatter(const Eigen::PlainObjectBase<M>& m, const PackedRows<T>& v, int k)
{
    static_assert(M::IsRowMajor && M::RowsAtCompileTime > 1 && M::ColsAtCompileTime > 1);
    if (v.s1 == kRowBytes<T, M>)
        std::memcpy(v.at(k, 0, 0), m.data(), sizeof(T) * M::SizeAtCompileTime);
    else
        for (int r = 0; r < M::RowsAtCompileTime; ++r)
            std::memcpy(v.at(k, r, 0), &m.coeff(r, 0), kRowBytes<T, M>);
}

template <class T, class M>
void gatherVector(const PackedRows<T>& v, int k, int n, Eigen::PlainObjectBase<M>& x)
{
    x.resize(n);
    std::memcpy(x.data(), v.at(k, 0, 0), sizeof(T) * x.size());
}

// Element by element: the solves leave x in registers or as single
// elements, and one wide copy of it would load across several stores.
template <class T, class M>
void scatterVector(const Eigen::PlainObjectBase<M>& x, const PackedRows<T>& v, int k)
{
    for (int c = 0; c < x.size(); ++c)
        put<T>(v, k, 0, c, x.coeff(c));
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

}  // namespace tvkm

// X(T, E) for every order a solve is compiled for.
#define TVKM_FOR_SOLVE_ORDERS(X, T) \
    X(T, ::tvkm::Fixed<2>)          \
    X(T, ::tvkm::Fixed<3>) X(T, ::tvkm::Fixed<4>) X(T, ::tvkm::Fixed<5>) X(T, ::tvkm::Fixed<6>) X(T, int)
