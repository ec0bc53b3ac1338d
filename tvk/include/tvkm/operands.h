/* tvkm/operands.h - the parameters of one operand group, written once.

   A library function takes its operands as groups of parameters whose form
   depends on the operand's kind and on the layout of the function:

     kind   standard (S)              _P                         _L
     m, t   p, stride1, stride2       ptrs, shift                p, stride1, stride2
     ma, ta p, stride0, stride1, s2   ptrs, shift, stride0       ptrs, shift, stride1, stride2
     v      p, stride2                ptrs, shift                p, stride2
     va     p, stride0, stride2       ptrs, shift, stride0       ptrs, shift, stride2
     c      value                     value                      value
     ca     p, stride0                p, stride0                 ptrs, shift
     r      p (one scalar result per matrix or vector, contiguous)
     f      p (one matrix or vector of fixed size, packed)
     fa     p, stride0 (an array of fixed-size vectors)

   TVKM_IN(kind, L, T, name) and TVKM_OUT(kind, L, T, name) give the
   parameter list of a source and of a destination group.  Family headers
   build their prototypes from these, and the row tables (tvkm/<family>.def)
   stamp one prototype per row, element type and layout. */
#pragma once
#define TVKM_CAT_(a, b) a##b
#define TVKM_CAT(a, b) TVKM_CAT_(a, b)

/* Q is the constness of the elements: const for sources, empty for
   destinations. */
#define TVKM_G_m_S(Q, T, n) Q T *n, int n##Stride1, int n##Stride2
#define TVKM_G_m_P(Q, T, n) Q T *const *n##Ptrs, int n##Shift
#define TVKM_G_m_L TVKM_G_m_S
#define TVKM_G_t_S TVKM_G_m_S
#define TVKM_G_t_P TVKM_G_m_P
#define TVKM_G_t_L TVKM_G_m_L
#define TVKM_G_ma_S(Q, T, n) Q T *n, int n##Stride0, int n##Stride1, int n##Stride2
#define TVKM_G_ma_P(Q, T, n) Q T *const *n##Ptrs, int n##Shift, int n##Stride0
#define TVKM_G_ma_L(Q, T, n) Q T *const *n##Ptrs, int n##Shift, int n##Stride1, int n##Stride2
#define TVKM_G_ta_S TVKM_G_ma_S
#define TVKM_G_ta_P TVKM_G_ma_P
#define TVKM_G_ta_L TVKM_G_ma_L
#define TVKM_G_v_S(Q, T, n) Q T *n, int n##Stride2
#define TVKM_G_v_P(Q, T, n) Q T *const *n##Ptrs, int n##Shift
#define TVKM_G_v_L TVKM_G_v_S
#define TVKM_G_va_S(Q, T, n) Q T *n, int n##Stride0, int n##Stride2
#define TVKM_G_va_P(Q, T, n) Q T *const *n##Ptrs, int n##Shift, int n##Stride0
#define TVKM_G_va_L(Q, T, n) Q T *const *n##Ptrs, int n##Shift, int n##Stride2
#define TVKM_G_c_S(Q, T, n) T n##Value
#define TVKM_G_c_P TVKM_G_c_S
#define TVKM_G_c_L TVKM_G_c_S
#define TVKM_G_ca_S(Q, T, n) Q T *n, int n##Stride0
#define TVKM_G_ca_P TVKM_G_ca_S
#define TVKM_G_ca_L(Q, T, n) Q T *const *n##Ptrs, int n##Shift
#define TVKM_G_r_S(Q, T, n) Q T* n
#define TVKM_G_r_P TVKM_G_r_S
#define TVKM_G_r_L TVKM_G_r_S
#define TVKM_G_f_S(Q, T, n) Q T* n
#define TVKM_G_fa_S(Q, T, n) Q T *n, int n##Stride0

#define TVKM_IN(kind, L, T, n) TVKM_CAT(TVKM_G_##kind##_, L)(const, T, n)
#define TVKM_OUT(kind, L, T, n) TVKM_CAT(TVKM_G_##kind##_, L)(, T, n)

/* ", int count" after the groups of a function with an array operand,
   decided by the kind of its destination. */
#define TVKM_COUNT_PARM(kind) TVKM_COUNT_##kind
#define TVKM_COUNT_m
#define TVKM_COUNT_t
#define TVKM_COUNT_v
#define TVKM_COUNT_c
#define TVKM_COUNT_f
#define TVKM_COUNT_ma , int count
#define TVKM_COUNT_ta , int count
#define TVKM_COUNT_va , int count
#define TVKM_COUNT_ca , int count
#define TVKM_COUNT_fa , int count

/* Layout tokens of the row tables: S (no suffix), P, L, and the two-letter
   forms of the copies (source layout, then destination layout). */
#define TVKM_SFX_S
#define TVKM_SFX_P _P
#define TVKM_SFX_L _L
#define TVKM_SFX_SS _SS
#define TVKM_SFX_SP _SP
#define TVKM_SFX_SL _SL
#define TVKM_SFX_LS _LS
#define TVKM_SFX_PS _PS
#define TVKM_SFX_LP _LP
#define TVKM_SFX_LL _LL
#define TVKM_SFX_PP _PP
#define TVKM_SFX_PL _PL
#define TVKM_SRC_S S
#define TVKM_SRC_P P
#define TVKM_SRC_L L
#define TVKM_DST_S S
#define TVKM_DST_P P
#define TVKM_DST_L L
#define TVKM_SRC_SS S
#define TVKM_SRC_SP S
#define TVKM_SRC_SL S
#define TVKM_SRC_LS L
#define TVKM_SRC_PS P
#define TVKM_SRC_LP L
#define TVKM_SRC_LL L
#define TVKM_SRC_PP P
#define TVKM_SRC_PL P
#define TVKM_DST_SS S
#define TVKM_DST_SP P
#define TVKM_DST_SL L
#define TVKM_DST_LS S
#define TVKM_DST_PS S
#define TVKM_DST_LP P
#define TVKM_DST_LL L
#define TVKM_DST_PP P
#define TVKM_DST_PL L
#define TVKM_SRC_LAYOUT(lay) TVKM_SRC_##lay
#define TVKM_DST_LAYOUT(lay) TVKM_DST_##lay

/* The exported name of a row: tvkm<base>_<descr>_<type><suffix>. */
#define TVKM_NAME(base, descr, sfx, lay) TVKM_CAT(tvkm##base##_##descr##_##sfx, TVKM_SFX_##lay)

/* Element types every family is stamped for: X(T, type suffix). */
#define TVKM_FOR_TYPES(X, ...) X(Tvk32f, 32f, __VA_ARGS__) X(Tvk64f, 64f, __VA_ARGS__)
