// 3D matrices checked by what they do to points, not by their formulas.
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tvkm.h"

namespace {

using M4 = std::array<float, 16>;

// Calls a builder with a destination misaligned by one byte.
template <class F> M4 build(F f)
{
    // One spare byte, so the destination can start at raw + 1, off a float boundary.
    unsigned char raw[sizeof(M4) + 1];
    // Every builder used here must return 0.
    EXPECT_EQ(f(reinterpret_cast<Tvk32f*>(raw + 1)), 0);
    M4 m;
    // The misaligned result is copied out with memcpy into an aligned array.
    std::memcpy(m.data(), raw + 1, sizeof m);
    return m;
}

// Row vector (x, y, z, 1) times m, divided by w.
std::array<float, 3> apply(const M4& m, float x, float y, float z)
{
    // A row vector with w = 1. o starts at zero because it accumulates.
    float v[4] = {x, y, z, 1}, o[4] = {};
    // o[j] = sum over i of v[i] * m[i * 4 + j], with m read row-major. A translation therefore
    // acts through row 3.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            o[j] += v[i] * m[i * 4 + j];
    // Division by w. Affine matrices keep w = 1; a perspective matrix makes w depend on z.
    return {o[0] / o[3], o[1] / o[3], o[2] / o[3]};
}

// Row-major 4x4 product: o[i][j] = sum over l of a[i][l] * b[l][j].
M4 product(const M4& a, const M4& b)
{
    M4 o{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int l = 0; l < 4; ++l)
                o[i * 4 + j] += a[i * 4 + l] * b[l * 4 + j];
    return o;
}

// Absolute tolerance of 1e-5 on each component.
void expectNear(std::array<float, 3> got, std::array<float, 3> want)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
}

TEST(Graphics3d, AffineBuildersMovePoints)
{
    expectNear(apply(build([](Tvk32f* d) { return tvkmIdentity_m4_32f(d); }), 1, 2, 3), {1, 2, 3});
    // (1, 2, 3) scaled by (0.1, 0.2, 0.3) gives (0.1, 0.4, 0.9). The translation adds the same
    // three values instead.
    expectNear(apply(build([](Tvk32f* d) { return tvkmScaling_m4_32f(d, 0.1f, 0.2f, 0.3f); }), 1, 2, 3),
        {0.1f, 0.4f, 0.9f});
    expectNear(apply(build([](Tvk32f* d) { return tvkmTranslation_m4_32f(d, 0.1f, 0.2f, 0.3f); }), 1, 2, 3),
        {1.1f, 2.2f, 3.3f});
    const float q = float(M_PI / 2);
    // With row vectors, a quarter turn about x sends +y to +z, about y sends +z to +x, and about z
    // sends +x to +y.
    expectNear(apply(build([q](Tvk32f* d) { return tvkmRotationX_m4_32f(d, q); }), 0, 1, 0), {0, 0, 1});
    expectNear(apply(build([q](Tvk32f* d) { return tvkmRotationY_m4_32f(d, q); }), 0, 0, 1), {1, 0, 0});
    expectNear(apply(build([q](Tvk32f* d) { return tvkmRotationZ_m4_32f(d, q); }), 1, 0, 0), {0, 1, 0});
}

TEST(Graphics3d, YawPitchRollIsRollThenPitchThenYaw)
{
    // Roll 0.3, pitch 0.2 and yaw 0.1, matching the ypr call's arguments in yaw, pitch, roll
    // order.
    M4 z = build([](Tvk32f* d) { return tvkmRotationZ_m4_32f(d, 0.3f); });
    M4 x = build([](Tvk32f* d) { return tvkmRotationX_m4_32f(d, 0.2f); });
    M4 y = build([](Tvk32f* d) { return tvkmRotationY_m4_32f(d, 0.1f); });
    M4 ypr = build([](Tvk32f* d) { return tvkmRotationYawPitchRoll_m4_32f(d, 0.1f, 0.2f, 0.3f); });
    // v * Z * X * Y applies Z first, so this reference is roll, then pitch, then yaw.
    M4 ref = product(product(z, x), y);
    // An entrywise tolerance of 1e-6.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ypr[i], ref[i], 1e-6f);
}

