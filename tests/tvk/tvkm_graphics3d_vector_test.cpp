// The vector functions of the 3D family, each checked by what it does:
// lengths against sums of squares, the cross products orthogonal to their
// inputs, the interpolations through their end points.  Every operand is
// misaligned by one byte.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "packedFixture.h"
#include "tvkm.h"

namespace {

// kA to kD are the fixed operands of every test here; the first three entries of kA give a sum of
// squares of 9 + 16 + 144 = 169, so its 3-element length is exactly 13 and its 2-element length is
// 5.
const float kA[4] = {3.0f, -4.0f, 12.0f, 0.5f};
const float kB[4] = {-1.5f, 2.0f, 7.0f, -3.0f};
const float kC[4] = {0.25f, 9.0f, -2.0f, 5.0f};
const float kD[4] = {6.0f, 1.0f, -8.0f, 2.5f};

// Copies the first n entries of v into a fresh Packed through set, so n must not exceed the 4
// entries each constant holds.
Packed vec(const float* v, int n)
{
    Packed p(n);
    for (int i = 0; i < n; ++i)
        p.set(i, v[i]);
    return p;
}

// The reference is summed in double, where the products of these short float constants are exact:
// for n = 4, kA . kB = -4.5 - 8 + 84 - 1.5 = 70.
double dotOf(const float* a, const float* b, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += double(a[i]) * b[i];
    return s;
}

// One source, scalar result: length and squared length.
TEST(Graphics3dVectors, LengthsAreTheRootOfTheSumOfSquares)
{
    using F = TvkStatus (*)(const Tvk32f*, Tvk32f*);
    const struct {
        int n;
        F len, lenSqr;
    } cases[] = {{2, tvkmLen_v2_32f, tvkmLenSqr_v2_32f}, {3, tvkmLen_v3_32f, tvkmLenSqr_v3_32f},
        {4, tvkmLen_v4_32f, tvkmLenSqr_v4_32f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The destination has n elements although the scalar functions write only element 0, which
        // is the only one read back.
        Packed a = vec(kA, c.n), d(c.n);
        const double sq = dotOf(kA, kA, c.n);
        ASSERT_EQ(c.lenSqr(a.p(), d.p()), 0);
        // EXPECT_FLOAT_EQ allows four units in the last place, enough for the one rounding of the
        // float result against the double reference.
        EXPECT_FLOAT_EQ(d.get(0), float(sq));
        ASSERT_EQ(c.len(a.p(), d.p()), 0);
        EXPECT_FLOAT_EQ(d.get(0), float(std::sqrt(sq)));
    }
}

TEST(Graphics3dVectors, MulCScalesAndNormalizeGivesTheUnitVector)
{
    using Mul = TvkStatus (*)(const Tvk32f*, Tvk32f*, Tvk32f);
    using Norm = TvkStatus (*)(const Tvk32f*, Tvk32f*);
    const struct {
        int n;
        Mul mulC;
        Norm normalize;
    } cases[] = {{2, tvkmMulC_v2_32f, tvkmNormalize_v2_32f}, {3, tvkmMulC_v3_32f, tvkmNormalize_v3_32f},
        {4, tvkmMulC_v4_32f, tvkmNormalize_v4_32f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Packed a = vec(kA, c.n), d(c.n);
        // The expectation multiplies in float, as the function would, so a plain scale matches
        // within the four-ulp tolerance.
        ASSERT_EQ(c.mulC(a.p(), d.p(), 0.7f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), 0.7f * kA[i]);
        ASSERT_EQ(c.normalize(a.p(), d.p()), 0);
        const double len = std::sqrt(dotOf(kA, kA, c.n));
        double unit = 0;
        for (int i = 0; i < c.n; ++i) {
            // For n = 3, kA / 13 gives entries such as 12/13, about 0.923. The absolute bound of
            // 1e-7 is then within about two float ulps.
            EXPECT_NEAR(d.get(i), kA[i] / len, 1e-7);
            unit += double(d.get(i)) * d.get(i);
        }
        // Summing the squares of the written entries checks the unit length independently of how
        // the function divided.
        EXPECT_NEAR(unit, 1.0, 1e-6);
        // A vector without direction is refused, not divided by zero.
        Packed zero(c.n);
        EXPECT_EQ(c.normalize(zero.p(), d.p()), tvkStsDivByZeroErr);
    }
}

// Two sources of the same length: element by element, and the dot product.
TEST(Graphics3dVectors, TwoSourceFunctionsAgainstPlainFormulas)
{
    using F = TvkStatus (*)(const Tvk32f*, const Tvk32f*, Tvk32f*);
    // The operations are std::function rather than bare lambdas so that an empty one can mark the
    // dot product cases; bool conversion tests that emptiness.
    const std::function<double(double, double)> add = [](double x, double y) { return x + y; };
    const std::function<double(double, double)> sub = [](double x, double y) { return x - y; };
    const std::function<double(double, double)> mn = [](double x, double y) { return std::fmin(x, y); };
    const std::function<double(double, double)> mx = [](double x, double y) { return std::fmax(x, y); };
    const struct {
        const char* name;
        int n;
        F f;
        std::function<double(double, double)> op;  // empty: the dot product
    } cases[] = {
        {"Add", 2, tvkmAdd_v2_32f, add},
        {"Add", 3, tvkmAdd_v3_32f, add},
        {"Add", 4, tvkmAdd_v4_32f, add},
        {"Sub", 2, tvkmSub_v2_32f, sub},
        {"Sub", 3, tvkmSub_v3_32f, sub},
        {"Sub", 4, tvkmSub_v4_32f, sub},
        {"Min", 2, tvkmMin_v2_32f, mn},
        {"Min", 3, tvkmMin_v3_32f, mn},
        {"Min", 4, tvkmMin_v4_32f, mn},
        {"Max", 2, tvkmMax_v2_32f, mx},
        {"Max", 3, tvkmMax_v3_32f, mx},
        {"Max", 4, tvkmMax_v4_32f, mx},
        {"Dot", 2, tvkmDotProduct_v2_32f, {}},
        {"Dot", 3, tvkmDotProduct_v3_32f, {}},
        {"Dot", 4, tvkmDotProduct_v4_32f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + std::to_string(c.n));
        Packed a = vec(kA, c.n), b = vec(kB, c.n), d(c.n);
        ASSERT_EQ(c.f(a.p(), b.p(), d.p()), 0);
        if (!c.op) {
            // The dot product is a scalar in element 0: 70 for n = 4, 71.5 for n = 3 and -12.5 for
            // n = 2.
            EXPECT_FLOAT_EQ(d.get(0), float(dotOf(kA, kB, c.n)));
            continue;
        }
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), float(c.op(kA[i], kB[i])));
    }
}

TEST(Graphics3dVectors, CrossProductsAreOrthogonalToTheirInputs)
{
    // v2: the signed area, the z of the 3-element cross product.
    Packed a2 = vec(kA, 2), b2 = vec(kB, 2), d2(2);
    ASSERT_EQ(tvkmCrossProduct_v2_32f(a2.p(), b2.p(), d2.p()), 0);
    EXPECT_FLOAT_EQ(d2.get(0), kA[0] * kB[1] - kA[1] * kB[0]);

    Packed a3 = vec(kA, 3), b3 = vec(kB, 3), d3(3);
    ASSERT_EQ(tvkmCrossProduct_v3_32f(a3.p(), b3.p(), d3.p()), 0);
    float c3[3] = {d3.get(0), d3.get(1), d3.get(2)};
    // The dot of the result with either input must vanish; the absolute bound covers the rounding
    // of float products of a size up to a few hundred.
    EXPECT_NEAR(dotOf(c3, kA, 3), 0, 1e-3);
    EXPECT_NEAR(dotOf(c3, kB, 3), 0, 1e-3);
    // |a x b|^2 = |a|^2 |b|^2 - (a.b)^2: not the zero vector, which is
    // orthogonal to everything.
    const double ab = dotOf(kA, kB, 3);
    // For these inputs |a|^2 = 169, |b|^2 = 55.25 and a . b = 71.5, so the right side is 9337.25 -
    // 5112.25 = 4225, a cross product of length 65.
    EXPECT_NEAR(dotOf(c3, c3, 3), dotOf(kA, kA, 3) * dotOf(kB, kB, 3) - ab * ab, 1e-2);

    Packed a4 = vec(kA, 4), b4 = vec(kB, 4), e4 = vec(kC, 4), d4(4);
    ASSERT_EQ(tvkmCrossProduct_v4_32f(a4.p(), b4.p(), e4.p(), d4.p()), 0);
    float c4[4] = {d4.get(0), d4.get(1), d4.get(2), d4.get(3)};
    // Dividing by the length of the result makes this a relative check, so the 1e-5 bound holds
    // however large the 4-element cross product is.
    for (const float* in : {kA, kB, kC})
        EXPECT_NEAR(dotOf(c4, in, 4) / std::sqrt(dotOf(c4, c4, 4)), 0, 1e-5);
    // A nonzero length rules out the zero vector, which would pass the orthogonality checks
    // trivially.
    EXPECT_GT(dotOf(c4, c4, 4), 1.0);
    // The standard basis: e1, e2, e3 give a multiple of e4.
    Packed e1{1, 0, 0, 0}, e2{0, 1, 0, 0}, e3{0, 0, 1, 0};
    ASSERT_EQ(tvkmCrossProduct_v4_32f(e1.p(), e2.p(), e3.p(), d4.p()), 0);
    // Entries of only 0 and 1 cause no rounding, so exact equality is used; fabs leaves the sign
    // of the e4 multiple open.
    EXPECT_EQ(d4.get(0), 0);
    EXPECT_EQ(d4.get(1), 0);
    EXPECT_EQ(d4.get(2), 0);
    EXPECT_EQ(std::fabs(d4.get(3)), 1);
}

// Linear and barycentric interpolation reach their sources at the ends.
TEST(Graphics3dVectors, InterpolationsPassThroughTheirSources)
{
    using Lerp = TvkStatus (*)(const Tvk32f*, const Tvk32f*, Tvk32f*, Tvk32f);
    using Bary = TvkStatus (*)(const Tvk32f*, const Tvk32f*, const Tvk32f*, Tvk32f*, Tvk32f, Tvk32f);
    const struct {
        int n;
        Lerp lerp;
        Bary bary;
    } cases[] = {{2, tvkmInterpolationLinear_v2_32f, tvkmBaryCentric_v2_32f},
        {3, tvkmInterpolationLinear_v3_32f, tvkmBaryCentric_v3_32f},
        {4, tvkmInterpolationLinear_v4_32f, tvkmBaryCentric_v4_32f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The mixture below treats the barycentric result as a + f (b - a) + g (e - a), so f
        // weights the second source and g the third.
        Packed a = vec(kA, c.n), b = vec(kB, c.n), e = vec(kC, c.n), d(c.n);
        const struct {
            float f, g;
            const float* want;  // null: the mixture below
        } points[] = {{0, 0, kA}, {1, 0, kB}, {0, 1, kC}, {0.3f, 0.3f, nullptr}};
        for (const auto& pt : points) {
            ASSERT_EQ(c.bary(a.p(), b.p(), e.p(), d.p(), pt.f, pt.g), 0);
            for (int i = 0; i < c.n; ++i) {
                const double want
                    = pt.want ? pt.want[i] : kA[i] + 0.3 * (kB[i] - kA[i]) + 0.3 * (kC[i] - kA[i]);
                EXPECT_NEAR(d.get(i), want, 1e-5);
            }
            // Only points with g = 0 lie on the segment from a to b, where linear interpolation
            // with weight f must agree: kA at f = 0, kB at f = 1.
            if (pt.g != 0)
                continue;
            ASSERT_EQ(c.lerp(a.p(), b.p(), d.p(), pt.f), 0);
            for (int i = 0; i < c.n; ++i)
                EXPECT_NEAR(d.get(i), pt.f == 0 ? kA[i] : kB[i], 1e-6);
        }
        // The midpoint of element 0 is (3 - 1.5) / 2 = 0.75.
        ASSERT_EQ(c.lerp(a.p(), b.p(), d.p(), 0.5f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), (kA[i] + kB[i]) / 2);
    }
}

// Hermite from its first to its third source, with the second and fourth
// as tangents; Catmull-Rom from its second to its third control point,
// with the tangent (p2 - p0) / 2 at the start.
TEST(Graphics3dVectors, HermiteAndCatmullRomPassThroughTheirEndPoints)
{
    using F = TvkStatus (*)(const Tvk32f*, const Tvk32f*, const Tvk32f*, const Tvk32f*, Tvk32f*, Tvk32f);
    const struct {
        int n;
        F hermite, catmullRom;
    } cases[] = {{2, tvkmHermite_v2_32f, tvkmInterpolationCatmullRom_v2_32f},
        {3, tvkmHermite_v3_32f, tvkmInterpolationCatmullRom_v3_32f},
        {4, tvkmHermite_v4_32f, tvkmInterpolationCatmullRom_v4_32f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // d2 is separate so that the Hermite result compared against the Catmull-Rom one in d does
        // not overwrite it.
        Packed p0 = vec(kA, c.n), p1 = vec(kB, c.n), p2 = vec(kC, c.n), p3 = vec(kD, c.n), d(c.n), d2(c.n);
        // At t = 0 and t = 1 the Hermite curve must return its first and third arguments, kA and
        // kC.
        ASSERT_EQ(c.hermite(p0.p(), p1.p(), p2.p(), p3.p(), d.p(), 0.0f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), kA[i]);
        ASSERT_EQ(c.hermite(p0.p(), p1.p(), p2.p(), p3.p(), d.p(), 1.0f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), kC[i]);
        // Catmull-Rom ignores its outer control points at the ends: kB at t = 0, kC at t = 1.
        ASSERT_EQ(c.catmullRom(p0.p(), p1.p(), p2.p(), p3.p(), d.p(), 0.0f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), kB[i]);
        ASSERT_EQ(c.catmullRom(p0.p(), p1.p(), p2.p(), p3.p(), d.p(), 1.0f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(d.get(i), kC[i]);
        // Catmull-Rom is the Hermite curve from p1 to p2 with the tangents
        // (p2 - p0) / 2 and (p3 - p1) / 2.
        Packed t1(c.n), t2(c.n);
        // For element 0 the tangents are (0.25 - 3) / 2 = -1.375 and (6 + 1.5) / 2 = 3.75.
        for (int i = 0; i < c.n; ++i) {
            t1.set(i, (kC[i] - kA[i]) / 2);
            t2.set(i, (kD[i] - kB[i]) / 2);
        }
        ASSERT_EQ(c.catmullRom(p0.p(), p1.p(), p2.p(), p3.p(), d.p(), 0.3f), 0);
        // The tangents go in the second and fourth positions and p1, p2 in the first and third, so
        // Hermite is run over the same span as Catmull-Rom.
        ASSERT_EQ(c.hermite(p1.p(), t1.p(), p2.p(), t2.p(), d2.p(), 0.3f), 0);
        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR(d.get(i), d2.get(i), 1e-5);
    }
}

TEST(Graphics3dVectors, NullOperandsAreRefused)
{
    Packed a = vec(kA, 4), d(4);
    // Each call puts the null pointer in a different position: the only source, the second source,
    // the destination, and the third of four sources.
    EXPECT_EQ(tvkmLen_v3_32f(nullptr, d.p()), tvkStsNullPtrErr);
    EXPECT_EQ(tvkmAdd_v4_32f(a.p(), nullptr, d.p()), tvkStsNullPtrErr);
    EXPECT_EQ(tvkmCrossProduct_v4_32f(a.p(), a.p(), a.p(), nullptr), tvkStsNullPtrErr);
    EXPECT_EQ(tvkmHermite_v2_32f(a.p(), a.p(), nullptr, a.p(), d.p(), 0.3f), tvkStsNullPtrErr);
}

}  // namespace
