// Householder QR decomposition A = Q R, Q kept in the work buffer, and the
// solution of R x = Q^T b.  The buffer is read as the transposes of the Q.
// For qrSolve32f.cpp and qrSolve64f.cpp, which compile it once for each
// element type.
#pragma once

#include <Eigen/QR>

#include "denseEigen.h"

namespace tvkm {
namespace {

template <class T, bool matrixArray, class E, class Op>
TvkStatus qrBackEach(E n, Op factor, Op qts, Op rhs, Op dst, int count)
{
    Square<T, E> r, qt;
    Column<T, E> b, x;
    for (int k = 0; k < count; ++k) {
        if (k == 0 || matrixArray) {
            gather<T>(factor, k, n, r);
            if (zeroDiagonal(r))
                return tvkStsSingularErr;
            gather<T>(qts, matrixArray ? k : 0, n, qt);
        }
        gatherVector<T>(rhs, k, n, b);
        x.noalias() = qt * b;
        r.template triangularView<Eigen::Upper>().solveInPlace(x);
        scatterVector<T>(x, dst, k);
    }
    return tvkStsNoErr;
}

}  // namespace

template <class T>
TvkStatus QrDecompose<T>::decompose(
    int n, const AnyOperand<T>& src, const AnyOperand<T>& qts, const AnyOperand<T>& dst, int count)
{
    Square<T> a, factor;
    Eigen::HouseholderQR<Square<T>> qr(n, n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        qr.compute(a);
        factor = qr.matrixQR().template triangularView<Eigen::Upper>();
        if (zeroDiagonal(factor))
            return tvkStsSingularErr;
        scatter<T>(factor, dst, k);
        factor = qr.householderQ();
        factor.transposeInPlace();
        scatter<T>(factor, qts, k);
    }
    return tvkStsNoErr;
}

template <class T, class E>
TvkStatus QrSolve<T, E>::backSubstitute(
    E n, const Op& factor, const Op& qts, const Op& rhs, const Op& dst, bool matrixArray, int count)
{
    return matrixArray ? qrBackEach<T, true>(n, factor, qts, rhs, dst, count)
                       : qrBackEach<T, false>(n, factor, qts, rhs, dst, count);
}

#define TVKM_QR_SOLVE(T, E) template struct QrSolve<T, E>;

}  // namespace tvkm
