// Vectors transformed by a 4x4 matrix, one or an array of them: the
// homogeneous image (AffineTransform, AffineTransform3DH), the point
// divided by its w (Coord) and the direction without translation (Normal).
#include "fixed.h"
#include "tvkm.h"

namespace tvkm {
namespace {

enum class Form { Homogeneous, Coord, Normal };

// The source vector of N elements extended to 4: (v, 0, ..., w) where w is
// 0 for a direction and 1 for a point; v4 is taken whole.
template <int N> VecD<4> extend(const VecD<N>& v, Form form)
{
    VecD<4> x = {0, 0, 0, form == Form::Normal ? 0.0 : 1.0};
    for (int i = 0; i < N; ++i)
        x[i] = v[i];
    return x;
}

// Vector k of src through m into vector k of dst: 4 elements for the
// homogeneous image, N for the others.
template <int N, class S, class D>
TvkStatus transformOne(const M4D& m, const S& src, const D& dst, int k, Form form)
{
    VecD<4> o = rowTimes(extend<N>(loadVec<N>(src, k), form), m);
    if (form == Form::Homogeneous) {
        storeVec<4>(dst, o, k);
        return tvkStsNoErr;
    }
    if (form == Form::Coord) {
        if (o[3] == 0 || !std::isfinite(o[3]))
            return tvkStsDivByZeroErr;
        for (int i = 0; i < 3; ++i)
            o[i] /= o[3];
    }
    VecD<N> out;
    for (int i = 0; i < N; ++i)
        out[i] = o[i];
    storeVec<N>(dst, out, k);
    return tvkStsNoErr;
}

// count vectors; a point at infinity stops the Coord form with a status,
// the vectors before it transformed.
template <int N, class M, class S, class D>
TvkStatus transform(const M& mView, const S& src, const D& dst, int count, Form form)
{
    if (TvkStatus s = checkAll(mView, src, dst))
        return s;
    if (count <= 0)
        return tvkStsCountErr;
    const M4D m = loadM4(mView);
    for (int k = 0; k < count; ++k)
        if (TvkStatus s = transformOne<N>(m, src, dst, k, form))
            return s;
    return tvkStsNoErr;
}

Strided<Tvk32f> m4(const Tvk32f* p)
{
    return fixedView(p, 4);
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

#define TVKM_TRANSFORM(name, N, form)                                                                   \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(name, m4v##N)                                                   \
    {                                                                                                   \
        return transform<N>(m4(src1), fixedView(src2, N), fixedView(dst, 4), 1, form);                  \
    }                                                                                                   \
    extern "C" TVK_API TVKM_3D_ARRAY_SIG(name, m4v##N##a)                                               \
    {                                                                                                   \
        return transform<N>(                                                                            \
            m4(src1), fixedArrayView(src2, src2Stride0), fixedArrayView(dst, dstStride0), count, form); \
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
    return transform<4>(TVKM_VIEW(m, S, Tvk32f, src1, 4), TVKM_VIEW(va, S, Tvk32f, src2, 4),
        TVKM_VIEW(va, S, Tvk32f, dst, 4), count, Form::Homogeneous);
}
