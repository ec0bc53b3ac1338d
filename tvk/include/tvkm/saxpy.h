/* tvkm/saxpy.h - Saxpy d[k] = scale x[k] + y[k] and linear combination
   d[k] = a x[k] + b y[k], over vectors of len elements.  A single x or y
   serves every k.  The scales come last. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* The operand groups of both families: x, y, the destination, the length,
   the count with an array. */
#define TVKM_XY_PARMS(T, a, b, d, lay)                                                    \
    TVKM_IN(a, TVKM_SRC_LAYOUT(lay), T, src1), TVKM_IN(b, TVKM_SRC_LAYOUT(lay), T, src2), \
        TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst), int len TVKM_COUNT_PARM(d)

/* Rows: TVKM_SAXPY / TVKM_LCOMB(descr, x kind, y kind, dst kind, layout). */
#define TVKM_SAXPY_SIG(T, sfx, descr, a, b, d, lay) \
    TvkStatus TVKM_NAME(Saxpy, descr, sfx, lay)(TVKM_XY_PARMS(T, a, b, d, lay), T scale)
#define TVKM_LCOMB_SIG(T, sfx, descr, a, b, d, lay) \
    TvkStatus TVKM_NAME(LComb, descr, sfx, lay)(TVKM_XY_PARMS(T, a, b, d, lay), T scaleA, T scaleB)

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_SAXPY(T, sfx, descr, a, b, d, lay) TVK_API TVKM_SAXPY_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_DECLARE_LCOMB(T, sfx, descr, a, b, d, lay) TVK_API TVKM_LCOMB_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_SAXPY(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_SAXPY, descr, a, b, d, lay)
#define TVKM_LCOMB(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_LCOMB, descr, a, b, d, lay)
#include "tvkm/saxpy.def"
#undef TVKM_SAXPY
#undef TVKM_LCOMB
#undef TVKM_DECLARE_SAXPY
#undef TVKM_DECLARE_LCOMB
#ifdef __cplusplus
}
#endif
