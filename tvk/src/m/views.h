// The operand views of one operand group, the source-side twin of
// tvkm/operands.h: TVKM_VIEW(kind, L, T, name, width) turns the parameters
// that TVKM_IN/TVKM_OUT declared for `name` into a view whose at(k, r, c)
// addresses element (row r, column c) of matrix k in logical order.
//
// width is the stored width of the operand's matrices (the P layout keeps a
// pointer per element position, row * width + column); the other layouts
// ignore it.  Transposed kinds (t, ta) read their storage transposed, so
// kernels never see the difference.  Single operands have no stride 0 and
// give the same matrix for every k.
#pragma once

#include "operand.h"
#include "tvkm/operands.h"

#define TVKM_V_m_S(T, n, w) ::tvkm::strided<T>(n, 0, n##Stride1, n##Stride2)
#define TVKM_V_m_P(T, n, w) ::tvkm::perElement<T>(n##Ptrs, n##Shift, w, 0)
#define TVKM_V_m_L TVKM_V_m_S
#define TVKM_V_t_S(T, n, w) ::tvkm::transposed(TVKM_V_m_S(T, n, w))
#define TVKM_V_t_P(T, n, w) ::tvkm::transposed(TVKM_V_m_P(T, n, w))
#define TVKM_V_t_L TVKM_V_t_S
#define TVKM_V_ma_S(T, n, w) ::tvkm::strided<T>(n, n##Stride0, n##Stride1, n##Stride2)
#define TVKM_V_ma_P(T, n, w) ::tvkm::perElement<T>(n##Ptrs, n##Shift, w, n##Stride0)
#define TVKM_V_ma_L(T, n, w) ::tvkm::perMatrix<T>(n##Ptrs, n##Shift, n##Stride1, n##Stride2)
#define TVKM_V_ta_S(T, n, w) ::tvkm::transposed(TVKM_V_ma_S(T, n, w))
#define TVKM_V_ta_P(T, n, w) ::tvkm::transposed(TVKM_V_ma_P(T, n, w))
#define TVKM_V_ta_L(T, n, w) ::tvkm::transposed(TVKM_V_ma_L(T, n, w))
#define TVKM_V_v_S(T, n, w) ::tvkm::strided<T>(n, 0, 0, n##Stride2)
#define TVKM_V_v_P(T, n, w) ::tvkm::perElement<T>(n##Ptrs, n##Shift, w, 0)
#define TVKM_V_v_L TVKM_V_v_S
#define TVKM_V_va_S(T, n, w) ::tvkm::strided<T>(n, n##Stride0, 0, n##Stride2)
#define TVKM_V_va_P(T, n, w) ::tvkm::perElement<T>(n##Ptrs, n##Shift, w, n##Stride0)
#define TVKM_V_va_L(T, n, w) ::tvkm::perMatrix<T>(n##Ptrs, n##Shift, 0, n##Stride2)
#define TVKM_V_c_S(T, n, w) ::tvkm::constant<T>(n##Value)
#define TVKM_V_c_P TVKM_V_c_S
#define TVKM_V_c_L TVKM_V_c_S
#define TVKM_V_ca_S(T, n, w) ::tvkm::strided<T>(n, n##Stride0, 0, 0)
#define TVKM_V_ca_P TVKM_V_ca_S
#define TVKM_V_ca_L(T, n, w) ::tvkm::perMatrix<T>(n##Ptrs, n##Shift, 0, 0)
#define TVKM_V_r_S(T, n, w) ::tvkm::strided<T>(n, sizeof(T), 0, 0)
#define TVKM_V_r_P TVKM_V_r_S
#define TVKM_V_r_L TVKM_V_r_S
#define TVKM_V_f_S(T, n, w) ::tvkm::strided<T>(n, 0, (w) * sizeof(T), sizeof(T))
#define TVKM_V_fa_S(T, n, w) ::tvkm::strided<T>(n, n##Stride0, 0, sizeof(T))

#define TVKM_VIEW(kind, L, T, n, w) TVKM_CAT(TVKM_V_##kind##_, L)(T, n, w)

// Whether a kind is read transposed, and the count of a call: the count
// parameter where the destination kind is an array, else 1.
#define TVKM_TR_m false
#define TVKM_TR_t true
#define TVKM_TR_ma false
#define TVKM_TR_ta true
#define TVKM_TR_v false
#define TVKM_TR_va false
#define TVKM_TRANSPOSED(kind) TVKM_TR_##kind
#define TVKM_CNT_m 1
#define TVKM_CNT_t 1
#define TVKM_CNT_v 1
#define TVKM_CNT_c 1
#define TVKM_CNT_f 1
#define TVKM_CNT_ma count
#define TVKM_CNT_ta count
#define TVKM_CNT_va count
#define TVKM_CNT_ca count
#define TVKM_CNT_fa count
#define TVKM_COUNT_ARG(kind) TVKM_CNT_##kind

// ---- logical shapes -------------------------------------------------------
// The rows and columns a kernel sees of a stored width x height operand,
// after the transposition its kind asks for.
namespace tvkm {
struct Shape {
    int rows, cols;
};
inline Shape opShape(int width, int height, bool transposed)
{
    return transposed ? Shape{width, height} : Shape{height, width};
}
inline bool isEmpty(Shape s)
{
    return s.rows <= 0 || s.cols <= 0;
}
}  // namespace tvkm
