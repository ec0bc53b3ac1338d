// The eigen solvers in double precision.
#include "eigenSolve.h"

namespace tvkm {

template struct EigenSolve<Tvk64f>;

}  // namespace tvkm
