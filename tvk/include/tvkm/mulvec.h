/* tvkm/mulvec.h - matrix-vector and by-constant products.

   Matrix x vector: y[k] = op(A[k]) x[k]; A is stored width x height, read
   transposed by the "t" forms; x has srcLen elements (width, or height
   when transposed) and the result has height (or width) elements, written
   at the start of the destination.

   By constant: D[k] = c[k] op(A[k]) or d[k] = c[k] x[k].  The matrix forms
   give the result's width and height after the destination; a "t" matrix
   is stored with the two sides exchanged. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_MULV(descr, matrix kind, vector kind, dst kind, layout). */
#define TVKM_MULV_SIG(T, sfx, descr, a, b, d, lay)                                                      \
    TvkStatus TVKM_NAME(Mul, descr, sfx, lay)(TVKM_IN(a, TVKM_SRC_LAYOUT(lay), T, src1), int src1Width, \
        int src1Height, TVKM_IN(b, TVKM_SRC_LAYOUT(lay), T, src2), int src2Len,                         \
        TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst) TVKM_COUNT_PARM(d))
/* Row: TVKM_MULCM(descr, matrix kind, constant kind, dst kind, layout). */
#define TVKM_MULCM_SIG(T, sfx, descr, a, b, d, lay)                                                   \
    TvkStatus TVKM_NAME(Mul, descr, sfx, lay)(TVKM_IN(a, TVKM_SRC_LAYOUT(lay), T, src),               \
        TVKM_IN(b, TVKM_SRC_LAYOUT(lay), T, c), TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst), int width, \
        int height TVKM_COUNT_PARM(d))
/* Row: TVKM_MULCV(descr, vector kind, constant kind, dst kind, layout). */
#define TVKM_MULCV_SIG(T, sfx, descr, a, b, d, lay)                                        \
    TvkStatus TVKM_NAME(Mul, descr, sfx, lay)(TVKM_IN(a, TVKM_SRC_LAYOUT(lay), T, src),    \
        TVKM_IN(b, TVKM_SRC_LAYOUT(lay), T, c), TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst), \
        int len TVKM_COUNT_PARM(d))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_MULV(T, sfx, descr, a, b, d, lay) TVK_API TVKM_MULV_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_DECLARE_MULCM(T, sfx, descr, a, b, d, lay) TVK_API TVKM_MULCM_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_DECLARE_MULCV(T, sfx, descr, a, b, d, lay) TVK_API TVKM_MULCV_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_MULV(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_MULV, descr, a, b, d, lay)
#define TVKM_MULCM(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_MULCM, descr, a, b, d, lay)
#define TVKM_MULCV(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_MULCV, descr, a, b, d, lay)
#include "tvkm/mulvec.def"
#undef TVKM_MULV
#undef TVKM_MULCM
#undef TVKM_MULCV
#undef TVKM_DECLARE_MULV
#undef TVKM_DECLARE_MULCM
#undef TVKM_DECLARE_MULCV
#ifdef __cplusplus
}
#endif
