/* tvkm/eigen.h - eigenvalues and eigenvectors. */
#ifndef TVKM_EIGEN_H
#define TVKM_EIGEN_H

#include "tvkcore.h"
#include "tvkm/operands.h"

#endif /* TVKM_EIGEN_H */
