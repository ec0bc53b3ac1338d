// The QR solves in single precision.
#include "qrSolve.h"

namespace tvkm {

template struct QrDecompose<Tvk32f>;
TVKM_FOR_SOLVE_ORDERS(TVKM_QR_SOLVE, Tvk32f)

}  // namespace tvkm
