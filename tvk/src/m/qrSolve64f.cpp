// The QR solves in double precision.
#include "qrSolve.h"

namespace tvkm {

template struct QrDecompose<Tvk64f>;
TVKM_FOR_SOLVE_ORDERS(TVKM_QR_SOLVE, Tvk64f)

}  // namespace tvkm
