/* tvkm/graphics3d.h - 3D graphics on 4x4 single-precision matrices and 2-,
   3- and 4-element vectors, row-vector convention (v' = v x M, translation
   in the last row).  Fixed-size operands are packed, row by row. */
#ifndef TVKM_GRAPHICS3D_H
#define TVKM_GRAPHICS3D_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#define TVKM_M4_DST_SIG(name, ...) \
    TvkStatus tvkm##name##_m4_32f(TVKM_OUT(f, S, Tvk32f, dst) __VA_OPT__(, ) __VA_ARGS__)

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_M4_DST(name, ...) TVK_API TVKM_M4_DST_SIG(name __VA_OPT__(, ) __VA_ARGS__);
#include "tvkm/graphics3d.def"
#undef TVKM_M4_DST
#ifdef __cplusplus
}
#endif

#endif /* TVKM_GRAPHICS3D_H */
