/* tvkm/trace.h - trace of square matrices: the sum of the diagonal of each
   widthHeight x widthHeight source matrix, written to dst[k] (contiguous
   scalar results, also in the _P and _L layouts). */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* Row: TVKM_TRACE(source kind, layout). */
#define TVKM_TRACE_SIG(T, sfx, kind, lay)       \
    TvkStatus TVKM_NAME(Trace, kind, sfx, lay)( \
        TVKM_IN(kind, lay, T, src), int widthHeight, TVKM_OUT(r, lay, T, dst) TVKM_COUNT_PARM(kind))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_TRACE(T, sfx, kind, lay) TVK_API TVKM_TRACE_SIG(T, sfx, kind, lay);
#define TVKM_TRACE(kind, lay) TVKM_FOR_TYPES(TVKM_DECLARE_TRACE, kind, lay)
#include "tvkm/trace.def"
#undef TVKM_TRACE
#undef TVKM_DECLARE_TRACE
#ifdef __cplusplus
}
#endif
