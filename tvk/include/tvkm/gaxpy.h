/* tvkm/gaxpy.h - Gaxpy: d[k] = A[k] x[k] + y[k]. */
#ifndef TVKM_GAXPY_H
#define TVKM_GAXPY_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_GAXPY_H */
