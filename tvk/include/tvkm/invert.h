/* tvkm/invert.h - inversion and determinants. */
#ifndef TVKM_INVERT_H
#define TVKM_INVERT_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_INVERT_H */
