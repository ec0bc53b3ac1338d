// Fixed-size operands of the 3D functions: packed 2-, 3- and 4-element
// vectors and 4x4 matrices seen through the operand views, loaded into and
// stored from small arrays.  Arithmetic that combines several products is
// done in double and rounded once when stored.
#pragma once

#include <array>
#include <cmath>

#include "views.h"

namespace tvkm {

template <int N> using VecD = std::array<double, N>;
using M4D = std::array<double, 16>;  // row-major

// A packed source or destination of n elements per row (kind f), and an
// array of packed vectors pStride0 bytes apart (kind fa; the view takes the
// stride by the name its operand group gives it).
inline Strided<Tvk32f> fixedView(const Tvk32f* p, int rowElements)
{
    return TVKM_VIEW(f, S, Tvk32f, p, rowElements);
}
inline Strided<Tvk32f> fixedArrayView(const Tvk32f* p, int pStride0)
{
    return TVKM_VIEW(fa, S, Tvk32f, p, 0);
}

template <int N, class V> VecD<N> loadVec(const V& v, int k = 0)
{
    VecD<N> x;
    for (int c = 0; c < N; ++c)
        x[c] = get<Tvk32f>(v, k, 0, c);
    return x;
}

template <int N, class V> void storeVec(const V& v, const VecD<N>& x, int k = 0)
{
    for (int c = 0; c < N; ++c)
        put<Tvk32f>(v, k, 0, c, static_cast<Tvk32f>(x[c]));
}

// A packed 4x4 matrix (its view must have rows of 4 elements).
template <class V> M4D loadM4(const V& v)
{
    M4D m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r * 4 + c] = get<Tvk32f>(v, 0, r, c);
    return m;
}

template <class V> void storeM4(const V& v, const M4D& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            put<Tvk32f>(v, 0, r, c, static_cast<Tvk32f>(m[r * 4 + c]));
}

inline M4D mul4(const M4D& a, const M4D& b)
{
    M4D o{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int l = 0; l < 4; ++l)
                s += a[i * 4 + l] * b[l * 4 + j];
            o[i * 4 + j] = s;
        }
    return o;
}

inline M4D transpose4(const M4D& a)
{
    M4D o;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            o[j * 4 + i] = a[i * 4 + j];
    return o;
}

// Row vector times matrix.
inline VecD<4> rowTimes(const VecD<4>& v, const M4D& m)
{
    VecD<4> o{};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            o[j] += v[i] * m[i * 4 + j];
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
