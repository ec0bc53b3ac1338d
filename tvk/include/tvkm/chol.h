/* tvkm/chol.h - Cholesky decomposition and back-substitution.

   The decomposition of a symmetric positive definite matrix A writes the
   lower-triangular factor L (A = L L^T) with zeros above the diagonal; the
   back-substitution solves L L^T x = b for each right-hand side b with the
   factor a decomposition wrote.  A single matrix of an array form serves
   every right-hand side.  Orders 1 to 32. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_CHOL_DECOMP(matrix kind, layout). */
#define TVKM_CHOL_DECOMP_SIG(T, sfx, a, lay)          \
    TvkStatus TVKM_NAME(CholeskyDecomp, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), TVKM_OUT(a, lay, T, dst), int widthHeight TVKM_COUNT_PARM(a))
/* Row: TVKM_CHOL_BACK(descr, matrix kind, vector kind, layout). */
#define TVKM_CHOL_BACK_SIG(T, sfx, descr, a, b, lay)                                  \
    TvkStatus TVKM_NAME(CholeskyBackSubst, descr, sfx, lay)(TVKM_IN(a, lay, T, src1), \
        TVKM_IN(b, lay, T, src2), TVKM_OUT(b, lay, T, dst), int widthHeight TVKM_COUNT_PARM(b))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_CHOL_DECOMP(T, sfx, a, lay) TVK_API TVKM_CHOL_DECOMP_SIG(T, sfx, a, lay);
#define TVKM_DECLARE_CHOL_BACK(T, sfx, descr, a, b, lay) TVK_API TVKM_CHOL_BACK_SIG(T, sfx, descr, a, b, lay);
#define TVKM_CHOL_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DECLARE_CHOL_DECOMP, a, lay)
#define TVKM_CHOL_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DECLARE_CHOL_BACK, descr, a, b, lay)
#include "tvkm/chol.def"
#undef TVKM_CHOL_DECOMP
#undef TVKM_CHOL_BACK
#undef TVKM_DECLARE_CHOL_DECOMP
#undef TVKM_DECLARE_CHOL_BACK
#ifdef __cplusplus
}
#endif
