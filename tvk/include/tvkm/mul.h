/* tvkm/mul.h - matrix products dst[k] = op(src1[k]) x op(src2[k]).

   Each source group is followed by the stored width and height of its
   matrices; a "t" operand is read transposed, a single operand of an array
   form serves every k.  The result is written at the start of the
   destination, whose matrices are as wide as the largest side given. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_MUL(descr, src1 kind, src2 kind, dst kind, layout). */
#define TVKM_MUL_SIG(T, sfx, descr, a, b, d, lay)                                                       \
    TvkStatus TVKM_NAME(Mul, descr, sfx, lay)(TVKM_IN(a, TVKM_SRC_LAYOUT(lay), T, src1), int src1Width, \
        int src1Height, TVKM_IN(b, TVKM_SRC_LAYOUT(lay), T, src2), int src2Width, int src2Height,       \
        TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst) TVKM_COUNT_PARM(d))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_MUL(T, sfx, descr, a, b, d, lay) TVK_API TVKM_MUL_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_MUL(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_MUL, descr, a, b, d, lay)
#include "tvkm/mul.def"
#undef TVKM_MUL
#undef TVKM_DECLARE_MUL
#ifdef __cplusplus
}
#endif
