/* tvkm/qr.h - QR decomposition and back-substitution. */
#ifndef TVKM_QR_H
#define TVKM_QR_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_QR_H */
