/* tvkm/saxpy.h - Saxpy and linear combination. */
#ifndef TVKM_SAXPY_H
#define TVKM_SAXPY_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_SAXPY_H */
