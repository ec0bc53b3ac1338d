/* tvkm/norm.h - Frobenius and L2 norms, dot products. */
#ifndef TVKM_NORM_H
#define TVKM_NORM_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_NORM_H */
