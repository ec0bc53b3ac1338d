// Householder QR decomposition and back-substitution: the arguments and
// the operands; the work is in qrSolve.h.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

// Only square matrices: the two sizes must agree.
inline TvkStatus checkSquare(int width, int height, int count)
{
    return width == height ? checkOrder(width, count) : tvkStsSizeErr;
}

template <class T, class S, class D>
TvkStatus qrDecomp(const S& src, T* buffer, const D& dst, int width, int height, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (!buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkSquare(width, height, count))
        return s;
    const Strided<T> qts = packedTransposes(buffer, width);
    return QrDecompose<T>::decompose(
        width, anyOperand<T>(src), anyOperand<T>(qts), anyOperand<T>(dst), count);
}

template <class T, class A, class B, class D>
TvkStatus qrBack(const A& factor, const T* buffer, const B& rhs, const D& dst, int width, int height,
    bool matrixArray, int count)
{
    if (TvkStatus s = checkAll(factor, rhs, dst))
        return s;
    if (!buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkSquare(width, height, count))
        return s;
    return withSolveOperands<T>(
        width,
        [&](auto e, const auto& f, const auto& q, const auto& b, const auto& d) {
            return QrSolve<T, decltype(e)>::backSubstitute(e, f, q, b, d, matrixArray, count);
        },
        factor, packedTransposes(buffer, width), rhs, dst);
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_QR_DECOMP(T, sfx, a, lay)                                                          \
    extern "C" TVK_API TVKM_QR_DECOMP_SIG(T, sfx, a, lay)                                              \
    {                                                                                                  \
        using namespace tvkm;                                                                          \
        return qrDecomp<T>(TVKM_VIEW(a, lay, T, src, width), buffer, TVKM_VIEW(a, lay, T, dst, width), \
            width, height, TVKM_COUNT_ARG(a));                                                         \
    }
#define TVKM_DEFINE_QR_BACK(T, sfx, descr, a, b, lay)                                                   \
    extern "C" TVK_API TVKM_QR_BACK_SIG(T, sfx, descr, a, b, lay)                                       \
    {                                                                                                   \
        using namespace tvkm;                                                                           \
        return qrBack<T>(TVKM_VIEW(a, lay, T, src1, width), buffer, TVKM_VIEW(b, lay, T, src2, width),  \
            TVKM_VIEW(b, lay, T, dst, width), width, height, TVKM_IS_ARRAY_KIND(a), TVKM_COUNT_ARG(b)); \
    }
#define TVKM_QR_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_QR_DECOMP, a, lay)
#define TVKM_QR_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_QR_BACK, descr, a, b, lay)
#include "tvkm/qr.def"
