/* tvkm/invert.h - inversion and determinants of square matrices.

   Inversion writes A^-1 (LU with partial pivoting); a matrix with an
   exactly zero pivot is refused as singular.  A determinant is written per
   matrix, one scalar after another; a singular matrix has determinant 0.
   The work buffer (2 n n elements per matrix) is not needed by this
   implementation but must be given.  Orders 1 to 32.  The 4 x 4 functions
   read and write 16 consecutive floats, row by row. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Rows: TVKM_INVERT(matrix kind, layout) and TVKM_DET(matrix kind, layout). */
#define TVKM_INVERT_SIG(T, sfx, a, lay)       \
    TvkStatus TVKM_NAME(Invert, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), T * buffer, TVKM_OUT(a, lay, T, dst), int widthHeight TVKM_COUNT_PARM(a))
#define TVKM_DET_SIG(T, sfx, a, lay)       \
    TvkStatus TVKM_NAME(Det, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), int widthHeight, T* buffer, TVKM_OUT(r, lay, T, dst) TVKM_COUNT_PARM(a))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_INVERT(T, sfx, a, lay) TVK_API TVKM_INVERT_SIG(T, sfx, a, lay);
#define TVKM_DECLARE_DET(T, sfx, a, lay) TVK_API TVKM_DET_SIG(T, sfx, a, lay);
#define TVKM_INVERT(a, lay) TVKM_FOR_TYPES(TVKM_DECLARE_INVERT, a, lay)
#define TVKM_DET(a, lay) TVKM_FOR_TYPES(TVKM_DECLARE_DET, a, lay)
#include "tvkm/invert.def"
#undef TVKM_INVERT
#undef TVKM_DET
#undef TVKM_DECLARE_INVERT
#undef TVKM_DECLARE_DET

/* The 4 x 4 forms: the inversion also writes the determinant. */
TVK_API TvkStatus tvkmInvert_m4_32f(const Tvk32f* src, Tvk32f* det, Tvk32f* dst);
TVK_API TvkStatus tvkmDet_m4_32f(const Tvk32f* src, Tvk32f* dst);
#ifdef __cplusplus
}
#endif
