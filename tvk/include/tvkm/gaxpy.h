/* tvkm/gaxpy.h - Gaxpy: d[k] = A x[k] + y[k].

   A is one matrix stored width x height; x has src2Len elements, which
   must be the width, y and d have src3Len, which must be the height.  A
   single y serves every k. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_GAXPY(descr, matrix kind, x kind, y kind, dst kind, layout). */
#define TVKM_GAXPY_SIG(T, sfx, descr, a, b, c, d, lay)                                                    \
    TvkStatus TVKM_NAME(Gaxpy, descr, sfx, lay)(TVKM_IN(a, TVKM_SRC_LAYOUT(lay), T, src1), int src1Width, \
        int src1Height, TVKM_IN(b, TVKM_SRC_LAYOUT(lay), T, src2), int src2Len,                           \
        TVKM_IN(c, TVKM_SRC_LAYOUT(lay), T, src3), int src3Len,                                           \
        TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst) TVKM_COUNT_PARM(d))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_GAXPY(T, sfx, descr, a, b, c, d, lay) \
    TVK_API TVKM_GAXPY_SIG(T, sfx, descr, a, b, c, d, lay);
#define TVKM_GAXPY(descr, a, b, c, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_GAXPY, descr, a, b, c, d, lay)
#include "tvkm/gaxpy.def"
#undef TVKM_GAXPY
#undef TVKM_DECLARE_GAXPY
#ifdef __cplusplus
}
#endif
