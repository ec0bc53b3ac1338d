// 3D graphics: 4x4 single-precision matrices built from scalars, row-major,
// for row vectors (v' = v x M, translation in the last row).  Degenerate
// arguments (a zero-width volume, near plane equal to far) are refused
// instead of producing infinities.
#include <cmath>

#include "operand.h"
#include "tvkm.h"

namespace tvkm {
namespace {

using M4 = float[16];

TvkStatus write4x4(Tvk32f* pDst, const M4& m)
{
    if (!pDst)
        return tvkStsNullPtrErr;
    std::memcpy(pDst, m, sizeof(M4));  // destination may be misaligned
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

void product(const M4& a, const M4& b, M4& out)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int l = 0; l < 4; ++l)
                s += a[i * 4 + l] * b[l * 4 + j];
            out[i * 4 + j] = s;
        }
}

void rotX(float a, M4& m)
{
    const float c = std::cos(a), s = std::sin(a);
    const M4 r = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    std::memcpy(m, r, sizeof r);
}
void rotY(float a, M4& m)
{
    const float c = std::cos(a), s = std::sin(a);
    const M4 r = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    std::memcpy(m, r, sizeof r);
}
void rotZ(float a, M4& m)
{
    const float c = std::cos(a), s = std::sin(a);
    const M4 r = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(m, r, sizeof r);
}

// rh: +1 for the left-handed, -1 for the right-handed form (the sign of the
// viewing direction along z).
TvkStatus perspective(Tvk32f* d, float w, float h, float zn, float zf, float rh)
{
    if (!nonZero(w) || !nonZero(h) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    const float q = zf / (zf - zn);
    const M4 m = {2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, rh * q, rh, 0, 0, -zn * q, 0};
    return write4x4(d, m);
}

TvkStatus perspectiveFov(Tvk32f* d, float fovY, float aspect, float zn, float zf, float rh)
{
    if (!angles(fovY))
        return tvkStsBadArgErr;
    const float t = std::tan(fovY / 2);
    if (!nonZero(t) || !nonZero(aspect) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    const float ys = 1 / t, xs = ys / aspect, q = zf / (zf - zn);
    const M4 m = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, rh * q, rh, 0, 0, -zn * q, 0};
    return write4x4(d, m);
}

TvkStatus perspectiveOffCenter(Tvk32f* d, float l, float r, float b, float t, float zn, float zf, float rh)
{
    if (!nonZero(r - l) || !nonZero(t - b) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    const float q = zf / (zf - zn);
    const M4 m = {2 * zn / (r - l), 0, 0, 0, 0, 2 * zn / (t - b), 0, 0, -rh * (l + r) / (r - l),
        -rh * (t + b) / (t - b), rh * q, rh, 0, 0, -zn * q, 0};
    return write4x4(d, m);
}

TvkStatus orthoOffCenter(Tvk32f* d, float l, float r, float b, float t, float zn, float zf, float rh)
{
    if (!nonZero(r - l) || !nonZero(t - b) || !nonZero(zf - zn))
        return tvkStsBadArgErr;
    const float dz = zf - zn;
    const M4 m = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, rh / dz, 0, (l + r) / (l - r),
        (t + b) / (b - t), zn / (zn - zf), 1};
    return write4x4(d, m);
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

extern "C" {

TVK_API TvkStatus tvkmIdentity_m4_32f(Tvk32f* d)
{
    const M4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return write4x4(d, m);
}
TVK_API TvkStatus tvkmScaling_m4_32f(Tvk32f* d, Tvk32f x, Tvk32f y, Tvk32f z)
{
    const M4 m = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    return write4x4(d, m);
}
TVK_API TvkStatus tvkmTranslation_m4_32f(Tvk32f* d, Tvk32f x, Tvk32f y, Tvk32f z)
{
    const M4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    return write4x4(d, m);
}
TVK_API TvkStatus tvkmRotationX_m4_32f(Tvk32f* d, Tvk32f a)
{
    if (!angles(a))
        return tvkStsBadArgErr;
    M4 m;
    rotX(a, m);
    return write4x4(d, m);
}
TVK_API TvkStatus tvkmRotationY_m4_32f(Tvk32f* d, Tvk32f a)
{
    if (!angles(a))
        return tvkStsBadArgErr;
    M4 m;
    rotY(a, m);
    return write4x4(d, m);
}
TVK_API TvkStatus tvkmRotationZ_m4_32f(Tvk32f* d, Tvk32f a)
{
    if (!angles(a))
        return tvkStsBadArgErr;
    M4 m;
    rotZ(a, m);
    return write4x4(d, m);
}
// Roll about z first, then pitch about x, then yaw about y.
TVK_API TvkStatus tvkmRotationYawPitchRoll_m4_32f(Tvk32f* d, Tvk32f yaw, Tvk32f pitch, Tvk32f roll)
{
    if (!angles(yaw, pitch, roll))
        return tvkStsBadArgErr;
    M4 z, x, y, zx, out;
    rotZ(roll, z);
    rotX(pitch, x);
    rotY(yaw, y);
    product(z, x, zx);
    product(zx, y, out);
    return write4x4(d, out);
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
