// Element conversions of the data vectors.  Every access goes through
// memcpy: test data are misaligned on purpose.  Conversions of doubles into
// integer elements are defined for every input: NaN gives 0 and values
// outside the intermediate integer saturate at its limits.
#pragma once
#include <cstdint>
#include <cstring>

#include "data/zqType.h"

namespace zqElem {

inline int32_t toInt32(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return (int32_t)v;
}

inline int64_t toInt64(double v)
{
    if (v != v)
        return 0;
    if (v >= 9223372036854775808.0)
        return INT64_MAX;
    if (v <= -9223372036854775808.0)
        return INT64_MIN;
    return (int64_t)v;
}

inline uint64_t toUInt64(double v)
{
    const double two63 = 9223372036854775808.0;
    if (v != v)
        return 0;
    if (v < two63)
        return (uint64_t)toInt64(v);  // negative values wrap as integers do
    if (v >= 2.0 * two63)
        return UINT64_MAX;
    return (uint64_t)(int64_t)(v - two63) | (UINT64_C(1) << 63);
}

// Double to one scalar of type T: 8- and 16-bit types keep the low bits of
// a 32-bit integer, 32u the low bits of a 64-bit one.
template <class T> T fromDouble(double v);
template <> inline uint8_t fromDouble<uint8_t>(double v)
{
    return (uint8_t)(toInt32(v) & 0xFF);
}
template <> inline uint16_t fromDouble<uint16_t>(double v)
{
    return (uint16_t)(toInt32(v) & 0xFFFF);
}
template <> inline int8_t fromDouble<int8_t>(double v)
{
    return (int8_t)(uint8_t)(toInt32(v) & 0xFF);
}
template <> inline int16_t fromDouble<int16_t>(double v)
{
    return (int16_t)(uint16_t)(toInt32(v) & 0xFFFF);
}
template <> inline int32_t fromDouble<int32_t>(double v)
{
    return toInt32(v);
}
template <> inline uint32_t fromDouble<uint32_t>(double v)
{
    return (uint32_t)((uint64_t)toInt64(v) & 0xFFFFFFFFu);
}
template <> inline int64_t fromDouble<int64_t>(double v)
{
    return toInt64(v);
}
template <> inline uint64_t fromDouble<uint64_t>(double v)
{
    return toUInt64(v);
}
template <> inline float fromDouble<float>(double v)
{
    return (float)v;
}
template <> inline double fromDouble<double>(double v)
{
    return v;
}

// One scalar to double; 64u reads as signed, so 2^63 and above are negative.
template <class T> inline double toDouble(T v)
{
    return (double)v;
}
template <> inline double toDouble<uint64_t>(uint64_t v)
{
    return (double)(int64_t)v;
}

template <class T> inline void store(void* p, int index, T v)
{
    std::memcpy(static_cast<char*>(p) + (size_t)index * sizeof(T), &v, sizeof(T));
}

template <class T> inline T load(const void* p, int index)
{
    T v;
    std::memcpy(&v, static_cast<const char*>(p) + (size_t)index * sizeof(T), sizeof(T));
    return v;
}

// Calls fn with a null T* for the scalar type of a real code (a complex code
// without its complex bit); returns false for a code that names no type.
template <class Fn> bool withScalar(zqType base, Fn&& fn)
{
    switch (base) {
    case zqType8u:
        fn((uint8_t*)nullptr);
        return true;
    case zqType16u:
        fn((uint16_t*)nullptr);
        return true;
    case zqType32u:
        fn((uint32_t*)nullptr);
        return true;
    case zqType64u:
        fn((uint64_t*)nullptr);
        return true;
    case zqType8s:
        fn((int8_t*)nullptr);
        return true;
    case zqType16s:
        fn((int16_t*)nullptr);
        return true;
    case zqType32s:
        fn((int32_t*)nullptr);
        return true;
    case zqType64s:
        fn((int64_t*)nullptr);
        return true;
    case zqType32f:
        fn((float*)nullptr);
        return true;
    case zqType64f:
        fn((double*)nullptr);
        return true;
    }
    return false;
}

// Calls fn(T*, components) for any of the seventeen types: components is 2
// for the complex types, else 1.
template <class Fn> bool withElement(zqType t, Fn&& fn)
{
    switch (t) {
    case zqType16uc:
    case zqType8sc:
    case zqType16sc:
    case zqType32sc:
    case zqType64sc:
    case zqType32fc:
    case zqType64fc:
        return withScalar(zqBaseType(t), [&](auto* tag) { fn(tag, 2); });
    }
    if (zqIsComplex(t))
        return false;  // 8uc, 32uc, 64uc are no types
    return withScalar(t, [&](auto* tag) { fn(tag, 1); });
}

}  // namespace zqElem
