// Vectors transformed by a 4x4 matrix, one or an array of them: the
// homogeneous image (AffineTransform, AffineTransform3DH), the point
// divided by its w (Coord) and the direction without translation (Normal).
#include "fixed.h"
#include "tvkm.h"

namespace tvkm {
namespace {

enum class Form { Homogeneous, Coord, Normal };

// Vector k of src through m into vector k of dst: 4 elements for the
// homogeneous image, N for the others.  The source is extended to
// (v, 0, ..., w), w 0 for a direction and 1 for a point; v4 is taken whole.
template <int N, Form form, class S, class D>
TvkStatus transformOne(const M4& m, const S& src, const D& dst, int k)
{
    F4 o = rowTimes(loadExtended<N>(src, k, form == Form::Normal ? 0.0f : 1.0f), m);
    if constexpr (form == Form::Homogeneous) {
        storeF4(dst, o, k);
        return tvkStsNoErr;
    }
    if constexpr (form == Form::Coord) {
        if (o[3] == 0 || !std::isfinite(o[3]))
            return tvkStsDivByZeroErr;
        o = o / o[3];
    }
    VecF<N> out;
    for (int i = 0; i < N; ++i)
        out[i] = o[i];
    storeF<N>(dst, out, k);
    return tvkStsNoErr;
}

// count vectors; a point at infinity stops the Coord form with a status,
// the vectors before it transformed.
template <int N, Form form, class M, class S, class D>
TvkStatus transformAll(const M& mView, const S& src, const D& dst, int count)
{
    const M4 m = loadM4(mView);
    for (int k = 0; k < count; ++k)
        if (TvkStatus s = transformOne<N, form>(m, src, dst, k))
            return s;
    return tvkStsNoErr;
}

// The fixed-size operands are always packed; the general form takes the
// packed path when its element strides are the element size.
template <int N, Form form>
TvkStatus transform(
    const Strided<Tvk32f>& mView, const Strided<Tvk32f>& src, const Strided<Tvk32f>& dst, int count)
{
    if (TvkStatus s = checkAll(mView, src, dst))
        return s;
    if (count <= 0)
        return tvkStsCountErr;
    return withPacked<Tvk32f>(
        [&](const auto& m, const auto& s, const auto& d) { return transformAll<N, form>(m, s, d, count); },
        mView, src, dst);
}

Strided<Tvk32f> m4(const Tvk32f* p)
{
    return fixedView(p, 4);
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

#define TVKM_TRANSFORM(name, N, form)                                                             \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(name, m4v##N)                                             \
    {                                                                                             \
        return transform<N, form>(m4(src1), fixedView(src2, N), fixedView(dst, 4), 1);            \
    }                                                                                             \
    extern "C" TVK_API TVKM_3D_ARRAY_SIG(name, m4v##N##a)                                         \
    {                                                                                             \
        return transform<N, form>(                                                                \
            m4(src1), fixedArrayView(src2, src2Stride0), fixedArrayView(dst, dstStride0), count); \
    }

TVKM_TRANSFORM(AffineTransform, 2, Form::Homogeneous)
TVKM_TRANSFORM(AffineTransform, 3, Form::Homogeneous)
TVKM_TRANSFORM(AffineTransform, 4, Form::Homogeneous)
TVKM_TRANSFORM(AffineTransformCoord, 2, Form::Coord)
TVKM_TRANSFORM(AffineTransformCoord, 3, Form::Coord)
TVKM_TRANSFORM(AffineTransformNormal, 2, Form::Normal)
TVKM_TRANSFORM(AffineTransformNormal, 3, Form::Normal)

// A general 4x4 matrix and general vector arrays, with their strides.
extern "C" TVK_API TVKM_3D_AFFINE3DH_SIG
{
    return transform<4, Form::Homogeneous>(TVKM_VIEW(m, S, Tvk32f, src1, 4),
        TVKM_VIEW(va, S, Tvk32f, src2, 4), TVKM_VIEW(va, S, Tvk32f, dst, 4), count);
}
