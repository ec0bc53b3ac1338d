/* tvkm.h - small-matrix and vector library.

   Operands are passed by layout:
     standard  data pointer and byte strides (stride0 between the matrices
               of an array, stride1 between rows, stride2 between elements);
     _P        a pointer per element position, an int byte offset added to
               every pointer, and stride0 between the matrices of an array;
     _L        a pointer per matrix (or vector), the int byte offset, and
               stride1/stride2 inside each matrix.
   tvkm/operands.h gives the parameters of each kind of operand; each family
   header gives its prototype and declares the functions its row table
   tvkm/<family>.def lists.  Every function returns a TvkStatus: 0 no
   error, negative errors, positive warnings (tvkGetStatusString names
   each). */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

#ifdef __cplusplus
extern "C" {
#endif
TVK_API const TvkLibraryVersion* tvkmGetLibVersion(void);
#ifdef __cplusplus
}
#endif

#include "tvkm/graphics3d.h"
#include "tvkm/trace.h"
#include "tvkm/elementwise.h"
#include "tvkm/mul.h"
#include "tvkm/mulvec.h"
#include "tvkm/gaxpy.h"
#include "tvkm/saxpy.h"
#include "tvkm/copy.h"
#include "tvkm/norm.h"
#include "tvkm/crossprod.h"
#include "tvkm/extract.h"
#include "tvkm/chol.h"
#include "tvkm/lu.h"
#include "tvkm/qr.h"
#include "tvkm/invert.h"
#include "tvkm/eigen.h"
