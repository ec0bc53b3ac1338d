// Operand groups: the run of arguments by which one operand reaches a
// library function, read from the matrix globals at every call.
//
//     ZQ_GROUP(kind, layout, object, type)
//
// kind    a descriptor object text of the function name (m, t, ma, ta, v,
//         va, c, ca, m2..m4, v2..v4, m2a..v4a) or r for scalar results;
// layout  S (standard), P or L, the group's own layout;
// object  src, src1, src2, src3 or dst: gm_pSrc ... gm_pDst and their
//         stride globals gm_srcStride0 ... gm_dstStride2;
// type    32f or 64f: picks the typed fields of the object.
//
//     kind     S                      P                      L
//     m, t     p, s1, s2              pa, 0                  p, s1, s2
//     ma, ta   p, s0, s1, s2          pa, 0, s0              pa, 0, s1, s2
//     v        p, s2                  pa, 0                  p, s2
//     va       p, s0, s2              pa, 0, s0              pa, 0, s2
//     c        value                  value                  value
//     ca       p, s0                  p, s0                  pa, 0
//     r        p                      p                      p
//     mN, vN   p                      -                      -
//     vNa      p, s0                  -                      -
//
// Everything here expands to plain loads of globals: nothing between two
// counter readings but the argument loads and the call.
#pragma once

#include <cstring>

#include "data/zqmGlobals.h"

#define ZQ_CAT_(a, b) a##b
#define ZQ_CAT(a, b) ZQ_CAT_(a, b)

#define ZQ_OBJ_src gm_pSrc
#define ZQ_OBJ_src1 gm_pSrc1
#define ZQ_OBJ_src2 gm_pSrc2
#define ZQ_OBJ_src3 gm_pSrc3
#define ZQ_OBJ_dst gm_pDst

// The pieces of a group.
#define ZQ_DATA(o, T) ZQ_OBJ_##o.m_pData##T
#define ZQ_PTRS(o, T) ZQ_OBJ_##o.m_ptrArray##T
#define ZQ_S0(o) gm_##o##Stride0
#define ZQ_S1(o) gm_##o##Stride1
#define ZQ_S2(o) gm_##o##Stride2
// A constant operand: the first element of its object, passed by value.
// The data may sit at any byte address, so it is copied, not dereferenced.
#define ZQ_VALUE(o, T) zqFirstElement(ZQ_OBJ_##o.m_p##T)

