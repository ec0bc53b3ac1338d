// The matrix functions of the 3D family that read operands, checked by
// what they do: the identity check recognises the identity builder's
// matrix, transposition and products against plain ones, LookAt gives an
// orthonormal basis, a projected point comes back when unprojected, the
// transforms move points as the matrix says.  Operands are misaligned.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "packedFixture.h"
#include "tvkm.h"

namespace {

using M4 = std::array<float, 16>;

M4 read(const Packed& p)
{
    M4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = p.get(i);
    return m;
}

M4 randomM4(unsigned seed, float lo = -1000, float hi = 1000)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(lo, hi);
    M4 m;
    for (float& e : m)
        e = d(g);
    return m;
}

double productEntry(const M4& a, const M4& b, int i, int j)
{
    double s = 0;
    for (int l = 0; l < 4; ++l)
        s += double(a[i * 4 + l]) * b[l * 4 + j];
    return s;
}

// Products are formed in float: an entry is within the error bound of a
// float sum of four products, 4 u times the sum of their magnitudes
// (u = 2^-24), of the exact one.  With random signs an entry can be far
// smaller than its terms, so a bound in units of the entry's last place
// would not hold.
double productBound(const M4& a, const M4& b, int i, int j)
{
    double s = 0;
    for (int l = 0; l < 4; ++l)
        s += std::fabs(double(a[i * 4 + l]) * b[l * 4 + j]);
    return 4 * std::ldexp(s, -24);
}

// Row vector (v, w) times m.
std::array<double, 4> times(const float* v, double w, const M4& m)
{
    std::array<double, 4> o{};
    const double x[4] = {v[0], v[1], v[2], w};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            o[j] += x[i] * m[i * 4 + j];
    return o;
}

TEST(Graphics3dMatrices, IsIdentityRecognisesTheIdentityBuilder)
{
    Packed m(16);
    ASSERT_EQ(tvkmIdentity_m4_32f(m.p()), 0);
    unsigned char answer[sizeof(int) + 1];
    int* pAnswer = reinterpret_cast<int*>(answer + 1);
    auto ask = [&] {
        EXPECT_EQ(tvkmIsIdentity_m4_32f(m.p(), pAnswer), 0);
        int v;
        std::memcpy(&v, pAnswer, sizeof v);
        return v;
    };
    EXPECT_EQ(ask(), 1);
    // Any one entry changed, on or off the diagonal, is no identity.
    for (int i : {0, 1, 5, 12, 15}) {
        SCOPED_TRACE(i);
        const float was = m.get(i);
        m.set(i, was + 0.5f);
        EXPECT_EQ(ask(), 0);
        m.set(i, was);
    }
    EXPECT_EQ(tvkmIsIdentity_m4_32f(m.p(), nullptr), tvkStsNullPtrErr);
}