// Each projection sends its near plane to depth 0 and its far plane to 1,
// and the corners of its window to the corners of the unit square.
TEST(Graphics3d, ProjectionsMapTheViewVolume)
{
    // These must match the near and far arguments literally written in each builder below (0.1 and
    // 0.9).
    const float zn = 0.1f, zf = 0.9f;
    struct Case {
        const char* name;
        M4 m;
        float sign;  // +1: looks along +z (LH), -1: along -z (RH)
        // The window on the near plane. PerspectiveLH with width and height 0.5 gives l = b =
        // -0.25 and r = t = 0.25.
        float l, r, b, t;
        bool perspective;
    } cases[] = {
        {"PerspectiveLH",
            build([](Tvk32f* d) { return tvkmPerspectiveLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }), 1, -0.25f,
            0.25f, -0.25f, 0.25f, true},
        {"PerspectiveRH",
            build([](Tvk32f* d) { return tvkmPerspectiveRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }), -1, -0.25f,
            0.25f, -0.25f, 0.25f, true},
        {"PerspectiveOffCenterLH", build([](Tvk32f* d) {
             return tvkmPerspectiveOffCenterLH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f);
         }),
            1, 0.1f, 0.9f, 0.1f, 0.9f, true},
        {"PerspectiveOffCenterRH", build([](Tvk32f* d) {
             return tvkmPerspectiveOffCenterRH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f);
         }),
            -1, 0.1f, 0.9f, 0.1f, 0.9f, true},
        {"OrthoLH", build([](Tvk32f* d) { return tvkmOrthoLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }), 1, -0.25f,
            0.25f, -0.25f, 0.25f, false},
        {"OrthoRH", build([](Tvk32f* d) { return tvkmOrthoRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }), -1,
            -0.25f, 0.25f, -0.25f, 0.25f, false},
        {"OrthoOffCenterLH", build([](Tvk32f* d) {
             return tvkmOrthoOffCenterLH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f);
         }),
            1, 0.1f, 0.9f, 0.1f, 0.9f, false},
        {"OrthoOffCenterRH", build([](Tvk32f* d) {
             return tvkmOrthoOffCenterRH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f);
         }),
            -1, 0.1f, 0.9f, 0.1f, 0.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The near plane's z coordinate: +zn for LH cases, -zn for RH cases.
        const float near = c.sign * zn;
        // The bottom-left window corner on the near plane must land on (-1, -1) at depth 0.
        expectNear(apply(c.m, c.l, c.b, near), {-1, -1, 0});
        expectNear(apply(c.m, c.r, c.t, near), {1, 1, 0});
        // On the far plane a perspective window is zf / zn times larger.
        const float k = c.perspective ? zf / zn : 1;
        // For perspective k = 0.9 / 0.1 = 9. PerspectiveLH's corner becomes (2.25, 2.25, 0.9), and
        // it must map to (1, 1, 1).
        expectNear(apply(c.m, c.r * k, c.t * k, c.sign * zf), {1, 1, 1});
    }
}

TEST(Graphics3d, FieldOfViewMatchesItsAngle)
{
    // These must equal the literal fov and aspect inside the builders, which are non-capturing
    // lambdas.
    const float fov = 0.5f, aspect = 0.5f;
    for (float sign : {1.0f, -1.0f}) {
        M4 m = sign > 0
            ? build([](Tvk32f* d) { return tvkmPerspectiveFovLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); })
            : build([](Tvk32f* d) { return tvkmPerspectiveFovRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); });
        // Half the height of the near window is zn * tan(fov / 2), with zn = 0.1; the half width
        // is that times aspect. That corner must map to (1, 1).
        const float y = 0.1f * std::tan(fov / 2), x = y * aspect;
        expectNear(apply(m, x, y, sign * 0.1f), {1, 1, 0});
        // The centre of the far plane maps to depth 1.
        expectNear(apply(m, 0, 0, sign * 0.9f), {0, 0, 1});
    }
}

TEST(Graphics3d, DegenerateArgumentsAreRefused)
{
    Tvk32f d[16];
    // Each call gets one degenerate argument: near equal to far, zero width, zero field of view,
    // or left equal to right. Any negative status counts as a refusal.
    EXPECT_LT(tvkmPerspectiveLH_m4_32f(d, 0.5f, 0.5f, 0.3f, 0.3f), 0);
    EXPECT_LT(tvkmOrthoRH_m4_32f(d, 0.0f, 0.5f, 0.1f, 0.9f), 0);
    EXPECT_LT(tvkmPerspectiveFovLH_m4_32f(d, 0.0f, 0.5f, 0.1f, 0.9f), 0);
    EXPECT_LT(tvkmOrthoOffCenterLH_m4_32f(d, 0.1f, 0.1f, 0.1f, 0.9f, 0.1f, 0.9f), 0);
    // A null destination must be reported specifically as tvkStsNullPtrErr.
    EXPECT_EQ(tvkmIdentity_m4_32f(nullptr), tvkStsNullPtrErr);
}

