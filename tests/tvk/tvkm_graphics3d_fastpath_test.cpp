// The fixed-size 3D functions load and store whole packed rows; the general
// transform AffineTransform3DH takes that path only when its elements are
// packed, and goes element by element through its strides otherwise.  All
// of them share one row-times-matrix arithmetic, so their results agree
// exactly: the products and transforms are checked here against the
// general form in packed and in padded layouts, every operand one byte
// past alignment, with nothing but inexact raised.
#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "fpFlags.h"
#include "packedFixture.h"
#include "tvkm.h"

namespace {

// count rows of 4 floats, elements e bytes apart and rows s0 bytes apart,
// starting one byte past alignment.
struct Rows {
    int e, s0;
    std::vector<unsigned char> raw;
    Rows(int count, int e, int s0) : e(e), s0(s0), raw(count * s0 + 4 * e + 1, 0) { }
    Tvk32f* p() { return reinterpret_cast<Tvk32f*>(raw.data() + 1); }
    unsigned char* at(int k, int i) { return raw.data() + 1 + k * s0 + i * e; }
    float get(int k, int i)
    {
        float v;
        std::memcpy(&v, at(k, i), sizeof v);
        return v;
    }
    void set(int k, int i, float v) { std::memcpy(at(k, i), &v, sizeof v); }
};

// Layouts of the general form: packed (the fast path) with rows next to
// each other or an odd number of bytes apart, and padded elements.
struct Layout {
    const char* name;
    int e, s0;
};
const Layout kLayouts[] = {
    {"packed contiguous", 4, 16},
    {"packed odd row stride", 4, 21},
    {"padded by 1 byte", 5, 23},
    {"padded to 8 bytes", 8, 35},
};

std::vector<float> randomFloats(int n, unsigned seed)
{
    // The benchmark's affine and product sources.
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(1, 1000);
    std::vector<float> v(n);
    for (float& x : v)
        x = d(g);
    return v;
}

// Runs f and fails on any floating-point flag but inexact.
void expectOnlyInexact(const std::function<TvkStatus()>& f)
{
    TvkStatus status = tvkStsErr;
    const int flags = unexpectedFlags([&] { status = f(); });
    EXPECT_EQ(status, tvkStsNoErr);
    EXPECT_EQ(flags, 0);
}

// src rows through the matrix m by the general form, in the given layout;
// returns the count images.
std::vector<std::array<float, 4>> general(
    const Layout& l, const std::vector<float>& m, const std::vector<std::array<float, 4>>& src)
{
    const int count = int(src.size());
    Rows pm(4, l.e, l.s0), ps(count, l.e, l.s0), pd(count, l.e, l.s0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pm.set(r, c, m[r * 4 + c]);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 4; ++i)
            ps.set(k, i, src[k][i]);
    expectOnlyInexact([&] {
        return tvkmAffineTransform3DH_mva_32f(pm.p(), l.s0, l.e, ps.p(), l.s0, l.e, pd.p(), l.s0, l.e, count);
    });
    std::vector<std::array<float, 4>> out(count);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 4; ++i)
            out[k][i] = pd.get(k, i);
    return out;
}

// Row i of a x b is row i of a through b.
TEST(Graphics3dFastPath, ProductsAgreeWithTheGeneralTransform)
{
    const std::vector<float> a = randomFloats(16, 1), b = randomFloats(16, 2);
    std::vector<std::array<float, 4>> rowsOfA(4);
    for (int i = 0; i < 16; ++i)
        rowsOfA[i / 4][i % 4] = a[i];
    Packed pa(16), pb(16), mul(16), mulT(16);
    for (int i = 0; i < 16; ++i) {
        pa.set(i, a[i]);
        pb.set(i, b[i]);
    }
    expectOnlyInexact([&] { return tvkmMul_mm4x4_32f(pa.p(), pb.p(), mul.p()); });
    expectOnlyInexact([&] { return tvkmMulTranspose_m4_32f(pa.p(), pb.p(), mulT.p()); });
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        const auto want = general(l, b, rowsOfA);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(mul.get(i * 4 + j), want[i][j]) << i << "," << j;
                EXPECT_EQ(mulT.get(j * 4 + i), want[i][j]) << i << "," << j;
            }
    }
}

