// The LU solves in single precision.
#include "luSolve.h"

namespace tvkm {

TVKM_FOR_SOLVE_ORDERS(TVKM_LU_SOLVE, Tvk32f)

}  // namespace tvkm
