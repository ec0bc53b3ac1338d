// The LU solves in double precision.
#include "luSolve.h"

namespace tvkm {

TVKM_FOR_SOLVE_ORDERS(TVKM_LU_SOLVE, Tvk64f)

}  // namespace tvkm
