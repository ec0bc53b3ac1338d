// Eigenvalues and eigenvectors: the arguments and the operands; the work
// is in eigenSolve.h.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

template <class T, class S, class R, class L>
TvkStatus eigenGeneral(const S& src, WantedVectors wanted, const R& right, const L& left, T* values,
    T* valuesIm, const Tvk8u* buffer, int n, int count)
{
    if (TvkStatus s = checkAll(src, right, left))
        return s;
    if (!values || !valuesIm || !buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return EigenSolve<T>::general(
        n, anyOperand<T>(src), wanted, anyOperand<T>(right), anyOperand<T>(left), values, valuesIm, count);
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
    if (!vectors)
        return EigenSolve<T>::symmetric(n, anyOperand<T>(src), nullptr, values, count);
    const AnyOperand<T> v = anyOperand<T>(*vectors);
    return EigenSolve<T>::symmetric(n, anyOperand<T>(src), &v, values, count);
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
