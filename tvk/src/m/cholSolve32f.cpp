// The Cholesky solves in single precision.
#include "cholSolve.h"

namespace tvkm {

TVKM_FOR_SOLVE_ORDERS(TVKM_CHOL_SOLVE, Tvk32f)

}  // namespace tvkm