// The invalid, zero-divide, overflow and underflow flags raised by f.
template <class F> int badFlags(F f)
{
    // Flags are cleared before the call, so only flags raised by f are seen.
    std::feclearexcept(FE_ALL_EXCEPT);
    f();
    // Inexact is left out of the mask.
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
    // Flags are cleared afterwards, so the next check starts clean.
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}

// The benchmark's own arguments are ordinary data: no builder may leave a
// flag behind, because the timing tool checks the status words after every
// measurement.
TEST(Graphics3d, BenchmarkArgumentsRaiseNoFloatingPointFlags)
{
    unsigned char raw[16 * sizeof(Tvk32f) + 1];
    // One misaligned destination; every lambda captures it by value.
    Tvk32f* d = reinterpret_cast<Tvk32f*>(raw + 1);
    const struct {
        const char* name;
        std::function<TvkStatus()> call;
    } cases[] = {
        {"Identity", [d] { return tvkmIdentity_m4_32f(d); }},
        {"Scaling", [d] { return tvkmScaling_m4_32f(d, 0.1f, 0.2f, 0.3f); }},
        {"Translation", [d] { return tvkmTranslation_m4_32f(d, 0.1f, 0.2f, 0.3f); }},
        {"RotationX", [d] { return tvkmRotationX_m4_32f(d, 0.3f); }},
        {"RotationY", [d] { return tvkmRotationY_m4_32f(d, 0.3f); }},
        {"RotationZ", [d] { return tvkmRotationZ_m4_32f(d, 0.3f); }},
        {"RotationYawPitchRoll", [d] { return tvkmRotationYawPitchRoll_m4_32f(d, 0.1f, 0.2f, 0.3f); }},
        {"PerspectiveRH", [d] { return tvkmPerspectiveRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"PerspectiveLH", [d] { return tvkmPerspectiveLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"PerspectiveFovRH", [d] { return tvkmPerspectiveFovRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"PerspectiveFovLH", [d] { return tvkmPerspectiveFovLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"PerspectiveOffCenterRH",
            [d] { return tvkmPerspectiveOffCenterRH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
        {"PerspectiveOffCenterLH",
            [d] { return tvkmPerspectiveOffCenterLH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
        {"OrthoRH", [d] { return tvkmOrthoRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"OrthoLH", [d] { return tvkmOrthoLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"OrthoOffCenterRH",
            [d] { return tvkmOrthoOffCenterRH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
        {"OrthoOffCenterLH",
            [d] { return tvkmOrthoOffCenterLH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is preset to a value no call returns here, so a lambda that never assigns it
        // fails.
        TvkStatus status = -99;
        EXPECT_EQ(badFlags([&] { status = c.call(); }), 0);
        EXPECT_EQ(status, tvkStsNoErr);
    }
}

// An angle that is not finite has no rotation: refused, rather than NaN
// entries reported as success, and without raising the invalid flag.
TEST(Graphics3d, NonFiniteAnglesAreRefused)
{
    Tvk32f d[16];
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<TvkStatus()> call;
    } cases[] = {
        {"RotationX inf", [&] { return tvkmRotationX_m4_32f(d, inf); }},
        {"RotationY nan", [&] { return tvkmRotationY_m4_32f(d, nan); }},
        {"RotationZ -inf", [&] { return tvkmRotationZ_m4_32f(d, -inf); }},
        {"YawPitchRoll pitch inf", [&] { return tvkmRotationYawPitchRoll_m4_32f(d, 0.1f, inf, 0.3f); }},
        {"YawPitchRoll roll nan", [&] { return tvkmRotationYawPitchRoll_m4_32f(d, 0.1f, 0.2f, nan); }},
        {"PerspectiveFovLH fov inf", [&] { return tvkmPerspectiveFovLH_m4_32f(d, inf, 0.5f, 0.1f, 0.9f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TvkStatus status = 0;
        // Only the invalid flag must stay clear here; other flags are not checked.
        EXPECT_EQ(badFlags([&] { status = c.call(); }) & FE_INVALID, 0);
        EXPECT_EQ(status, tvkStsBadArgErr);
    }
}

TEST(LibVersion, NamesTheLibrary)
{
    // The version record must exist, name the library "tvkm", and carry non-null version and
    // build-date strings.
    const TvkLibraryVersion* v = tvkmGetLibVersion();
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->Name, "tvkm");
    EXPECT_NE(v->Version, nullptr);
    EXPECT_NE(v->BuildDate, nullptr);
}

}  // namespace
