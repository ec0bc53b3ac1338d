// Inversion and determinants through LU with partial pivoting; the
// orders 2 to 4 of packed operands through Eigen's closed forms when the
// determinant is clear of rounding.
#include <limits>

#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

// Eigen's closed-form inverse of the orders 2 to 4 divides by a
// determinant of its own arithmetic.  It is taken only when the
// determinant stands far above the rounding error of any expansion of it
// (at most (n max|a|)^n in magnitude), so that no expansion can round to
// zero; a matrix near singularity goes the LU way, which decides what is
// singular.
template <class M> bool closedFormInverse(const M& a, M& inverse)
{
    using T = typename M::Scalar;
    constexpr int n = M::RowsAtCompileTime;
    if constexpr (n >= 2 && n <= 4) {
        constexpr T slack = 256 * std::numeric_limits<T>::epsilon();
        const T largest = n * a.cwiseAbs().maxCoeff();
        T bound = slack;
        for (int i = 0; i < n; ++i)
            bound *= largest;
        T det;
        bool clear;
        a.computeInverseAndDetWithCheck(inverse, det, clear, std::max(bound, std::numeric_limits<T>::min()));
        return clear;
    }
    return false;
}

// False for a zero pivot: the matrix is singular.
template <class M> bool luInverse(const M& a, M& inverse)
{
    Eigen::PartialPivLU<M> lu(a.rows());
    lu.compute(a);
    if (zeroDiagonal(lu.matrixLU()))
        return false;
    inverse = lu.inverse();
    return true;
}

template <class T, class E, class S, class D> TvkStatus invertEach(E n, const S& src, const D& dst, int count)
{
    Square<T, E> a, inverse;
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        if (!closedFormInverse(a, inverse) && !luInverse(a, inverse))
            return tvkStsSingularErr;
        scatter<T>(inverse, dst, k);
    }
    return tvkStsNoErr;
}

template <class T, class S, class D> TvkStatus invert(const S& src, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withPackedOrder<T>(
        n, [&](auto e, const auto& s, const auto& d) { return invertEach<T>(e, s, d, count); }, src, dst);
}

// A singular matrix has determinant 0: no error, nothing is divided.
template <class T, class E, class S, class D>
TvkStatus determinantEach(E n, const S& src, const D& dst, int count)
{
    Square<T, E> a;
    Eigen::PartialPivLU<Square<T, E>> lu(n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        lu.compute(a);
        put<T>(dst, k, 0, 0, lu.determinant());
    }
    return tvkStsNoErr;
}

template <class T, class S, class D> TvkStatus determinant(const S& src, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withPackedOrder<T>(
        n, [&](auto e, const auto& s, const auto& d) { return determinantEach<T>(e, s, d, count); }, src,
        dst);
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_INVERT(T, sfx, a, lay)                                                               \
    extern "C" TVK_API TVKM_INVERT_SIG(T, sfx, a, lay)                                                   \
    {                                                                                                    \
        using namespace tvkm;                                                                            \
        if (!buffer)                                                                                     \
            return tvkStsNullPtrErr;                                                                     \
        return invert<T>(TVKM_VIEW(a, lay, T, src, widthHeight), TVKM_VIEW(a, lay, T, dst, widthHeight), \
            widthHeight, TVKM_COUNT_ARG(a));                                                             \
    }
#define TVKM_DEFINE_DET(T, sfx, a, lay)                                              \
    extern "C" TVK_API TVKM_DET_SIG(T, sfx, a, lay)                                  \
    {                                                                                \
        using namespace tvkm;                                                        \
        if (!buffer)                                                                 \
            return tvkStsNullPtrErr;                                                 \
        return determinant<T>(TVKM_VIEW(a, lay, T, src, widthHeight),                \
            TVKM_VIEW(r, lay, T, dst, widthHeight), widthHeight, TVKM_COUNT_ARG(a)); \
    }
#define TVKM_INVERT(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_INVERT, a, lay)
#define TVKM_DET(a, lay) TVKM_FOR_TYPES(TVKM_DEFINE_DET, a, lay)
#include "tvkm/invert.def"

// The 4 x 4 forms read their 16 consecutive floats as one packed matrix and
// take no work buffer.
extern "C" TVK_API TvkStatus tvkmInvert_m4_32f(const Tvk32f* src, Tvk32f* det, Tvk32f* dst)
{
    using namespace tvkm;
    if (!det)
        return tvkStsNullPtrErr;
    const TvkStatus s
        = invert<Tvk32f>(TVKM_VIEW(f, S, Tvk32f, src, 4), TVKM_VIEW(f, S, Tvk32f, dst, 4), 4, 1);
    if (s != tvkStsNoErr)
        return s;
    return determinant<Tvk32f>(TVKM_VIEW(f, S, Tvk32f, src, 4), TVKM_VIEW(r, S, Tvk32f, det, 4), 4, 1);
}

extern "C" TVK_API TvkStatus tvkmDet_m4_32f(const Tvk32f* src, Tvk32f* dst)
{
    using namespace tvkm;
    return determinant<Tvk32f>(TVKM_VIEW(f, S, Tvk32f, src, 4), TVKM_VIEW(r, S, Tvk32f, dst, 4), 4, 1);
}
