/* tvkm/chol.h - Cholesky decomposition and back-substitution. */
#ifndef TVKM_CHOL_H
#define TVKM_CHOL_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_CHOL_H */
