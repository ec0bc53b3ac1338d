// The argument groups by which a TestArray reaches a library function, one
// macro per operand kind and layout (the library's calling convention), and
// the pieces the family tests share: layouts named by their suffix letter,
// harness-like data, a sentinel fill and the floating-point flags a call
// raised.
#pragma once

#include <cfenv>
#include <random>

#include "fp_flags.h"
#include "operand_fixture.h"

#define GRP_m_S(x) (x).p(), (x).s1, (x).s2
#define GRP_m_P(x) (x).ptrArray, 0
#define GRP_m_L GRP_m_S
#define GRP_t_S GRP_m_S
#define GRP_t_P GRP_m_P
#define GRP_ma_S(x) (x).p(), (x).s0, (x).s1, (x).s2
#define GRP_ma_P(x) (x).ptrArray, 0, (x).s0
#define GRP_ma_L(x) (x).ptrArray, 0, (x).s1, (x).s2
#define GRP_ta_S GRP_ma_S
#define GRP_ta_P GRP_ma_P
#define GRP_ta_L GRP_ma_L
#define GRP_v_S(x) (x).p(), (x).s2
#define GRP_v_P(x) (x).ptrArray, 0
#define GRP_v_L GRP_v_S
#define GRP_va_S(x) (x).p(), (x).s0, (x).s2
#define GRP_va_P(x) (x).ptrArray, 0, (x).s0
#define GRP_va_L(x) (x).ptrArray, 0, (x).s2

// The storage layout of a suffix letter; single operands of an _L function
// (m, v) are stored as standard.
template <class T> typename TestArray<T>::Layout layoutOf(char letter, bool array = true)
{
    if (letter == 'P')
        return TestArray<T>::PerElement;
    if (letter == 'L' && array)
        return TestArray<T>::PerMatrix;
    return TestArray<T>::Standard;
}

// Values as the harness builds them: uniform in [-1000, 1000).
template <class T> void fillHarness(TestArray<T>& a, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1000, 1000);
    for (int k = 0; k < a.count; ++k)
        for (int r = 0; r < a.height; ++r)
            for (int c = 0; c < a.width; ++c)
                a.set(k, r, c, T(d(g)));
}

template <class T> void fillValue(TestArray<T>& a, T value)
{
    for (int k = 0; k < a.count; ++k)
        for (int r = 0; r < a.height; ++r)
            for (int c = 0; c < a.width; ++c)
                a.set(k, r, c, value);
}

// A value no function of the tests writes.
template <class T> constexpr T kSentinel = T(-12345.5);

// Scalar results and packed destinations: consecutive elements at a
// misaligned address.
template <class T> struct Packed {
    std::vector<unsigned char> storage;
    T* data;
    Packed(size_t elements, int shift) : storage(elements * sizeof(T) + 8)
    {
        data = reinterpret_cast<T*>(storage.data() + shift);
        for (size_t i = 0; i < elements; ++i)
            set(i, kSentinel<T>);
    }
    T get(size_t i) const
    {
        T v;
        std::memcpy(&v, reinterpret_cast<const unsigned char*>(data) + i * sizeof(T), sizeof v);
        return v;
    }
    void set(size_t i, T v)
    {
        std::memcpy(reinterpret_cast<unsigned char*>(data) + i * sizeof(T), &v, sizeof v);
    }
};
