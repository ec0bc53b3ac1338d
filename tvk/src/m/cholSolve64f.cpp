// The Cholesky solves in double precision.
#include "cholSolve.h"

namespace tvkm {

TVKM_FOR_SOLVE_ORDERS(TVKM_CHOL_SOLVE, Tvk64f)

}  // namespace tvkm
