/* tvkm/copy.h - identity loading, copies between layouts, transposition.

   LoadIdentity writes a width x height block of every destination matrix:
   ones where the row equals the column, zeros elsewhere.  Copy reads the
   source in the layout of the first suffix letter and writes the
   destination in that of the second (S, P or L).  Transpose writes the
   transpose of every width x height source, height columns x width rows.
   A _P destination of a matrix form is a pointer grid as wide as the
   larger of width and height. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* The sizes of a copy: a length for vectors, width and height for matrices. */
#define TVKM_COPY_SIZES_va int length
#define TVKM_COPY_SIZES_ma int width, int height
#define TVKM_COPY_SIZES(kind) TVKM_COPY_SIZES_##kind

/* Row: TVKM_LOAD_IDENTITY(layout). */
#define TVKM_LOAD_IDENTITY_SIG(T, sfx, lay)          \
    TvkStatus TVKM_NAME(LoadIdentity, ma, sfx, lay)( \
        TVKM_OUT(ma, TVKM_DST_LAYOUT(lay), T, dst), int width, int height, int count)

/* Row: TVKM_COPY(kind, two-letter layout). */
#define TVKM_COPY_SIG(T, sfx, kind, lay)                                                   \
    TvkStatus TVKM_NAME(Copy, kind, sfx, lay)(TVKM_IN(kind, TVKM_SRC_LAYOUT(lay), T, src), \
        TVKM_OUT(kind, TVKM_DST_LAYOUT(lay), T, dst), TVKM_COPY_SIZES(kind), int count)

/* Row: TVKM_TRANSPOSE(kind, layout). */
#define TVKM_TRANSPOSE_SIG(T, sfx, kind, lay)                                                              \
    TvkStatus TVKM_NAME(Transpose, kind, sfx, lay)(TVKM_IN(kind, TVKM_SRC_LAYOUT(lay), T, src), int width, \
        int height, TVKM_OUT(kind, TVKM_DST_LAYOUT(lay), T, dst) TVKM_COUNT_PARM(kind))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_LOAD_IDENTITY(T, sfx, lay) TVK_API TVKM_LOAD_IDENTITY_SIG(T, sfx, lay);
#define TVKM_DECLARE_COPY(T, sfx, kind, lay) TVK_API TVKM_COPY_SIG(T, sfx, kind, lay);
#define TVKM_DECLARE_TRANSPOSE(T, sfx, kind, lay) TVK_API TVKM_TRANSPOSE_SIG(T, sfx, kind, lay);
#define TVKM_LOAD_IDENTITY(lay) TVKM_FOR_TYPES(TVKM_DECLARE_LOAD_IDENTITY, lay)
#define TVKM_COPY(kind, lay) TVKM_FOR_TYPES(TVKM_DECLARE_COPY, kind, lay)
#define TVKM_TRANSPOSE(kind, lay) TVKM_FOR_TYPES(TVKM_DECLARE_TRANSPOSE, kind, lay)
#include "tvkm/copy.def"
#undef TVKM_LOAD_IDENTITY
#undef TVKM_COPY
#undef TVKM_TRANSPOSE
#undef TVKM_DECLARE_LOAD_IDENTITY
#undef TVKM_DECLARE_COPY
#undef TVKM_DECLARE_TRANSPOSE
#ifdef __cplusplus
}
#endif