TEST(Graphics3dMatrices, TransposeAndProductsAgainstPlainOnes)
{
    const M4 a = randomM4(1), b = randomM4(2);
    Packed pa = packedM4(a), pb = packedM4(b), d(16);
    ASSERT_EQ(tvkmTranspose_m4_32f(pa.p(), d.p()), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(d.get(i * 4 + j), a[j * 4 + i]);
    ASSERT_EQ(tvkmMul_mm4x4_32f(pa.p(), pb.p(), d.p()), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(d.get(i * 4 + j), productEntry(a, b, i, j), productBound(a, b, i, j));
    ASSERT_EQ(tvkmMulTranspose_m4_32f(pa.p(), pb.p(), d.p()), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(d.get(j * 4 + i), productEntry(a, b, i, j), productBound(a, b, i, j));
    // In place: the destination may be a source.
    ASSERT_EQ(tvkmMul_mm4x4_32f(pa.p(), pb.p(), pa.p()), 0);
    EXPECT_NEAR(pa.get(6), productEntry(a, b, 1, 2), productBound(a, b, 1, 2));
}

TEST(Graphics3dMatrices, RotationAxisTurnsAboutItsAxis)
{
    // About x it is RotationX, whatever the axis' length.
    Packed axis{2.5f, 0, 0}, d(16), rx(16);
    ASSERT_EQ(tvkmRotationAxis_v3m4_32f(axis.p(), d.p(), 0.3f), 0);
    ASSERT_EQ(tvkmRotationX_m4_32f(rx.p(), 0.3f), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(d.get(i), rx.get(i), 1e-6);
    // A general axis stays where it is; other vectors keep their length.
    const float k[3] = {1, -2, 3};
    Packed general{k[0], k[1], k[2]};
    ASSERT_EQ(tvkmRotationAxis_v3m4_32f(general.p(), d.p(), 0.01f), 0);
    const M4 m = read(d);
    const auto fixed = times(k, 0, m);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(fixed[i], k[i], 1e-5);
    const float v[3] = {4, 5, -6};
    const auto turned = times(v, 0, m);
    EXPECT_NEAR(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2], 16 + 25 + 36, 1e-3);
    EXPECT_GT(std::fabs(turned[0] - v[0]) + std::fabs(turned[1] - v[1]), 1e-3);
    Packed zero(3);
    EXPECT_EQ(tvkmRotationAxis_v3m4_32f(zero.p(), d.p(), 0.3f), tvkStsDivByZeroErr);
}

// The view basis is orthonormal, the eye goes to the origin and the target
// onto the z axis, ahead (LH) or behind (RH).
TEST(Graphics3dMatrices, LookAtGivesAnOrthonormalBasis)
{
    using F = TvkStatus (*)(const Tvk32f*, const Tvk32f*, const Tvk32f*, Tvk32f*);
    const struct {
        const char* name;
        F f;
        double ahead;
    } cases[] = {{"LH", tvkmLookAtLH_m4_32f, 1}, {"RH", tvkmLookAtRH_m4_32f, -1}};
    // The sources are whole 4x4 matrices, as the suite passes them: only
    // their first three elements count.
    M4 eyeM = randomM4(3), atM = randomM4(4), upM = randomM4(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Packed eye = packedM4(eyeM), at = packedM4(atM), up = packedM4(upM), d(16);
        ASSERT_EQ(c.f(eye.p(), at.p(), up.p(), d.p()), 0);
        const M4 m = read(d);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double s = 0;
                for (int i = 0; i < 3; ++i)
                    s += double(m[i * 4 + a]) * m[i * 4 + b];
                EXPECT_NEAR(s, a == b ? 1 : 0, 1e-6) << a << "," << b;
            }
        const auto e = times(eyeM.data(), 1, m);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(e[i], 0, 1e-2);
        const auto t = times(atM.data(), 1, m);
        const double dist = std::sqrt((atM[0] - eyeM[0]) * (atM[0] - eyeM[0])
            + (atM[1] - eyeM[1]) * (atM[1] - eyeM[1]) + (atM[2] - eyeM[2]) * (atM[2] - eyeM[2]));
        EXPECT_NEAR(t[0], 0, 1e-2);
        EXPECT_NEAR(t[1], 0, 1e-2);
        EXPECT_NEAR(t[2], c.ahead * dist, 1e-2 * dist);
        // Up lies in the y-z plane of the view, on its upper side.
        const auto u = times(upM.data(), 0, m);
        EXPECT_NEAR(u[0], 0, 1e-2);
        EXPECT_GT(u[1], 0);
        // No line of sight, or one along up: no view.
        EXPECT_EQ(c.f(eye.p(), eye.p(), up.p(), d.p()), tvkStsDivByZeroErr);
        Packed along(16);
        for (int i = 0; i < 3; ++i)
            along.set(i, atM[i] - eyeM[i]);
        EXPECT_EQ(c.f(eye.p(), at.p(), along.p(), d.p()), tvkStsDivByZeroErr);
    }
}

TEST(Graphics3dTransforms, OneVectorByAMatrix)
{
    const M4 m = randomM4(6);
    Packed pm = packedM4(m);
    const float v[4] = {3, -4, 12, 0.5f};
    struct Case {
        const char* name;
        int n;        // source length
        double w;     // the source's w: 1 a point, 0 a direction; -1: v[3]
        bool divide;  // Coord: divided by w
        int out;      // elements written
        TvkStatus (*f)(const Tvk32f*, const Tvk32f*, Tvk32f*);
    } cases[] = {
        {"AffineTransform v2", 2, 1, false, 4, tvkmAffineTransform_m4v2_32f},
        {"AffineTransform v3", 3, 1, false, 4, tvkmAffineTransform_m4v3_32f},
        {"AffineTransform v4", 4, -1, false, 4, tvkmAffineTransform_m4v4_32f},
        {"Coord v2", 2, 1, true, 2, tvkmAffineTransformCoord_m4v2_32f},
        {"Coord v3", 3, 1, true, 3, tvkmAffineTransformCoord_m4v3_32f},
        {"Normal v2", 2, 0, false, 2, tvkmAffineTransformNormal_m4v2_32f},
        {"Normal v3", 3, 0, false, 3, tvkmAffineTransformNormal_m4v3_32f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Packed src(c.n), dst(16);
        for (int i = 0; i < c.n; ++i)
            src.set(i, v[i]);
        ASSERT_EQ(c.f(pm.p(), src.p(), dst.p()), 0);
        float full[3] = {v[0], v[1], c.n > 2 ? v[2] : 0.0f};
        const auto want = times(full, c.w < 0 ? v[3] : c.w, m);
        for (int i = 0; i < c.out; ++i) {
            const double x = c.divide ? want[i] / want[3] : want[i];
            EXPECT_NEAR(dst.get(i), x, 1e-5 * (1 + std::fabs(x)));
        }
        // Nothing beyond what the form writes.
        for (int i = c.out; i < 16; ++i)
            EXPECT_EQ(dst.get(i), 0);
    }
    // A point that the matrix sends to infinity has no coordinates.
    M4 flat = m;
    for (int i = 0; i < 4; ++i)
        flat[i * 4 + 3] = 0;
    Packed pf = packedM4(flat), src{1, 2, 3}, dst(4);
    EXPECT_EQ(tvkmAffineTransformCoord_m4v3_32f(pf.p(), src.p(), dst.p()), tvkStsDivByZeroErr);
}

// Arrays: the vectors at their own distances, count of them.
TEST(Graphics3dTransforms, ArraysAtTheirStrides)
{
    const M4 m = randomM4(7);
    Packed pm = packedM4(m);
    using F = TvkStatus (*)(const Tvk32f*, const Tvk32f*, int, Tvk32f*, int, int);
    const struct {
        const char* name;
        int n, out;
        double w;
        bool divide;
        F f;
    } cases[] = {
        {"AffineTransform v2a", 2, 4, 1, false, tvkmAffineTransform_m4v2a_32f},
        {"AffineTransform v3a", 3, 4, 1, false, tvkmAffineTransform_m4v3a_32f},
        {"AffineTransform v4a", 4, 4, -1, false, tvkmAffineTransform_m4v4a_32f},
        {"Coord v2a", 2, 2, 1, true, tvkmAffineTransformCoord_m4v2a_32f},
        {"Coord v3a", 3, 3, 1, true, tvkmAffineTransformCoord_m4v3a_32f},
        {"Normal v2a", 2, 2, 0, false, tvkmAffineTransformNormal_m4v2a_32f},
        {"Normal v3a", 3, 3, 0, false, tvkmAffineTransformNormal_m4v3a_32f},
    };
    const int count = 3, srcStep = 7, dstStep = 9;  // elements, not multiples of 4 bytes apart: +1 byte below
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> srcRaw(count * (srcStep * 4 + 1) + 8),
            dstRaw(count * (dstStep * 4 + 1) + 8, 0);
        const int s0 = srcStep * 4 + 1, d0 = dstStep * 4 + 1;  // odd byte strides
        unsigned char* src = srcRaw.data() + 3;
        unsigned char* dst = dstRaw.data() + 1;
        std::mt19937 g(c.n);
        std::uniform_real_distribution<float> d(1, 1000);
        std::vector<std::array<float, 4>> in(count);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < c.n; ++i) {
                in[k][i] = d(g);
                std::memcpy(src + k * s0 + i * 4, &in[k][i], 4);
            }
        ASSERT_EQ(
            c.f(pm.p(), reinterpret_cast<Tvk32f*>(src), s0, reinterpret_cast<Tvk32f*>(dst), d0, count), 0);
        for (int k = 0; k < count; ++k) {
            float full[3] = {in[k][0], in[k][1], c.n > 2 ? in[k][2] : 0.0f};
            const auto want = times(full, c.w < 0 ? in[k][3] : c.w, m);
            for (int i = 0; i < c.out; ++i) {
                float got;
                std::memcpy(&got, dst + k * d0 + i * 4, 4);
                const double x = c.divide ? want[i] / want[3] : want[i];
                EXPECT_NEAR(got, x, 1e-5 * (1 + std::fabs(x))) << k << "," << i;
            }
        }
        EXPECT_EQ(c.f(pm.p(), reinterpret_cast<Tvk32f*>(src), s0, reinterpret_cast<Tvk32f*>(dst), d0, 0),
            tvkStsCountErr);
        EXPECT_EQ(c.f(pm.p(), reinterpret_cast<Tvk32f*>(src), -s0, reinterpret_cast<Tvk32f*>(dst), d0, 1),
            tvkStsStrideErr);
    }
}

// The general form: a matrix and vector arrays with strides of their own.
TEST(Graphics3dTransforms, AffineTransform3DHWithGeneralStrides)
{
    const M4 m = randomM4(8);
    const int e = 5, count = 4;  // element stride of 5 bytes
    const int m1 = 4 * e + 3, v0 = 4 * e + 2;
    std::vector<unsigned char> mr(4 * m1 + 8), sr(count * v0 + 8), dr(count * v0 + 8);
    unsigned char *pm = mr.data() + 1, *ps = sr.data() + 2, *pd = dr.data() + 3;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            std::memcpy(pm + r * m1 + c * e, &m[r * 4 + c], 4);
    std::vector<std::array<float, 4>> in(count);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 4; ++i) {
            in[k][i] = float(1 + k * 10 + i);
            std::memcpy(ps + k * v0 + i * e, &in[k][i], 4);
        }
    auto f = [](unsigned char* p) { return reinterpret_cast<Tvk32f*>(p); };
    ASSERT_EQ(tvkmAffineTransform3DH_mva_32f(f(pm), m1, e, f(ps), v0, e, f(pd), v0, e, count), 0);
    for (int k = 0; k < count; ++k) {
        const auto want = times(in[k].data(), in[k][3], m);
        for (int i = 0; i < 4; ++i) {
            float got;
            std::memcpy(&got, pd + k * v0 + i * e, 4);
            EXPECT_NEAR(got, want[i], 1e-5 * (1 + std::fabs(want[i])));
        }
    }
    EXPECT_EQ(
        tvkmAffineTransform3DH_mva_32f(f(pm), m1, 2, f(ps), v0, e, f(pd), v0, e, count), tvkStsStrideErr);
    EXPECT_EQ(tvkmAffineTransform3DH_mva_32f(f(pm), m1, e, f(ps), v0, e, f(pd), v0, e, 0), tvkStsCountErr);
}

