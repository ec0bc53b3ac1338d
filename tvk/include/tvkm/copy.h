/* tvkm/copy.h - identity loading, copies between layouts, transposition. */
#ifndef TVKM_COPY_H
#define TVKM_COPY_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_COPY_H */
