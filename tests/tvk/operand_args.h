// The argument runs of one operand group, built from a TestArray: the
// test-side twin of tvkm/operands.h, so that tables stamped from a family's
// row table (tvkm/<family>.def) call every function with its operands.
//
//     TA_ARGS(kind, layout, x)   the group of TestArray x
//     TA_LAYOUT(kind, layout)    the TestArray layout that group reads
//     TA_IS_ARRAY(kind)          whether the group is an array
#pragma once

#include <cfenv>
#include <random>

#include "fp_flags.h"
#include "operand_fixture.h"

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
#define TA_LAYOUT(kind, L) TA_LAY_##kind##_##L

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
#define TA_IS_TRANSPOSED(kind) TA_TR_##kind

#define TA_SFX_S ""
#define TA_SFX_P "_P"
#define TA_SFX_L "_L"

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