// World, view and projection built by the library: a point projected and
// unprojected comes back; points inside the view land inside the viewport.
TEST(Graphics3dProject, APointProjectedAndUnprojectedComesBack)
{
    Packed world(16), view(16), proj(16);
    ASSERT_EQ(tvkmTranslation_m4_32f(world.p(), 0.1f, 0.2f, 0.3f), 0);
    Packed eye{0, 0, -5}, at{0, 0, 0}, up{0, 1, 0};
    ASSERT_EQ(tvkmLookAtLH_m4_32f(eye.p(), at.p(), up.p(), view.p()), 0);
    ASSERT_EQ(tvkmPerspectiveFovLH_m4_32f(proj.p(), 0.8f, 1.0f, 0.1f, 100.0f), 0);
    const float pts[3][3] = {{0.5f, -0.25f, 1.0f}, {-1, 1, 3}, {0, 0, 0}};
    for (const auto& pt : pts) {
        Packed src{pt[0], pt[1], pt[2]}, screen(3), back(3);
        ASSERT_EQ(
            tvkmProject_m4v3_32f(world.p(), view.p(), proj.p(), src.p(), screen.p(), 640, 480, 0.1f, 0.9f),
            0);
        EXPECT_GE(screen.get(0), 0);
        EXPECT_LE(screen.get(0), 640);
        EXPECT_GE(screen.get(1), 0);
        EXPECT_LE(screen.get(1), 480);
        EXPECT_GE(screen.get(2), 0.1f);
        EXPECT_LE(screen.get(2), 0.9f);
        ASSERT_EQ(
            tvkmUnproject_m4v3_32f(world.p(), view.p(), proj.p(), screen.p(), back.p(), 640, 480, 0.1f, 0.9f),
            0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back.get(i), pt[i], 1e-3) << i;
    }
    // The centre of the view: the target, moved by the world, at the centre.
    Packed centre{-0.1f, -0.2f, -0.3f}, screen(3);
    ASSERT_EQ(
        tvkmProject_m4v3_32f(world.p(), view.p(), proj.p(), centre.p(), screen.p(), 640, 480, 0.1f, 0.9f), 0);
    EXPECT_NEAR(screen.get(0), 320, 1e-3);
    EXPECT_NEAR(screen.get(1), 240, 1e-3);
}

