// Fixed-size operands of the 3D functions: packed 2-, 3- and 4-element
// vectors and row-major 4x4 matrices, read and written through packed
// views (memcpy: the data may sit at any byte address).
//
// Matrices are held as four rows of four-lane float vectors, so that a
// matrix built from scalars is put together in registers and stored with
// one move per row: assembled element by element in memory and copied, it
// costs the destination's stores several stalled reloads.  Matrix products
// and transforms compute in float (a row of the result is four vector
// multiply-adds); the vector functions widen to double and round once.
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "packed.h"

namespace tvkm {

// Four floats the compiler keeps in one vector register (GCC and Clang).
typedef float F4 __attribute__((vector_size(16)));

struct M4 {
    F4 row[4];
};

template <int N> using VecF = std::array<float, N>;
template <int N> using VecD = std::array<double, N>;

// A packed source or destination of n elements per row (kind f), and an
// array of packed vectors pStride0 bytes apart (kind fa; the view takes the
// stride by the name its operand group gives it).  Their elements are
// always packed; fixedPacked gives the packed form once the view passed its
// check.
inline Strided<Tvk32f> fixedView(const Tvk32f* p, int rowElements)
{
    return TVKM_VIEW(f, S, Tvk32f, p, rowElements);
}
inline Strided<Tvk32f> fixedArrayView(const Tvk32f* p, int pStride0)
{
    return TVKM_VIEW(fa, S, Tvk32f, p, 0);
}
inline PackedRows<Tvk32f> fixedPacked(const Strided<Tvk32f>& v)
{
    return packed<Tvk32f>(v);
}

// Row r of matrix k, N elements, element by element: through a packed
// view the offsets are constants, and the compiler joins the accesses into
// vector moves.  (A block memcpy of 8 or 12 bytes would go through a stack
// copy that the following wider load cannot take from the store buffer.)
template <int N, class V> VecF<N> loadF(const V& v, int k = 0, int r = 0)
{
    VecF<N> x;
    for (int c = 0; c < N; ++c)
        x[c] = get<Tvk32f>(v, k, r, c);
    return x;
}
template <int N, class V> void storeF(const V& v, const VecF<N>& x, int k = 0, int r = 0)
{
    for (int c = 0; c < N; ++c)
        put<Tvk32f>(v, k, r, c, x[c]);
}

// A row of four: one 16-byte move when packed.
template <class V> F4 loadF4(const V& v, int k = 0, int r = 0)
{
    if constexpr (std::is_same_v<V, PackedRows<Tvk32f>>) {
        F4 x;
        std::memcpy(&x, v.at(k, r, 0), sizeof x);
        return x;
    } else {
        const VecF<4> x = loadF<4>(v, k, r);
        return F4{x[0], x[1], x[2], x[3]};
    }
}
template <class V> void storeF4(const V& v, F4 x, int k = 0, int r = 0)
{
    if constexpr (std::is_same_v<V, PackedRows<Tvk32f>>)
        std::memcpy(v.at(k, r, 0), &x, sizeof x);
    else
        storeF<4>(v, {x[0], x[1], x[2], x[3]}, k, r);
}

// Vector k of N elements as (x, w), the missing elements before w zero;
// a 4-element vector is taken whole.
template <int N, class V> F4 loadExtended(const V& v, int k, float w)
{
    if constexpr (N == 4) {
        return loadF4(v, k);
    } else {
        const VecF<N> x = loadF<N>(v, k);
        return F4{x[0], x[1], N == 3 ? x[N - 1] : 0.0f, w};
    }
}

template <class V> M4 loadM4(const V& v)
{
    M4 m;
    for (int r = 0; r < 4; ++r)
        m.row[r] = loadF4(v, 0, r);
    return m;
}
template <class V> void storeM4(const V& v, const M4& m)
{
    for (int r = 0; r < 4; ++r)
        storeF4(v, m.row[r], 0, r);
}
// A destination given by its pointer alone.
inline void storeM4(Tvk32f* p, const M4& m)
{
    storeM4(fixedPacked(fixedView(p, 4)), m);
}

// Row vector times matrix: m's rows weighted by the elements of x.
inline F4 rowTimes(F4 x, const M4& m)
{
    return x[0] * m.row[0] + x[1] * m.row[1] + x[2] * m.row[2] + x[3] * m.row[3];
}

inline M4 mul4(const M4& a, const M4& b)
{
    M4 o;
    for (int i = 0; i < 4; ++i)
        o.row[i] = rowTimes(a.row[i], b);
    return o;
}

// Two rounds of interleaving: the lanes of each pair of rows, then of the
// pairs (GCC and Clang both have the shuffle).
inline M4 transpose4(const M4& a)
{
    const F4 r0 = a.row[0], r1 = a.row[1], r2 = a.row[2], r3 = a.row[3];
    const F4 low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5),
             low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const F4 high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7),
             high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    return {
        {__builtin_shufflevector(low01, low23, 0, 1, 4, 5), __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
            __builtin_shufflevector(high01, high23, 0, 1, 4, 5),
            __builtin_shufflevector(high01, high23, 2, 3, 6, 7)}};
}

// Vectors widened to double, and rounded back once.
template <int N> VecD<N> widen(const VecF<N>& x)
{
    VecD<N> o;
    for (int i = 0; i < N; ++i)
        o[i] = x[i];
    return o;
}
template <int N> VecF<N> narrow(const VecD<N>& x)
{
    VecF<N> o;
    for (int i = 0; i < N; ++i)
        o[i] = static_cast<float>(x[i]);
    return o;
}

template <int N> double dot(const VecD<N>& a, const VecD<N>& b)
{
    double s = 0;
    for (int i = 0; i < N; ++i)
        s += a[i] * b[i];
    return s;
}

inline VecD<3> cross3(const VecD<3>& a, const VecD<3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// x / |x|; false (x untouched) when x has no direction.
template <int N> bool normalize(VecD<N>& x)
{
    const double len = std::sqrt(dot<N>(x, x));
    if (!(len > 0) || !std::isfinite(len))
        return false;
    for (double& e : x)
        e /= len;
    return true;
}

}  // namespace tvkm
