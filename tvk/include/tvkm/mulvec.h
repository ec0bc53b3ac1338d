/* tvkm/mulvec.h - matrix-vector and by-constant products. */
#ifndef TVKM_MULVEC_H
#define TVKM_MULVEC_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_MULVEC_H */
