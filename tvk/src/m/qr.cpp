// Householder QR decomposition A = Q R, Q kept in the work buffer, and the
// solution of R x = Q^T b.  The buffer is read as the transposes of the Q.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

// Only square matrices: the two sizes must agree.
inline TvkStatus checkSquare(int width, int height, int count)
{
    return width == height ? checkOrder(width, count) : tvkStsSizeErr;
}

template <class T, class E, class S, class Q, class D>
TvkStatus qrDecompEach(E n, const S& src, const Q& qts, const D& dst, int count)
{
    Square<T, E> a, factor;
    Eigen::HouseholderQR<Square<T, E>> qr(n, n);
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

template <class T, class S, class D>
TvkStatus qrDecomp(const S& src, T* buffer, const D& dst, int width, int height, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (!buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkSquare(width, height, count))
        return s;
    // Packed gathers, but no fixed-size orders: those would multiply the
    // code of Eigen's Householder machinery for little gain.
    return withPacked<T>(
        [&](const auto& s, const auto& q, const auto& d) { return qrDecompEach<T>(width, s, q, d, count); },
        src, packedTransposes(buffer, width), dst);
}

template <class T, bool matrixArray, class E, class A, class Q, class B, class D>
TvkStatus qrBackEach(E n, const A& factor, const Q& qts, const B& rhs, const D& dst, int count)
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

template <class T, bool matrixArray, class A, class B, class D>
TvkStatus qrBack(
    const A& factor, const T* buffer, const B& rhs, const D& dst, int width, int height, int count)
{
    if (TvkStatus s = checkAll(factor, rhs, dst))
        return s;
    if (!buffer)
        return tvkStsNullPtrErr;
    if (TvkStatus s = checkSquare(width, height, count))
        return s;
    return withPackedOrder<T>(
        width,
        [&](auto e, const auto& f, const auto& q, const auto& b, const auto& d) {
            return qrBackEach<T, matrixArray>(e, f, q, b, d, count);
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
#define TVKM_DEFINE_QR_BACK(T, sfx, descr, a, b, lay)                                           \
    extern "C" TVK_API TVKM_QR_BACK_SIG(T, sfx, descr, a, b, lay)                               \
    {                                                                                           \
        using namespace tvkm;                                                                   \
        return qrBack<T, TVKM_IS_ARRAY_KIND(a)>(TVKM_VIEW(a, lay, T, src1, width), buffer,      \
            TVKM_VIEW(b, lay, T, src2, width), TVKM_VIEW(b, lay, T, dst, width), width, height, \
            TVKM_COUNT_ARG(b));                                                                 \
    }
#define TVKM_QR_DECOMP(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_QR_DECOMP, a, lay)
#define TVKM_QR_BACK(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_QR_BACK, descr, a, b, lay)
#include "tvkm/qr.def"
