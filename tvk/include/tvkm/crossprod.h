/* tvkm/crossprod.h - cross products of 3-element vectors. */
#ifndef TVKM_CROSSPROD_H
#define TVKM_CROSSPROD_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_CROSSPROD_H */
