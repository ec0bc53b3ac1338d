/* tvkm/crossprod.h - cross products of 3-element vectors,
   dst[k] = src1[k] x src2[k].

   There is no length argument: every vector has three elements.  A single
   operand of an array form serves every k; the destination is of the kind
   of the result (one vector, or an array when an operand is one). */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_CROSS_PRODUCT(descr, first kind, second kind, result kind, layout). */
#define TVKM_CROSS_PRODUCT_SIG(T, sfx, descr, a, b, d, lay) \
    TvkStatus TVKM_NAME(CrossProduct, descr, sfx, lay)(     \
        TVKM_IN(a, lay, T, src1), TVKM_IN(b, lay, T, src2), TVKM_OUT(d, lay, T, dst) TVKM_COUNT_PARM(d))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_CROSS_PRODUCT(T, sfx, descr, a, b, d, lay) \
    TVK_API TVKM_CROSS_PRODUCT_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_CROSS_PRODUCT(descr, a, b, d, lay) \
    TVKM_FOR_TYPES(TVKM_DECLARE_CROSS_PRODUCT, descr, a, b, d, lay)
#include "tvkm/crossprod.def"
#undef TVKM_CROSS_PRODUCT
#undef TVKM_DECLARE_CROSS_PRODUCT
#ifdef __cplusplus
}
#endif
