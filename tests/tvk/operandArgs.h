// The argument runs of one operand group, built from a TestArray: the
// test-side twin of tvkm/operands.h, so that tables stamped from a family's
// row table (tvkm/<family>.def) call every function with its operands.
//
//     TA_ARGS(kind, layout, x)   the group of TestArray x
//     TA_LAYOUT(kind, layout)    the TestArray layout that group reads
//     TA_IS_ARRAY(kind)          whether the group is an array
//     TA_COUNT(kind, n)          ", n" after the groups of an array result
//     TA_STAMP(T, list, ROW, row...)  a row of a table, for element type T
//
// Besides, the pieces the family tests share: harness-like data, a
// sentinel fill, packed scalar results and tables of refused calls.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <type_traits>
#include <vector>

#include "fpFlags.h"
#include "operandFixture.h"
#include "tvkcore.h"
#include "tvkm/operands.h"

#define TA_CAT_(a, b) a##b
#define TA_CAT(a, b) TA_CAT_(a, b)

#define TA_m_S(x) (x).p(), (x).s1, (x).s2
#define TA_m_P(x) (x).ptrArray, 0
#define TA_m_L TA_m_S
#define TA_t_S TA_m_S
#define TA_t_P TA_m_P
#define TA_t_L TA_m_L
#define TA_ma_S(x) (x).p(), (x).s0, (x).s1, (x).s2
#define TA_ma_P(x) (x).ptrArray, 0, (x).s0
#define TA_ma_L(x) (x).ptrArray, 0, (x).s1, (x).s2
#define TA_ta_S TA_ma_S
#define TA_ta_P TA_ma_P
#define TA_ta_L TA_ma_L
#define TA_v_S(x) (x).p(), (x).s2
#define TA_v_P(x) (x).ptrArray, 0
#define TA_v_L TA_v_S
#define TA_va_S(x) (x).p(), (x).s0, (x).s2
#define TA_va_P(x) (x).ptrArray, 0, (x).s0
#define TA_va_L(x) (x).ptrArray, 0, (x).s2
#define TA_c_S(x) (x).get(0, 0, 0)
#define TA_c_P TA_c_S
#define TA_c_L TA_c_S
#define TA_ca_S(x) (x).p(), (x).s0
#define TA_ca_P TA_ca_S
#define TA_ca_L(x) (x).ptrArray, 0
#define TA_ARGS(kind, L, x) TA_CAT(TA_CAT(TA_, kind), TA_CAT(_, L))(x)

// Single operands of the L forms and constant arrays of the P forms keep
// the standard storage; constants are one standard element.
#define TA_LAY_m_S Standard
#define TA_LAY_m_P PerElement
#define TA_LAY_m_L Standard
#define TA_LAY_t_S Standard
#define TA_LAY_t_P PerElement
#define TA_LAY_t_L Standard
#define TA_LAY_ma_S Standard
#define TA_LAY_ma_P PerElement
#define TA_LAY_ma_L PerMatrix
#define TA_LAY_ta_S Standard
#define TA_LAY_ta_P PerElement
#define TA_LAY_ta_L PerMatrix
#define TA_LAY_v_S Standard
#define TA_LAY_v_P PerElement
#define TA_LAY_v_L Standard
#define TA_LAY_va_S Standard
#define TA_LAY_va_P PerElement
#define TA_LAY_va_L PerMatrix
#define TA_LAY_c_S Standard
#define TA_LAY_c_P Standard
#define TA_LAY_c_L Standard
#define TA_LAY_ca_S Standard
#define TA_LAY_ca_P Standard
#define TA_LAY_ca_L PerMatrix
// The layout may be a macro of its own (the source or destination layout
// of a copy): it is expanded first.
#define TA_LAYOUT(kind, L) TA_CAT(TA_CAT(TA_LAY_, kind), TA_CAT(_, L))

#define TA_ARR_m false
#define TA_ARR_t false
#define TA_ARR_v false
#define TA_ARR_c false
#define TA_ARR_ma true
#define TA_ARR_ta true
#define TA_ARR_va true
#define TA_ARR_ca true
#define TA_IS_ARRAY(kind) TA_ARR_##kind

#define TA_TR_m false
#define TA_TR_t true
#define TA_TR_ma false
#define TA_TR_ta true
#define TA_TR_v false
#define TA_TR_va false
#define TA_IS_TRANSPOSED(kind) TA_TR_##kind

#define TA_COUNT_m(n)
#define TA_COUNT_t(n)
#define TA_COUNT_v(n)
#define TA_COUNT_ma(n) , n
#define TA_COUNT_ta(n) , n
#define TA_COUNT_va(n) , n
#define TA_COUNT(kind, n) TA_COUNT_##kind(n)

#define TA_SFX_S ""
#define TA_SFX_P "_P"
#define TA_SFX_L "_L"

// In a function template of element type T, for one row of a library table:
// ROW(T, type suffix, row...), an element of a list (with its comma), is
// appended to list.  The row is stamped for every element type the library
// has, as the library stamps it; the other types' rows are discarded.
#define TA_APPEND_IF_(T2, sfx, T, list, ROW, ...) \
    if constexpr (std::is_same_v<T, T2>)          \
        list.insert(list.end(), {ROW(T2, sfx, __VA_ARGS__)});
#define TA_STAMP(T, list, ROW, ...) TVKM_FOR_TYPES(TA_APPEND_IF_, T, list, ROW, __VA_ARGS__)

// Values like the harness's own data: uniform in [-1000, 1000).
template <class T> void fillHarnessLike(TestArray<T>& x, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1000, 1000);
    for (int k = 0; k < x.count; ++k)
        for (int r = 0; r < x.height; ++r)
            for (int c = 0; c < x.width; ++c)
                x.set(k, r, c, T(d(g)));
}

template <class T> void fillAll(TestArray<T>& x, double value)
{
    for (int k = 0; k < x.count; ++k)
        for (int r = 0; r < x.height; ++r)
            for (int c = 0; c < x.width; ++c)
                x.set(k, r, c, T(value));
}

template <class T> bool allEqual(const TestArray<T>& x, double value)
{
    for (int k = 0; k < x.count; ++k)
        for (int r = 0; r < x.height; ++r)
            for (int c = 0; c < x.width; ++c)
                if (x.get(k, r, c) != T(value))
                    return false;
    return true;
}

// A value no function of the tests writes.
template <class T> constexpr T kSentinel = T(-12345.5);

// Scalar results and packed destinations: consecutive elements at a
// misaligned address, filled with the sentinel.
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

// A call that must be refused with the status want, and what is wrong in it.
struct RefusedCall {
    const char* what;
    TvkStatus want;
    std::function<TvkStatus()> call;
};

inline void expectRefused(std::initializer_list<RefusedCall> calls)
{
    for (const RefusedCall& c : calls)
        EXPECT_EQ(c.call(), c.want) << c.what;
}
