// The inversions and determinants in single precision.
#include "invertSolve.h"

namespace tvkm {

TVKM_FOR_SOLVE_ORDERS(TVKM_INVERT_SOLVE, Tvk32f)
template struct DeterminantSolve<Tvk32f>;

}  // namespace tvkm
