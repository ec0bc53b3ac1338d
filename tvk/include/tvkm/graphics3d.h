/* tvkm/graphics3d.h - 3D graphics on 4x4 single-precision matrices and 2-,
   3- and 4-element vectors, row-vector convention (v' = v x M, translation
   in the last row).  Fixed-size operands are packed, row by row. */
#ifndef TVKM_GRAPHICS3D_H
#define TVKM_GRAPHICS3D_H

#include "tvkm/operands.h"

#define TVKM_M4_DST_SIG(name, ...) \
    TvkStatus tvkm##name##_m4_32f(TVKM_OUT(f, S, Tvk32f, dst) __VA_OPT__(, ) __VA_ARGS__)

#endif /* TVKM_GRAPHICS3D_H */