// The fixed-size transforms, one vector and arrays, against the general
// form given (v, 0, ..., w): the same image, divided by w for Coord.
TEST(Graphics3dFastPath, TransformsAgreeWithTheGeneralForm)
{
    using One = TvkStatus (*)(const Tvk32f*, const Tvk32f*, Tvk32f*);
    using Array = TvkStatus (*)(const Tvk32f*, const Tvk32f*, int, Tvk32f*, int, int);
    enum Form { Homogeneous, Coord, Normal };
    const struct {
        const char* name;
        int n;
        Form form;
        One one;
        Array array;
    } cases[] = {
        {"AffineTransform v2", 2, Homogeneous, tvkmAffineTransform_m4v2_32f, tvkmAffineTransform_m4v2a_32f},
        {"AffineTransform v3", 3, Homogeneous, tvkmAffineTransform_m4v3_32f, tvkmAffineTransform_m4v3a_32f},
        {"AffineTransform v4", 4, Homogeneous, tvkmAffineTransform_m4v4_32f, tvkmAffineTransform_m4v4a_32f},
        {"Coord v2", 2, Coord, tvkmAffineTransformCoord_m4v2_32f, tvkmAffineTransformCoord_m4v2a_32f},
        {"Coord v3", 3, Coord, tvkmAffineTransformCoord_m4v3_32f, tvkmAffineTransformCoord_m4v3a_32f},
        {"Normal v2", 2, Normal, tvkmAffineTransformNormal_m4v2_32f, tvkmAffineTransformNormal_m4v2a_32f},
        {"Normal v3", 3, Normal, tvkmAffineTransformNormal_m4v3_32f, tvkmAffineTransformNormal_m4v3a_32f},
    };
    const int count = 5, s0 = 4 * 4 + 5;  // vectors an odd number of bytes apart
    const std::vector<float> m = randomFloats(16, 3), values = randomFloats(4 * count, 4);
    Packed pm(16);
    for (int i = 0; i < 16; ++i)
        pm.set(i, m[i]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixed-size source vectors, and the general form's (v, 0, ..., w).
        Rows src(count, 4, s0), dst(count, 4, s0);
        std::vector<std::array<float, 4>> extended(count);
        for (int k = 0; k < count; ++k) {
            extended[k] = {0, 0, 0, c.form == Normal ? 0.0f : 1.0f};
            for (int i = 0; i < c.n; ++i) {
                src.set(k, i, values[k * 4 + i]);
                extended[k][i] = values[k * 4 + i];
            }
        }
        const int out = c.form == Homogeneous ? 4 : c.n;
        auto wanted
            = [&](const std::array<float, 4>& h, int i) { return c.form == Coord ? h[i] / h[3] : h[i]; };
        expectOnlyInexact([&] { return c.array(pm.p(), src.p(), s0, dst.p(), s0, count); });
        for (const Layout& l : kLayouts) {
            SCOPED_TRACE(l.name);
            const auto want = general(l, m, extended);
            for (int k = 0; k < count; ++k)
                for (int i = 0; i < out; ++i)
                    EXPECT_EQ(dst.get(k, i), wanted(want[k], i)) << k << "," << i;
        }
        // The single form is the array's first vector.
        Packed one(4);
        expectOnlyInexact([&] { return c.one(pm.p(), src.p(), one.p()); });
        for (int i = 0; i < out; ++i)
            EXPECT_EQ(one.get(i), dst.get(0, i)) << i;
    }
}

// Whole matrices are read before the destination is written: a destination
// that is one of the sources gets what a separate one gets.
TEST(Graphics3dFastPath, MatrixDestinationMayBeASource)
{
    using F = std::function<TvkStatus(Tvk32f*, Tvk32f*, Tvk32f*)>;
    const struct {
        const char* name;
        F f;
    } cases[] = {
        {"Mul", [](Tvk32f* a, Tvk32f* b, Tvk32f* d) { return tvkmMul_mm4x4_32f(a, b, d); }},
        {"MulTranspose", [](Tvk32f* a, Tvk32f* b, Tvk32f* d) { return tvkmMulTranspose_m4_32f(a, b, d); }},
        {"Transpose", [](Tvk32f* a, Tvk32f*, Tvk32f* d) { return tvkmTranspose_m4_32f(a, d); }},
    };
    const std::vector<float> a = randomFloats(16, 5), b = randomFloats(16, 6);
    auto fill = [](Packed& p, const std::vector<float>& v) {
        for (int i = 0; i < 16; ++i)
            p.set(i, v[i]);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Packed pa(16), pb(16), separate(16);
        fill(pa, a);
        fill(pb, b);
        ASSERT_EQ(c.f(pa.p(), pb.p(), separate.p()), 0);
        for (int which : {0, 1}) {
            SCOPED_TRACE(which == 0 ? "dst = src1" : "dst = src2");
            fill(pa, a);
            fill(pb, b);
            Packed& d = which == 0 ? pa : pb;
            ASSERT_EQ(c.f(pa.p(), pb.p(), d.p()), 0);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(d.get(i), separate.get(i)) << i;
        }
    }
}

}  // namespace
