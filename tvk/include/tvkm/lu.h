/* tvkm/lu.h - LU decomposition with partial pivoting and back-substitution.

   The decomposition of A writes L (unit diagonal, below it) and U (on and
   above the diagonal) into the destination, P A = L U, and the row
   permutation into the pivot vector: n ints per matrix, matrix k's at
   pivot + k n, entry i the row of L U that row i of A became.  The back-substitution solves A x = b from both.  A single
   matrix of an array form serves every right-hand side.  Orders 1 to 32. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_LU_DECOMP(matrix kind, layout). */
#define TVKM_LU_DECOMP_SIG(T, sfx, a, lay)                                              \
    TvkStatus TVKM_NAME(LUDecomp, a, sfx, lay)(TVKM_IN(a, lay, T, src), Tvk32s * pivot, \
        TVKM_OUT(a, lay, T, dst), int widthHeight TVKM_COUNT_PARM(a))
/* Row: TVKM_LU_BACK(descr, matrix kind, vector kind, layout). */
#define TVKM_LU_BACK_SIG(T, sfx, descr, a, b, lay)                                                   \
    TvkStatus TVKM_NAME(LUBackSubst, descr, sfx, lay)(TVKM_IN(a, lay, T, src1), const Tvk32s* pivot, \
        TVKM_IN(b, lay, T, src2), TVKM_OUT(b, lay, T, dst), int widthHeight TVKM_COUNT_PARM(b))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_LU_DECOMP(T, sfx, a, lay) TVK_API TVKM_LU_DECOMP_SIG(T, sfx, a, lay);
#define TVKM_DECLARE_LU_BACK(T, sfx, descr, a, b, lay) TVK_API TVKM_LU_BACK_SIG(T, sfx, descr, a, b, lay);
#define TVKM_LU_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DECLARE_LU_DECOMP, a, lay)
#define TVKM_LU_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DECLARE_LU_BACK, descr, a, b, lay)
#include "tvkm/lu.def"
#undef TVKM_LU_DECOMP
#undef TVKM_LU_BACK
#undef TVKM_DECLARE_LU_DECOMP
#undef TVKM_DECLARE_LU_BACK
#ifdef __cplusplus
}
#endif
