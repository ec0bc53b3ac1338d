// The inversions and determinants in double precision.
#include "invertSolve.h"

namespace tvkm {

TVKM_FOR_SOLVE_ORDERS(TVKM_INVERT_SOLVE, Tvk64f)
template struct DeterminantSolve<Tvk64f>;

}  // namespace tvkm