// The benchmark's own data: random matrices with entries up to 1000, whose
// product's determinant leaves the float range; the array forms agree with
// the single ones at their strides.
TEST(Graphics3dProject, RandomMatricesAndArrays)
{
    Packed w = packedM4(randomM4(11)), v = packedM4(randomM4(12)), p = packedM4(randomM4(13));
    const int count = 5, s0 = 64 + 1;  // odd byte distance
    std::vector<unsigned char> sr(count * s0 + 8), pr(count * s0 + 8), br(count * s0 + 8);
    auto at = [&](std::vector<unsigned char>& r, int k) {
        return reinterpret_cast<Tvk32f*>(r.data() + 1 + k * s0);
    };
    std::mt19937 g(14);
    std::uniform_real_distribution<float> d(-1000, 1000);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 3; ++i) {
            const float x = d(g);
            std::memcpy(reinterpret_cast<unsigned char*>(at(sr, k)) + 4 * i, &x, 4);
        }
    ASSERT_EQ(tvkmProject_m4v3a_32f(
                  w.p(), v.p(), p.p(), at(sr, 0), s0, at(pr, 0), s0, count, 0.5f, 0.5f, 0.1f, 0.9f),
        0);
    ASSERT_EQ(tvkmUnproject_m4v3a_32f(
                  w.p(), v.p(), p.p(), at(pr, 0), s0, at(br, 0), s0, count, 0.5f, 0.5f, 0.1f, 0.9f),
        0);
    for (int k = 0; k < count; ++k) {
        Packed one(3), single(3);
        std::memcpy(one.p(), at(sr, k), 12);
        ASSERT_EQ(tvkmProject_m4v3_32f(w.p(), v.p(), p.p(), one.p(), single.p(), 0.5f, 0.5f, 0.1f, 0.9f), 0);
        EXPECT_EQ(std::memcmp(single.p(), at(pr, k), 12), 0) << k;
        for (int i = 0; i < 3; ++i) {
            float back, orig;
            std::memcpy(&back, reinterpret_cast<unsigned char*>(at(br, k)) + 4 * i, 4);
            std::memcpy(&orig, reinterpret_cast<unsigned char*>(at(sr, k)) + 4 * i, 4);
            EXPECT_NEAR(back, orig, 1e-2 * (1 + std::fabs(orig))) << k << "," << i;
        }
    }
}

