/* tvkm/elementwise.h - element-wise addition and subtraction. */
#ifndef TVKM_ELEMENTWISE_H
#define TVKM_ELEMENTWISE_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_ELEMENTWISE_H */
