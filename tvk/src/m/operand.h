// Element access for the three storage layouts of the matrix library.
//
// Every operand is seen as a (possibly one-element) array of matrices whose
// element (k, row, col) lives at some byte address.  Vectors are one-row
// matrices.  Data may sit at any byte address (callers misalign on purpose),
// so every load and store goes through memcpy: never a plain dereference
// that would let the compiler assume natural alignment.
#pragma once

#include <cstddef>
#include <cstring>

#include "tvkcore.h"

namespace tvkm {

using byte = unsigned char;

template <class T> inline T load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> inline void store(void* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// An element stride of 0 stands for a dimension the operand does not have.
template <class T> inline bool elementStrideOk(std::ptrdiff_t s)
{
    return s == 0 || s >= std::ptrdiff_t(sizeof(T));
}

// Standard layout, and any layout described by three byte strides:
// element (k, r, c) at base + k*s0 + r*s1 + c*s2.
template <class T> struct Strided {
    byte* base;
    std::ptrdiff_t s0, s1, s2;
    byte* at(int k, int r, int c) const { return base + k * s0 + r * s1 + c * s2; }
    // Element strides below the element size would lay elements over each
    // other; 0 stands for a dimension the operand does not have.
    TvkStatus check() const
    {
        if (!base)
            return tvkStsNullPtrErr;
        return s0 >= 0 && s1 >= 0 && elementStrideOk<T>(s2) ? tvkStsNoErr : tvkStsStrideErr;
    }
};

// "P" layout: one pointer per element position (row * width + col); the
// matrices of an array follow each element at the distance s0.  The int
// that follows every pointer array is a byte offset added to each pointer.
template <class T> struct PerElement {
    T* const* ptrs;
    int offset;
    int width;
    std::ptrdiff_t s0;
    byte* at(int k, int r, int c) const
    {
        byte* p = reinterpret_cast<byte*>(load<T*>(ptrs + (static_cast<std::ptrdiff_t>(r) * width + c)));
        return p + offset + k * s0;
    }
    TvkStatus check() const
    {
        if (!ptrs)
            return tvkStsNullPtrErr;
        if (width <= 0)
            return tvkStsSizeErr;
        return s0 >= 0 ? tvkStsNoErr : tvkStsStrideErr;
    }
};

// "L" layout: one pointer per matrix (or vector) of an array.
template <class T> struct PerMatrix {
    T* const* ptrs;
    int offset;
    std::ptrdiff_t s1, s2;
    byte* at(int k, int r, int c) const
    {
        byte* p = reinterpret_cast<byte*>(load<T*>(ptrs + k));
        return p + offset + r * s1 + c * s2;
    }
    TvkStatus check() const
    {
        if (!ptrs)
            return tvkStsNullPtrErr;
        return s1 >= 0 && elementStrideOk<T>(s2) ? tvkStsNoErr : tvkStsStrideErr;
    }
};

// An operand read transposed: logical (r, c) is stored (c, r).
template <class V> struct Transposed {
    V v;
    byte* at(int k, int r, int c) const { return v.at(k, c, r); }
    TvkStatus check() const { return v.check(); }
};

// A single operand used with every matrix of an array call.
template <class V> struct Single {
    V v;
    byte* at(int, int r, int c) const { return v.at(0, r, c); }
    TvkStatus check() const { return v.check(); }
};

// A constant passed by value: every element of it is the one value.
template <class T> struct Constant {
    T value;
    byte* at(int, int, int) const { return reinterpret_cast<byte*>(const_cast<T*>(&value)); }
    TvkStatus check() const { return tvkStsNoErr; }
};

template <class T, class V> inline T get(const V& v, int k, int r, int c)
{
    return load<T>(v.at(k, r, c));
}

template <class T, class V> inline void put(const V& v, int k, int r, int c, T x)
{
    store<T>(v.at(k, r, c), x);
}

// Constructors that keep the exported functions one line each.
template <class T> inline Strided<T> strided(const T* p, int s0, int s1, int s2)
{
    return {reinterpret_cast<byte*>(const_cast<T*>(p)), s0, s1, s2};
}
template <class T> inline PerElement<T> perElement(const T* const* pa, int offset, int width, int s0)
{
    return {const_cast<T* const*>(pa), offset, width, s0};
}
template <class T> inline PerMatrix<T> perMatrix(const T* const* pa, int offset, int s1, int s2)
{
    return {const_cast<T* const*>(pa), offset, s1, s2};
}
template <class T> inline Constant<T> constant(T value)
{
    return {value};
}
template <class V> inline Transposed<V> transposed(V v)
{
    return {v};
}
template <class V> inline Single<V> single(V v)
{
    return {v};
}

// The first error of the operands' checks, tvkStsNoErr when none.
template <class... V> inline TvkStatus checkAll(const V&... views)
{
    TvkStatus s = tvkStsNoErr;
    ((s = s != tvkStsNoErr ? s : views.check()), ...);
    return s;
}

}  // namespace tvkm