template <class T> [[gnu::always_inline]] inline T zqFirstElement(const T* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

#define ZQ_G_m_S(o, T) ZQ_DATA(o, T), ZQ_S1(o), ZQ_S2(o)
#define ZQ_G_m_P(o, T) ZQ_PTRS(o, T), 0
#define ZQ_G_m_L ZQ_G_m_S
#define ZQ_G_t_S ZQ_G_m_S
#define ZQ_G_t_P ZQ_G_m_P
#define ZQ_G_t_L ZQ_G_m_L
#define ZQ_G_ma_S(o, T) ZQ_DATA(o, T), ZQ_S0(o), ZQ_S1(o), ZQ_S2(o)
#define ZQ_G_ma_P(o, T) ZQ_PTRS(o, T), 0, ZQ_S0(o)
#define ZQ_G_ma_L(o, T) ZQ_PTRS(o, T), 0, ZQ_S1(o), ZQ_S2(o)
#define ZQ_G_ta_S ZQ_G_ma_S
#define ZQ_G_ta_P ZQ_G_ma_P
#define ZQ_G_ta_L ZQ_G_ma_L
#define ZQ_G_v_S(o, T) ZQ_DATA(o, T), ZQ_S2(o)
#define ZQ_G_v_P(o, T) ZQ_PTRS(o, T), 0
#define ZQ_G_v_L ZQ_G_v_S
#define ZQ_G_va_S(o, T) ZQ_DATA(o, T), ZQ_S0(o), ZQ_S2(o)
#define ZQ_G_va_P(o, T) ZQ_PTRS(o, T), 0, ZQ_S0(o)
#define ZQ_G_va_L(o, T) ZQ_PTRS(o, T), 0, ZQ_S2(o)
#define ZQ_G_c_S(o, T) ZQ_VALUE(o, T)
#define ZQ_G_c_P ZQ_G_c_S
#define ZQ_G_c_L ZQ_G_c_S
#define ZQ_G_ca_S(o, T) ZQ_DATA(o, T), ZQ_S0(o)
#define ZQ_G_ca_P ZQ_G_ca_S
#define ZQ_G_ca_L(o, T) ZQ_PTRS(o, T), 0
#define ZQ_G_r_S(o, T) ZQ_DATA(o, T)
#define ZQ_G_r_P ZQ_G_r_S
#define ZQ_G_r_L ZQ_G_r_S
// Fixed-size operands of the 3D functions: packed, the data pointer alone;
// arrays of them add stride 0.
#define ZQ_G_fixed_S(o, T) ZQ_DATA(o, T)
#define ZQ_G_fixedArray_S(o, T) ZQ_DATA(o, T), ZQ_S0(o)
#define ZQ_G_m2_S ZQ_G_fixed_S
#define ZQ_G_m3_S ZQ_G_fixed_S
#define ZQ_G_m4_S ZQ_G_fixed_S
#define ZQ_G_m2x2_S ZQ_G_fixed_S
#define ZQ_G_m3x3_S ZQ_G_fixed_S
#define ZQ_G_m4x4_S ZQ_G_fixed_S
#define ZQ_G_v2_S ZQ_G_fixed_S
#define ZQ_G_v3_S ZQ_G_fixed_S
#define ZQ_G_v4_S ZQ_G_fixed_S
#define ZQ_G_m2a_S ZQ_G_fixedArray_S
#define ZQ_G_m3a_S ZQ_G_fixedArray_S
#define ZQ_G_m4a_S ZQ_G_fixedArray_S
#define ZQ_G_v2a_S ZQ_G_fixedArray_S
#define ZQ_G_v3a_S ZQ_G_fixedArray_S
#define ZQ_G_v4a_S ZQ_G_fixedArray_S

#define ZQ_GROUP(kind, L, o, T) ZQ_CAT(ZQ_CAT(ZQ_G_, kind), ZQ_CAT(_, L))(o, T)

// ---- what the name says of its kinds --------------------------------------
// An empty slot (a descriptor with fewer than three objects) is neutral:
// no array, a vector object.
#define ZQ_ARRAY_ 0
#define ZQ_ARRAY_c 0
#define ZQ_ARRAY_m 0
#define ZQ_ARRAY_t 0
#define ZQ_ARRAY_v 0
#define ZQ_ARRAY_m2 0
#define ZQ_ARRAY_m2x2 0
#define ZQ_ARRAY_m3 0
#define ZQ_ARRAY_m3x3 0
#define ZQ_ARRAY_m4 0
#define ZQ_ARRAY_m4x4 0
#define ZQ_ARRAY_v2 0
#define ZQ_ARRAY_v3 0
#define ZQ_ARRAY_v4 0
#define ZQ_ARRAY_ca 1
#define ZQ_ARRAY_ma 1
#define ZQ_ARRAY_ta 1
#define ZQ_ARRAY_va 1
#define ZQ_ARRAY_m2a 1
#define ZQ_ARRAY_m3a 1
#define ZQ_ARRAY_m4a 1
#define ZQ_ARRAY_v2a 1
#define ZQ_ARRAY_v3a 1
#define ZQ_ARRAY_v4a 1
#define ZQ_VECTOR_ 1
#define ZQ_VECTOR_c 1
#define ZQ_VECTOR_m 0
#define ZQ_VECTOR_t 0
#define ZQ_VECTOR_v 1
#define ZQ_VECTOR_m2 0
#define ZQ_VECTOR_m2x2 0
#define ZQ_VECTOR_m3 0
#define ZQ_VECTOR_m3x3 0
#define ZQ_VECTOR_m4 0
#define ZQ_VECTOR_m4x4 0
#define ZQ_VECTOR_v2 1
#define ZQ_VECTOR_v3 1
#define ZQ_VECTOR_v4 1
#define ZQ_VECTOR_ca 1
#define ZQ_VECTOR_ma 0
#define ZQ_VECTOR_ta 0
#define ZQ_VECTOR_va 1
#define ZQ_VECTOR_m2a 0
#define ZQ_VECTOR_m3a 0
#define ZQ_VECTOR_m4a 0
#define ZQ_VECTOR_v2a 1
#define ZQ_VECTOR_v3a 1
#define ZQ_VECTOR_v4a 1

#define ZQ_OR_00 0
#define ZQ_OR_01 1
#define ZQ_OR_10 1
#define ZQ_OR_11 1
#define ZQ_AND_00 0
#define ZQ_AND_01 0
#define ZQ_AND_10 0
#define ZQ_AND_11 1
#define ZQ_OR(x, y) ZQ_CAT(ZQ_OR_, ZQ_CAT(x, y))
#define ZQ_AND(x, y) ZQ_CAT(ZQ_AND_, ZQ_CAT(x, y))
#define ZQ_IF_0(...)
#define ZQ_IF_1(...) __VA_ARGS__
#define ZQ_IF(c) ZQ_CAT(ZQ_IF_, c)
// ZQ_IF_ELSE(c, (yes...), (no...)): the branches are parenthesised so that
// they may hold commas.
#define ZQ_EXPAND(...) __VA_ARGS__
#define ZQ_IF_ELSE_0(yes, no) ZQ_EXPAND no
#define ZQ_IF_ELSE_1(yes, no) ZQ_EXPAND yes
#define ZQ_IF_ELSE(c, yes, no) ZQ_CAT(ZQ_IF_ELSE_, c)(yes, no)

// 1 when some object of the descriptor is an array / every object is a
// vector (constants count as vectors).
#define ZQ_IS_ARRAY(k) ZQ_ARRAY_##k
#define ZQ_IS_VECTOR(k) ZQ_VECTOR_##k
#define ZQ_ANY_ARRAY(a, b, c) ZQ_OR(ZQ_IS_ARRAY(a), ZQ_OR(ZQ_IS_ARRAY(b), ZQ_IS_ARRAY(c)))
#define ZQ_ALL_VECTOR(a, b, c) ZQ_AND(ZQ_IS_VECTOR(a), ZQ_AND(ZQ_IS_VECTOR(b), ZQ_IS_VECTOR(c)))

// ", gm_count" exactly when the descriptor has an array.
#define ZQ_COUNT(a, b, c) ZQ_IF(ZQ_ANY_ARRAY(a, b, c))(, gm_count)
// The sizes of a call: gm_length when every operand is a vector or a
// constant, else gm_width, gm_height.
#define ZQ_SIZES(a, b, c) ZQ_IF_ELSE(ZQ_ALL_VECTOR(a, b, c), (gm_length), (gm_width, gm_height))
// The result kind of an element-wise operation: an array when an operand is
// one, a vector when every operand is a vector.
#define ZQ_RESULT_KIND(a, b, c)                                                        \
    ZQ_IF_ELSE(ZQ_ALL_VECTOR(a, b, c), (ZQ_IF_ELSE(ZQ_ANY_ARRAY(a, b, c), (va), (v))), \
        (ZQ_IF_ELSE(ZQ_ANY_ARRAY(a, b, c), (ma), (m))))

// ---- layout tokens of a row ----------------------------------------------
// S (no suffix), P, L, and the two-letter forms: sources, then destination.
#define ZQ_SFX_S
#define ZQ_SFX_P _P
#define ZQ_SFX_L _L
#define ZQ_SFX_SS _SS
#define ZQ_SFX_SP _SP
#define ZQ_SFX_SL _SL
#define ZQ_SFX_LS _LS
#define ZQ_SFX_PS _PS
#define ZQ_SFX_LP _LP
#define ZQ_SFX_LL _LL
#define ZQ_SFX_PP _PP
#define ZQ_SFX_PL _PL
#define ZQ_SRCL_S S
#define ZQ_SRCL_P P
#define ZQ_SRCL_L L
#define ZQ_DSTL_S S
#define ZQ_DSTL_P P
#define ZQ_DSTL_L L
#define ZQ_SRCL_SS S
#define ZQ_SRCL_SP S
#define ZQ_SRCL_SL S
#define ZQ_SRCL_LS L
#define ZQ_SRCL_PS P
#define ZQ_SRCL_LP L
#define ZQ_SRCL_LL L
#define ZQ_SRCL_PP P
#define ZQ_SRCL_PL P
#define ZQ_DSTL_SS S
#define ZQ_DSTL_SP P
#define ZQ_DSTL_SL L
#define ZQ_DSTL_LS S
#define ZQ_DSTL_PS S
#define ZQ_DSTL_LP P
#define ZQ_DSTL_LL L
#define ZQ_DSTL_PP P
#define ZQ_DSTL_PL L
#define ZQ_SRC_LAYOUT(lay) ZQ_SRCL_##lay
#define ZQ_DST_LAYOUT(lay) ZQ_DSTL_##lay

// The library name of a row: tvkm<base>_<a><b><c>_<type><suffix>.
#define ZQ_FN(base, a, b, c, T, lay) ZQ_CAT(tvkm##base##_##a##b##c##_##T, ZQ_SFX_##lay)

// ---- work buffers and texts (decomposition, inversion, eigen suites) ------
// The typed data pointer of the matrix-test base's work buffer gm_pBuffer.
#define ZQ_BUFFER(T) gm_pBuffer.m_p##T
// A macro argument as a C string, after its expansion.
#define ZQ_STR_(x) #x
#define ZQ_STR(x) ZQ_STR_(x)
