// Inversion and determinants: the arguments and the operands; the work is
// in invertSolve.h.
#include "dense.h"
#include "tvkm.h"

namespace tvkm {
namespace {

template <class T, class S, class D> TvkStatus invert(const S& src, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return withSolveOperands<T>(
        n,
        [&](auto e, const auto& s, const auto& d) {
            return InvertSolve<T, decltype(e)>::invert(e, s, d, count);
        },
        src, dst);
}

// The destination holds one element a matrix: it has no packed rows.
template <class T, class S, class D> TvkStatus determinant(const S& src, const D& dst, int n, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (TvkStatus s = checkOrder(n, count))
        return s;
    return DeterminantSolve<T>::determinant(n, anyOperand<T>(src), anyOperand<T>(dst), count);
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
