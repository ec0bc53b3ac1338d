/* tvkm/norm.h - Frobenius norms of matrices, L2 norms of vectors and dot
   products of vectors.

   Each writes one result per matrix, vector or pair of vectors, the results
   of an array form one after the other at the destination pointer.  A
   single second operand of a dot product (vav) serves every vector of the
   first. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_FROB_NORM(kind, layout). */
#define TVKM_FROB_NORM_SIG(T, sfx, kind, lay)      \
    TvkStatus TVKM_NAME(FrobNorm, kind, sfx, lay)( \
        TVKM_IN(kind, lay, T, src), int width, int height, TVKM_OUT(r, lay, T, dst) TVKM_COUNT_PARM(kind))

/* Row: TVKM_L2_NORM(kind, layout). */
#define TVKM_L2_NORM_SIG(T, sfx, kind, lay)      \
    TvkStatus TVKM_NAME(L2Norm, kind, sfx, lay)( \
        TVKM_IN(kind, lay, T, src), TVKM_OUT(r, lay, T, dst), int length TVKM_COUNT_PARM(kind))

/* Row: TVKM_DOT_PRODUCT(descr, first kind, second kind, layout); the first
   operand decides whether there is a count. */
#define TVKM_DOT_PRODUCT_SIG(T, sfx, descr, a, b, lay)                                                   \
    TvkStatus TVKM_NAME(DotProduct, descr, sfx, lay)(TVKM_IN(a, lay, T, src1), TVKM_IN(b, lay, T, src2), \
        TVKM_OUT(r, lay, T, dst), int length TVKM_COUNT_PARM(a))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_FROB_NORM(T, sfx, kind, lay) TVK_API TVKM_FROB_NORM_SIG(T, sfx, kind, lay);
#define TVKM_DECLARE_L2_NORM(T, sfx, kind, lay) TVK_API TVKM_L2_NORM_SIG(T, sfx, kind, lay);
#define TVKM_DECLARE_DOT_PRODUCT(T, sfx, descr, a, b, lay) \
    TVK_API TVKM_DOT_PRODUCT_SIG(T, sfx, descr, a, b, lay);
#define TVKM_FROB_NORM(kind, lay) TVKM_FOR_TYPES(TVKM_DECLARE_FROB_NORM, kind, lay)
#define TVKM_L2_NORM(kind, lay) TVKM_FOR_TYPES(TVKM_DECLARE_L2_NORM, kind, lay)
#define TVKM_DOT_PRODUCT(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DECLARE_DOT_PRODUCT, descr, a, b, lay)
#include "tvkm/norm.def"
#undef TVKM_FROB_NORM
#undef TVKM_L2_NORM
#undef TVKM_DOT_PRODUCT
#undef TVKM_DECLARE_FROB_NORM
#undef TVKM_DECLARE_L2_NORM
#undef TVKM_DECLARE_DOT_PRODUCT
#ifdef __cplusplus
}
#endif