TEST(Graphics3dProject, DegenerateInputGetsAStatus)
{
    Packed id(16), zero(16), src{1, 2, 3}, dst(3);
    ASSERT_EQ(tvkmIdentity_m4_32f(id.p()), 0);
    // A singular product has no inverse.
    EXPECT_EQ(tvkmUnproject_m4v3_32f(id.p(), zero.p(), id.p(), src.p(), dst.p(), 0.5f, 0.5f, 0.1f, 0.9f),
        tvkStsSingularErr);
    // A viewport of no extent cannot be taken back.
    EXPECT_EQ(tvkmUnproject_m4v3_32f(id.p(), id.p(), id.p(), src.p(), dst.p(), 0.0f, 0.5f, 0.1f, 0.9f),
        tvkStsBadArgErr);
    EXPECT_EQ(tvkmUnproject_m4v3_32f(id.p(), id.p(), id.p(), src.p(), dst.p(), 0.5f, 0.5f, 0.3f, 0.3f),
        tvkStsBadArgErr);
    // A point at w = 0.
    Packed flat(16);
    for (int i : {0, 5, 10})
        flat.set(i, 1);
    EXPECT_EQ(tvkmProject_m4v3_32f(id.p(), id.p(), flat.p(), src.p(), dst.p(), 0.5f, 0.5f, 0.1f, 0.9f),
        tvkStsDivByZeroErr);
    EXPECT_EQ(
        tvkmProject_m4v3a_32f(id.p(), id.p(), id.p(), src.p(), 12, dst.p(), 12, 0, 0.5f, 0.5f, 0.1f, 0.9f),
        tvkStsCountErr);
    EXPECT_EQ(tvkmProject_m4v3_32f(id.p(), nullptr, id.p(), src.p(), dst.p(), 0.5f, 0.5f, 0.1f, 0.9f),
        tvkStsNullPtrErr);
}

}  // namespace
