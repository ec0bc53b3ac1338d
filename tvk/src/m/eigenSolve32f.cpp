// The eigen solvers in single precision.
#include "eigenSolve.h"

namespace tvkm {

template struct EigenSolve<Tvk32f>;

}  // namespace tvkm
