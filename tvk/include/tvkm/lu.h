/* tvkm/lu.h - LU decomposition and back-substitution. */
#ifndef TVKM_LU_H
#define TVKM_LU_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_LU_H */
