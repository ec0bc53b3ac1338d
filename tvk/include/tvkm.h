/* tvkm.h - small-matrix and vector library.

   Operands are passed by layout:
     standard  data pointer and byte strides (stride0 between the matrices
               of an array, stride1 between rows, stride2 between elements);
     _P        a pointer per element position, an int byte offset added to
               every pointer, and stride0 between the matrices of an array;
     _L        a pointer per matrix (or vector), the int byte offset, and
               stride1/stride2 inside each matrix.
   tvkm/operands.h gives the parameters of each kind of operand; each family
   header gives its prototype and tvkm/<family>.def lists its functions.
   Every function returns a TvkStatus: 0 no error, negative errors, positive
   warnings (tvkGetStatusString names each). */
#ifndef TVKM_H
#define TVKM_H

#include "tvkcore.h"
#include "tvkm/operands.h"
#include "tvkm/graphics3d.h"
#include "tvkm/mul.h"

#ifdef __cplusplus
extern "C" {
#endif

TVK_API const TvkLibraryVersion* tvkmGetLibVersion(void);

/* Every function of a family's row table, for both element types where the
   family has both. */
#define TVKM_M4_DST(name, ...) TVK_API TVKM_M4_DST_SIG(name __VA_OPT__(, ) __VA_ARGS__);
#include "tvkm/graphics3d.def"
#undef TVKM_M4_DST

#define TVKM_DECLARE_MUL(T, sfx, descr, a, b, d, lay) TVK_API TVKM_MUL_SIG(T, sfx, descr, a, b, d, lay);
#define TVKM_MUL(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DECLARE_MUL, descr, a, b, d, lay)
#include "tvkm/mul.def"
#undef TVKM_MUL
#undef TVKM_DECLARE_MUL

#ifdef __cplusplus
}
#endif

#endif /* TVKM_H */
