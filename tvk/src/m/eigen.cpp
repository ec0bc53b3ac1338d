// Eigenvalues and eigenvectors: Eigen's symmetric solver for the Sym
// families, its general real solver for the others.  Left eigenvectors are
// the right eigenvectors of the transpose, put in the order of the values.
#include <complex>

#include "dense.h"
#include "tvkm.h"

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

struct Wanted {
    bool right, left;
};

template <class T, class S, class R, class L>
TvkStatus eigenGeneral(const S& src, Wanted wanted, const R& right, const L& left, T* values, T* valuesIm,
    const Tvk8u* buffer, int n, int count)
{
    if (TvkStatus s = checkAll(src, right, left))
        return s;
    if (!values || !valuesIm || !buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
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
            transposed.compute(a.transpose(), true);
            if (transposed.info() != Eigen::Success)
                return tvkStsConvergeErr;
            if (TvkStatus s = pairColumns(solver, transposed, vectors))
                status = s;
            scatter<T>(vectors, left, k);
        }
    }
    return status;
}

// A view that is never read or written: the operand a family lacks.
struct NoOperand {
    byte* at(int, int, int) const { return nullptr; }
    TvkStatus check() const { return tvkStsNoErr; }
};

template <class T, class S, class D>
TvkStatus eigenSymmetric(const S& src, const T* buffer, const D* vectors, T* values, int n, int count)
{
    if (TvkStatus s = checkAll(src))
        return s;
    if (vectors)
        if (TvkStatus s = vectors->check())
            return s;
    if (!values || !buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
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

TvkStatus bufferSize(int n, int* pSize, int bytes)
{
    if (!pSize)
        return tvkStsNullPtrErr;
    if (n <= 0 || n > kMaxOrder)
        return tvkStsSizeErr;
    store<int>(pSize, bytes);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

#define TVKM_EIG_SRC(a, lay, T) TVKM_VIEW(a, lay, T, src, widthHeight)
#define TVKM_DEFINE_EIGEN(T, sfx, a, lay)                                                                 \
    extern "C" TVK_API TVKM_EIG_VALUES_SIG(T, sfx, a, lay)                                                \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return eigenGeneral<T>(TVKM_EIG_SRC(a, lay, T), {false, false}, NoOperand{}, NoOperand{}, values, \
            valuesIm, buffer, widthHeight, TVKM_COUNT_ARG(a));                                            \
    }                                                                                                     \
    extern "C" TVK_API TVKM_EIG_VALUES_SYM_SIG(T, sfx, a, lay)                                            \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return eigenSymmetric<T, decltype(TVKM_EIG_SRC(a, lay, T)), NoOperand>(                           \
            TVKM_EIG_SRC(a, lay, T), buffer, nullptr, values, widthHeight, TVKM_COUNT_ARG(a));            \
    }                                                                                                     \
    extern "C" TVK_API TVKM_EIG_VECTORS_SIG(T, sfx, a, lay)                                               \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return eigenGeneral<T>(TVKM_EIG_SRC(a, lay, T), {true, true},                                     \
            TVKM_VIEW(a, lay, T, right, widthHeight), TVKM_VIEW(a, lay, T, left, widthHeight), values,    \
            valuesIm, buffer, widthHeight, TVKM_COUNT_ARG(a));                                            \
    }                                                                                                     \
    extern "C" TVK_API TVKM_EIG_VECTORS_LEFT_SIG(T, sfx, a, lay)                                          \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return eigenGeneral<T>(TVKM_EIG_SRC(a, lay, T), {false, true}, NoOperand{},                       \
            TVKM_VIEW(a, lay, T, left, widthHeight), values, valuesIm, buffer, widthHeight,               \
            TVKM_COUNT_ARG(a));                                                                           \
    }                                                                                                     \
    extern "C" TVK_API TVKM_EIG_VECTORS_RIGHT_SIG(T, sfx, a, lay)                                         \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return eigenGeneral<T>(TVKM_EIG_SRC(a, lay, T), {true, false},                                    \
            TVKM_VIEW(a, lay, T, right, widthHeight), NoOperand{}, values, valuesIm, buffer, widthHeight, \
            TVKM_COUNT_ARG(a));                                                                           \
    }                                                                                                     \
    extern "C" TVK_API TVKM_EIG_VECTORS_SYM_SIG(T, sfx, a, lay)                                           \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        const auto vectors = TVKM_VIEW(a, lay, T, dst, widthHeight);                                      \
        return eigenSymmetric<T>(                                                                         \
            TVKM_EIG_SRC(a, lay, T), buffer, &vectors, values, widthHeight, TVKM_COUNT_ARG(a));           \
    }
#define TVKM_EIGEN(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_EIGEN, a, lay)
#include "tvkm/eigen.def"

extern "C" TVK_API TvkStatus tvkmEigenValuesGetBufSize_32f(int n, int* pSize)
{
    return tvkm::bufferSize(n, pSize, n * n * int(sizeof(Tvk32f)));
}
extern "C" TVK_API TvkStatus tvkmEigenValuesGetBufSize_64f(int n, int* pSize)
{
    return tvkm::bufferSize(n, pSize, n * n * int(sizeof(Tvk64f)));
}
extern "C" TVK_API TvkStatus tvkmEigenValuesVectorsGetBufSize_32f(int n, int* pSize)
{
    return tvkm::bufferSize(n, pSize, 2 * n * n * int(sizeof(Tvk32f)));
}
extern "C" TVK_API TvkStatus tvkmEigenValuesVectorsGetBufSize_64f(int n, int* pSize)
{
    return tvkm::bufferSize(n, pSize, 2 * n * n * int(sizeof(Tvk64f)));
}
