// 3D graphics: 4x4 single-precision matrices built from scalars, row-major,
// for row vectors (v' = v x M, translation in the last row).  Degenerate
// arguments (a zero-width volume, near plane equal to far) are refused
// instead of producing infinities.
#include <cmath>

#include "fixed.h"
#include "tvkm.h"

namespace tvkm {
namespace {

// The matrix goes straight from its rows in registers to the destination.
TvkStatus write4x4(Tvk32f* pDst, const M4& m)
{
    if (!pDst)
        return tvkStsNullPtrErr;
    storeM4(pDst, m);
    return tvkStsNoErr;
}

bool nonZero(float x)
{
    return x != 0.0f && std::isfinite(x);
}

// sin and cos of an infinite or NaN angle raise the invalid flag and give
// NaN entries: such an angle is refused.
bool angles(float a, float b = 0.0f, float c = 0.0f)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

struct SinCos {
    float s, c;
    explicit SinCos(float a) : s(std::sin(a)), c(std::cos(a)) { }
};

M4 rotX(SinCos a)
{
    return {{F4{1, 0, 0, 0}, F4{0, a.c, a.s, 0}, F4{0, -a.s, a.c, 0}, F4{0, 0, 0, 1}}};
}
M4 rotY(SinCos a)
{
    return {{F4{a.c, 0, -a.s, 0}, F4{0, 1, 0, 0}, F4{a.s, 0, a.c, 0}, F4{0, 0, 0, 1}}};
}
M4 rotZ(SinCos a)
{
    return {{F4{a.c, a.s, 0, 0}, F4{-a.s, a.c, 0, 0}, F4{0, 0, 1, 0}, F4{0, 0, 0, 1}}};
}

// Roll about z first, then pitch about x, then yaw about y: the product
// rotZ(roll) x rotX(pitch) x rotY(yaw) written out, its zeros left out.
M4 yawPitchRoll(SinCos y, SinCos x, SinCos z)
{
    const float szsx = z.s * x.s, czsx = z.c * x.s;
    return {{F4{z.c * y.c + szsx * y.s, z.s * x.c, -z.c * y.s + szsx * y.c, 0},
        F4{-z.s * y.c + czsx * y.s, z.c * x.c, z.s * y.s + czsx * y.c, 0}, F4{x.c * y.s, -x.s, x.c * y.c, 0},
        F4{0, 0, 0, 1}}};
}

// A perspective projection: x and y scaled and, for an off-centre window,
// shifted in proportion to depth; depth q z - zn q along the viewing
// direction, w the viewing distance.  rh: +1 for the left-handed, -1 for
// the right-handed form (the sign of the viewing direction along z).
M4 perspectiveMatrix(float xScale, float yScale, float xShift, float yShift, float zn, float zf, float rh)
{
    const float q = zf / (zf - zn);
    return {{F4{xScale, 0, 0, 0}, F4{0, yScale, 0, 0}, F4{xShift, yShift, rh * q, rh}, F4{0, 0, -zn * q, 0}}};
}

TvkStatus perspective(Tvk32f* d, float w, float h, float zn, float zf, float rh)
{
    if (!nonZero(w) || !nonZero(h) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    return write4x4(d, perspectiveMatrix(2 * zn / w, 2 * zn / h, 0, 0, zn, zf, rh));
}

TvkStatus perspectiveFov(Tvk32f* d, float fovY, float aspect, float zn, float zf, float rh)
{
    if (!angles(fovY))
        return tvkStsBadArgErr;
    const float t = std::tan(fovY / 2);
    if (!nonZero(t) || !nonZero(aspect) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    const float ys = 1 / t, xs = ys / aspect;
    return write4x4(d, perspectiveMatrix(xs, ys, 0, 0, zn, zf, rh));
}

TvkStatus perspectiveOffCenter(Tvk32f* d, float l, float r, float b, float t, float zn, float zf, float rh)
{
    if (!nonZero(r - l) || !nonZero(t - b) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    return write4x4(d,
        perspectiveMatrix(2 * zn / (r - l), 2 * zn / (t - b), -rh * (l + r) / (r - l),
            -rh * (t + b) / (t - b), zn, zf, rh));
}

TvkStatus orthoOffCenter(Tvk32f* d, float l, float r, float b, float t, float zn, float zf, float rh)
{
    if (!nonZero(r - l) || !nonZero(t - b) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    const float dz = zf - zn;
    return write4x4(d,
        {{F4{2 / (r - l), 0, 0, 0}, F4{0, 2 / (t - b), 0, 0}, F4{0, 0, rh / dz, 0},
            F4{(l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1}}});
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

extern "C" {

TVK_API TvkStatus tvkmIdentity_m4_32f(Tvk32f* d)
{
    return write4x4(d, {{F4{1, 0, 0, 0}, F4{0, 1, 0, 0}, F4{0, 0, 1, 0}, F4{0, 0, 0, 1}}});
}
TVK_API TvkStatus tvkmScaling_m4_32f(Tvk32f* d, Tvk32f x, Tvk32f y, Tvk32f z)
{
    return write4x4(d, {{F4{x, 0, 0, 0}, F4{0, y, 0, 0}, F4{0, 0, z, 0}, F4{0, 0, 0, 1}}});
}
TVK_API TvkStatus tvkmTranslation_m4_32f(Tvk32f* d, Tvk32f x, Tvk32f y, Tvk32f z)
{
    return write4x4(d, {{F4{1, 0, 0, 0}, F4{0, 1, 0, 0}, F4{0, 0, 1, 0}, F4{x, y, z, 1}}});
}
TVK_API TvkStatus tvkmRotationX_m4_32f(Tvk32f* d, Tvk32f a)
{
    if (!angles(a))
        return tvkStsBadArgErr;
    return write4x4(d, rotX(SinCos(a)));
}
TVK_API TvkStatus tvkmRotationY_m4_32f(Tvk32f* d, Tvk32f a)
{
    if (!angles(a))
        return tvkStsBadArgErr;
    return write4x4(d, rotY(SinCos(a)));
}
TVK_API TvkStatus tvkmRotationZ_m4_32f(Tvk32f* d, Tvk32f a)
{
    if (!angles(a))
        return tvkStsBadArgErr;
    return write4x4(d, rotZ(SinCos(a)));
}
TVK_API TvkStatus tvkmRotationYawPitchRoll_m4_32f(Tvk32f* d, Tvk32f yaw, Tvk32f pitch, Tvk32f roll)
{
    if (!angles(yaw, pitch, roll))
        return tvkStsBadArgErr;
    return write4x4(d, yawPitchRoll(SinCos(yaw), SinCos(pitch), SinCos(roll)));
}
TVK_API TvkStatus tvkmPerspectiveRH_m4_32f(Tvk32f* d, Tvk32f w, Tvk32f h, Tvk32f zn, Tvk32f zf)
{
    return perspective(d, w, h, zn, zf, -1);
}
TVK_API TvkStatus tvkmPerspectiveLH_m4_32f(Tvk32f* d, Tvk32f w, Tvk32f h, Tvk32f zn, Tvk32f zf)
{
    return perspective(d, w, h, zn, zf, 1);
}
TVK_API TvkStatus tvkmPerspectiveFovRH_m4_32f(Tvk32f* d, Tvk32f f, Tvk32f a, Tvk32f zn, Tvk32f zf)
{
    return perspectiveFov(d, f, a, zn, zf, -1);
}
TVK_API TvkStatus tvkmPerspectiveFovLH_m4_32f(Tvk32f* d, Tvk32f f, Tvk32f a, Tvk32f zn, Tvk32f zf)
{
    return perspectiveFov(d, f, a, zn, zf, 1);
}
TVK_API TvkStatus tvkmPerspectiveOffCenterRH_m4_32f(
    Tvk32f* d, Tvk32f l, Tvk32f r, Tvk32f b, Tvk32f t, Tvk32f zn, Tvk32f zf)
{
    return perspectiveOffCenter(d, l, r, b, t, zn, zf, -1);
}
TVK_API TvkStatus tvkmPerspectiveOffCenterLH_m4_32f(
    Tvk32f* d, Tvk32f l, Tvk32f r, Tvk32f b, Tvk32f t, Tvk32f zn, Tvk32f zf)
{
    return perspectiveOffCenter(d, l, r, b, t, zn, zf, 1);
}
TVK_API TvkStatus tvkmOrthoRH_m4_32f(Tvk32f* d, Tvk32f w, Tvk32f h, Tvk32f zn, Tvk32f zf)
{
    return orthoOffCenter(d, -w / 2, w / 2, -h / 2, h / 2, zn, zf, -1);
}
TVK_API TvkStatus tvkmOrthoLH_m4_32f(Tvk32f* d, Tvk32f w, Tvk32f h, Tvk32f zn, Tvk32f zf)
{
    return orthoOffCenter(d, -w / 2, w / 2, -h / 2, h / 2, zn, zf, 1);
}
TVK_API TvkStatus tvkmOrthoOffCenterRH_m4_32f(
    Tvk32f* d, Tvk32f l, Tvk32f r, Tvk32f b, Tvk32f t, Tvk32f zn, Tvk32f zf)
{
    return orthoOffCenter(d, l, r, b, t, zn, zf, -1);
}
TVK_API TvkStatus tvkmOrthoOffCenterLH_m4_32f(
    Tvk32f* d, Tvk32f l, Tvk32f r, Tvk32f b, Tvk32f t, Tvk32f zn, Tvk32f zf)
{
    return orthoOffCenter(d, l, r, b, t, zn, zf, 1);
}

}  // extern "C"
