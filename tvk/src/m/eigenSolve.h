// Eigenvalues and eigenvectors: Eigen's symmetric solver for the Sym
// families, its general real solver for the others.  Left eigenvectors are
// the right eigenvectors of the transpose, put in the order of the values.
// For eigenSolve32f.cpp and eigenSolve64f.cpp, one element type each.
#pragma once

#include <Eigen/Eigenvalues>
#include <complex>

#include "denseEigen.h"

namespace tvkm {
namespace {

template <class T> using General = Eigen::EigenSolver<Square<T>>;
template <class T> using Symmetric = Eigen::SelfAdjointEigenSolver<Square<T>>;

template <class T> void putValues(const General<T>& solver, T* values, T* valuesIm, int n, int k)
{
    for (int i = 0; i < n; ++i) {
        const std::complex<T> v = solver.eigenvalues()(i);
        put<T>(packedVectors(values, n), k, 0, i, v.real());
        put<T>(packedVectors(valuesIm, n), k, 0, i, v.imag());
    }
}

// The columns of `from` (eigenvectors of the transpose, with their values
// `mine`) in the order of the values `wanted`: each real value takes the
// nearest unused real value's column, each complex pair the nearest unused
// pair's two columns.  A value left without a partner of its kind
// (rounding that splits a close real pair in one solve and not in the
// other) takes the nearest unused column of any kind, with a warning; the
// second column of a pair only when no other is left.
template <class T>
TvkStatus pairColumns(const General<T>& wantedSolver, const General<T>& fromSolver, Square<T>& out)
{
    const auto& wanted = wantedSolver.eigenvalues();
    const auto& mine = fromSolver.eigenvalues();
    const Square<T> from = fromSolver.pseudoEigenvectors();
    const int n = int(wanted.size());
    bool used[kMaxOrder] = {};
    TvkStatus status = tvkStsNoErr;
    out.setZero(n, n);
    for (int j = 0; j < n;) {
        const bool pair = wanted(j).imag() > T(0) && j + 1 < n;
        int best = -1, bestAny = -1, secondOfPair = -1;
        T bestDist = 0, bestAnyDist = 0;
        for (int i = 0; i < n; ++i) {
            const bool iPair = mine(i).imag() > T(0) && i + 1 < n;
            if (!used[i]) {
                const T d = std::abs(mine(i) - wanted(j));
                if (bestAny < 0 || d < bestAnyDist)
                    bestAny = i, bestAnyDist = d;
                if (iPair == pair && (best < 0 || d < bestDist))
                    best = i, bestDist = d;
            }
            if (iPair && !used[++i] && secondOfPair < 0)
                secondOfPair = i;  // no candidate but as the last resort
        }
        if (best < 0) {
            // Fewer columns than values are used, so one is always left.
            best = bestAny >= 0 ? bestAny : secondOfPair;
            status = tvkStsNotConvergedWrn;
        }
        const int width = pair && best + 1 < n ? 2 : 1;
        for (int c = 0; c < width; ++c) {
            out.col(j + c) = from.col(best + c);
            used[best + c] = true;
        }
        j += width == 2 ? 2 : 1;
        if (pair && width == 1)
            ++j;
    }
    return status;
}

}  // namespace

template <class T>
TvkStatus EigenSolve<T>::general(int n, const AnyOperand<T>& src, WantedVectors wanted,
    const AnyOperand<T>& right, const AnyOperand<T>& left, T* values, T* valuesIm, int count)
{
    Square<T> a, vectors;
    General<T> solver(n), transposed(n);
    TvkStatus status = tvkStsNoErr;
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        // Left vectors alone: the transpose's solve gives the values too.
        if (wanted.left && !wanted.right)
            a.transposeInPlace();
        solver.compute(a, wanted.right || wanted.left);
        if (solver.info() != Eigen::Success)
            return tvkStsConvergeErr;
        putValues(solver, values, valuesIm, n, k);
        if (wanted.right) {
            vectors = solver.pseudoEigenvectors();
            scatter<T>(vectors, right, k);
        }
        if (wanted.left && !wanted.right) {
            vectors = solver.pseudoEigenvectors();
            scatter<T>(vectors, left, k);
        }
        if (wanted.left && wanted.right) {
            vectors = a.transpose();
            transposed.compute(vectors, true);
            if (transposed.info() != Eigen::Success)
                return tvkStsConvergeErr;
            if (TvkStatus s = pairColumns(solver, transposed, vectors))
                status = s;
            scatter<T>(vectors, left, k);
        }
    }
    return status;
}

template <class T>
TvkStatus EigenSolve<T>::symmetric(
    int n, const AnyOperand<T>& src, const AnyOperand<T>* vectors, T* values, int count)
{
    Square<T> a, v;
    Symmetric<T> solver(n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        solver.compute(a, vectors ? Eigen::ComputeEigenvectors : Eigen::EigenvaluesOnly);
        if (solver.info() != Eigen::Success)
            return tvkStsConvergeErr;
        for (int i = 0; i < n; ++i)
            put<T>(packedVectors(values, n), k, 0, i, solver.eigenvalues()(i));
        if (vectors) {
            v = solver.eigenvectors();
            scatter<T>(v, *vectors, k);
        }
    }
    return tvkStsNoErr;
}

}  // namespace tvkm
