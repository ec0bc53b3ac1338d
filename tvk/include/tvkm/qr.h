/* tvkm/qr.h - QR decomposition (Householder) and back-substitution.

   The decomposition of A writes R (upper triangular, zeros below) into the
   destination and Q, n x n column by column, into the work buffer, matrix
   k's at buffer + k n n: A = Q R.  The back-substitution solves
   R x = Q^T b from both.  A single matrix of an array form serves every
   right-hand side.  Square orders 1 to 32: width and height must agree. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_QR_DECOMP(matrix kind, layout). */
#define TVKM_QR_DECOMP_SIG(T, sfx, a, lay)                                          \
    TvkStatus TVKM_NAME(QRDecomp, a, sfx, lay)(TVKM_IN(a, lay, T, src), T * buffer, \
        TVKM_OUT(a, lay, T, dst), int width, int height TVKM_COUNT_PARM(a))
/* Row: TVKM_QR_BACK(descr, matrix kind, vector kind, layout). */
#define TVKM_QR_BACK_SIG(T, sfx, descr, a, b, lay)                                               \
    TvkStatus TVKM_NAME(QRBackSubst, descr, sfx, lay)(TVKM_IN(a, lay, T, src1), const T* buffer, \
        TVKM_IN(b, lay, T, src2), TVKM_OUT(b, lay, T, dst), int width, int height TVKM_COUNT_PARM(b))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_QR_DECOMP(T, sfx, a, lay) TVK_API TVKM_QR_DECOMP_SIG(T, sfx, a, lay);
#define TVKM_DECLARE_QR_BACK(T, sfx, descr, a, b, lay) TVK_API TVKM_QR_BACK_SIG(T, sfx, descr, a, b, lay);
#define TVKM_QR_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DECLARE_QR_DECOMP, a, lay)
#define TVKM_QR_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DECLARE_QR_BACK, descr, a, b, lay)
#include "tvkm/qr.def"
#undef TVKM_QR_DECOMP
#undef TVKM_QR_BACK
#undef TVKM_DECLARE_QR_DECOMP
#undef TVKM_DECLARE_QR_BACK
#ifdef __cplusplus
}
#endif
