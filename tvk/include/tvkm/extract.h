/* tvkm/extract.h - extraction of vectors and matrices into packed storage.

   The source is read in its layout; the destination is a bare pointer to
   packed standard storage: width elements per row (length for vectors),
   rows one after the other, the matrices of an array likewise.  A t or ta
   source is stored transposed (height columns x width rows) and extracted
   as its width x height transpose. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

#define TVKM_EXTRACT_SIZES_v int length
#define TVKM_EXTRACT_SIZES_va int length
#define TVKM_EXTRACT_SIZES_m int width, int height
#define TVKM_EXTRACT_SIZES_t int width, int height
#define TVKM_EXTRACT_SIZES_ma int width, int height
#define TVKM_EXTRACT_SIZES_ta int width, int height
#define TVKM_EXTRACT_SIZES(kind) TVKM_EXTRACT_SIZES_##kind

/* Row: TVKM_EXTRACT(kind, layout). */
#define TVKM_EXTRACT_SIG(T, sfx, kind, lay)       \
    TvkStatus TVKM_NAME(Extract, kind, sfx, lay)( \
        TVKM_IN(kind, lay, T, src), TVKM_OUT(r, S, T, dst), TVKM_EXTRACT_SIZES(kind) TVKM_COUNT_PARM(kind))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_EXTRACT(T, sfx, kind, lay) TVK_API TVKM_EXTRACT_SIG(T, sfx, kind, lay);
#define TVKM_EXTRACT(kind, lay) TVKM_FOR_TYPES(TVKM_DECLARE_EXTRACT, kind, lay)
#include "tvkm/extract.def"
#undef TVKM_EXTRACT
#undef TVKM_DECLARE_EXTRACT
#ifdef __cplusplus
}
#endif
