/* tvkm/extract.h - extraction. */
#ifndef TVKM_EXTRACT_H
#define TVKM_EXTRACT_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_EXTRACT_H */
