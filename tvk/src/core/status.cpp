// Texts of the status codes.
#include "tvkcore.h"

extern "C" TVK_API const char* tvkGetStatusString(TvkStatus status)
{
    switch (status) {
    case tvkStsConvergeErr:
        return "Error: the algorithm did not converge";
    case tvkStsBufSizeErr:
        return "Error: the work buffer is too small";
    case tvkStsCpuNotSupportedErr:
        return "Error: the processor type is not supported on this processor";
    case tvkStsThreadErr:
        return "Error: bad number of threads";
    case tvkStsCountErr:
        return "Error: bad number of objects";
    case tvkStsDivByZeroErr:
        return "Error: division by zero";
    case tvkStsNotPosDefErr:
        return "Error: the matrix is not positive definite";
    case tvkStsSingularErr:
        return "Error: the matrix is singular";
    case tvkStsNullPtrErr:
        return "Error: null pointer";
    case tvkStsStrideErr:
        return "Error: bad stride";
    case tvkStsSizeErr:
        return "Error: bad size";
    case tvkStsBadArgErr:
        return "Error: bad argument";
    case tvkStsMemAllocErr:
        return "Error: not enough memory";
    case tvkStsNoOperationErr:
        return "Error: no operation performed";
    case tvkStsNotSupportedErr:
        return "Error: function not supported";
    case tvkStsErr:
        return "Error: unclassified error";
    case tvkStsNoErr:
        return "No error, it's OK";
    case tvkStsDivByZeroWrn:
        return "Warning: division by zero";
    case tvkStsSmallValueWrn:
        return "Warning: a value is near the limit of precision";
    case tvkStsNotConvergedWrn:
        return "Warning: the iteration stopped before full accuracy";
    case tvkStsCpuIdentWrn:
        return "Warning: no usable processor identification";
    case tvkStsNoCacheInfoWrn:
        return "Warning: the cache size could not be found";
    default:
        break;
    }
    return status < 0 ? "Error: unknown status code" : "Warning: unknown status code";
}
