// 3D graphics on packed 4x4 matrices read from operands: identity check,
// transposition, products, rotation about an axis and view matrices.
#include "fixed.h"
#include "tvkm.h"

namespace tvkm {
namespace {

using View = Strided<Tvk32f>;

View m4(const Tvk32f* p)
{
    return fixedView(p, 4);
}

TvkStatus isIdentity(const View& a, int* pResult)
{
    if (TvkStatus s = checkAll(a))
        return s;
    if (!pResult)
        return tvkStsNullPtrErr;
    const VecF<16> m = loadF<16>(fixedPacked(a));
    bool same = true;
    for (int i = 0; i < 16; ++i)
        same = same && m[i] == (i % 5 == 0 ? 1.0f : 0.0f);
    store<int>(pResult, same ? 1 : 0);  // the answer may sit at any address
    return tvkStsNoErr;
}

// dst = f(a, b) for whole 4x4 matrices; every source is read before the
// destination is written, so a destination may be a source.
template <class F> TvkStatus matrices(const View& a, const View& b, const View& d, F f)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    storeM4(fixedPacked(d), f(loadM4(fixedPacked(a)), loadM4(fixedPacked(b))));
    return tvkStsNoErr;
}

// The 4x4 matrix with the 3x3 block r (row by row) and the translation t
// in its last row, each entry rounded once to float.
M4 affineRows(const VecD<9>& r, const VecD<3>& t = {0, 0, 0})
{
    auto row = [&](int i) { return F4{float(r[i * 3]), float(r[i * 3 + 1]), float(r[i * 3 + 2]), 0.0f}; };
    return {{row(0), row(1), row(2), F4{float(t[0]), float(t[1]), float(t[2]), 1.0f}}};
}

// Rotation by angle about the axis, counter-clockwise looking down the
// axis towards the origin (RotationX is the axis (1, 0, 0)).
TvkStatus rotationAxis(const View& axis, const View& d, float angle)
{
    if (TvkStatus s = checkAll(axis, d))
        return s;
    if (!std::isfinite(angle))
        return tvkStsBadArgErr;
    VecD<3> k = widen<3>(loadF<3>(fixedPacked(axis)));
    if (!normalize<3>(k))
        return tvkStsDivByZeroErr;
    const double c = std::cos(double(angle)), s = std::sin(double(angle)), t = 1 - c;
    // Row-vector form: the transpose of the column-vector rotation.
    storeM4(fixedPacked(d),
        affineRows({t * k[0] * k[0] + c, t * k[0] * k[1] + s * k[2], t * k[0] * k[2] - s * k[1],
            t * k[0] * k[1] - s * k[2], t * k[1] * k[1] + c, t * k[1] * k[2] + s * k[0],
            t * k[0] * k[2] + s * k[1], t * k[1] * k[2] - s * k[0], t * k[2] * k[2] + c}));
    return tvkStsNoErr;
}

// The view from eye towards at with up as the upward direction: eye goes
// to the origin and the line of sight to +z (LH) or -z (RH).  A line of
// sight of no length, or one along up, has no view.
TvkStatus lookAt(const View& eyeV, const View& atV, const View& upV, const View& d, bool rightHanded)
{
    if (TvkStatus s = checkAll(eyeV, atV, upV, d))
        return s;
    const VecD<3> eye = widen<3>(loadF<3>(fixedPacked(eyeV))), at = widen<3>(loadF<3>(fixedPacked(atV))),
                  up = widen<3>(loadF<3>(fixedPacked(upV)));
    VecD<3> z;
    for (int i = 0; i < 3; ++i)
        z[i] = rightHanded ? eye[i] - at[i] : at[i] - eye[i];
    if (!normalize<3>(z))
        return tvkStsDivByZeroErr;
    // Up along the line of sight, to the precision of the data, leaves the
    // sideways direction to rounding.
    VecD<3> x = cross3(up, z);
    if (std::sqrt(dot<3>(x, x)) <= 1e-6 * std::sqrt(dot<3>(up, up)) || !normalize<3>(x))
        return tvkStsDivByZeroErr;
    const VecD<3> y = cross3(z, x);
    storeM4(fixedPacked(d),
        affineRows({x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]},
            {-dot<3>(x, eye), -dot<3>(y, eye), -dot<3>(z, eye)}));
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

extern "C" TVK_API TVKM_3D_ISIDENTITY_SIG
{
    return isIdentity(m4(src), pResult);
}
extern "C" TVK_API TVKM_3D_SRC1_SIG(Transpose, m4)
{
    return matrices(m4(src), m4(src), m4(dst), [](const M4& a, const M4&) { return transpose4(a); });
}
extern "C" TVK_API TVKM_3D_SRC2_SIG(MulTranspose, m4)
{
    return matrices(
        m4(src1), m4(src2), m4(dst), [](const M4& a, const M4& b) { return transpose4(mul4(a, b)); });
}
extern "C" TVK_API TVKM_3D_SRC2_SIG(Mul, mm4x4)
{
    return matrices(m4(src1), m4(src2), m4(dst), [](const M4& a, const M4& b) { return mul4(a, b); });
}
extern "C" TVK_API TVKM_3D_SRC1_SIG(RotationAxis, v3m4, Tvk32f angle)
{
    return rotationAxis(fixedView(src, 3), m4(dst), angle);
}
extern "C" TVK_API TVKM_3D_SRC3_SIG(LookAtRH, m4)
{
    return lookAt(m4(src1), m4(src2), m4(src3), m4(dst), true);
}
extern "C" TVK_API TVKM_3D_SRC3_SIG(LookAtLH, m4)
{
    return lookAt(m4(src1), m4(src2), m4(src3), m4(dst), false);
}
