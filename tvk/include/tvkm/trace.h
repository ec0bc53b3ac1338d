/* tvkm/trace.h - trace of square matrices. */
#ifndef TVKM_TRACE_H
#define TVKM_TRACE_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_TRACE_H */
