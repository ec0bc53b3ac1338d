// Inversion and determinants in every form and layout, checked by
// residuals: A A^-1 = I, and det against the product of the LU diagonal
// with the sign of the pivots; the 4 x 4 arrays on 16 consecutive elements
// a matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <cstring>
#include <random>
#include <vector>

#include "fpFlags.h"
#include "squareFixture.h"

namespace {

template <class T> struct InvRow {
    const char* name;
    bool array;
    char form;
    TvkStatus (*invert)(TestArray<T>& src, T* buffer, TestArray<T>& dst, int n, int count);
    TvkStatus (*det)(TestArray<T>& src, T* buffer, T* dst, int n, int count);
};

#define INV_ROW(T, sfx, a, lay, arr)                                                     \
    InvRow<T>                                                                            \
    {                                                                                    \
#a "_" #lay, arr, #lay[0],                                                             \
              [](TestArray<T>& s, T* w, TestArray<T>& d, int n, int c) {                             \
                  (void)c;                                                                           \
                  return SQ_NAME(tvkmInvert, a, sfx, lay)(SQ_GROUP(a, lay, s), w, SQ_GROUP(a, lay, d), \
                                                          n SQ_COUNT_##a(c));                        \
              },                                                                                     \
              [](TestArray<T>& s, T* w, T* d, int n, int c) {                                        \
                  (void)c;                                                                           \
                  return SQ_NAME(tvkmDet, a, sfx, lay)(SQ_GROUP(a, lay, s), n, w, d SQ_COUNT_##a(c)); \
              } \
    }
template <class T> std::vector<InvRow<T>> invRows();
#define INV_TABLE(T, sfx)                                                                                 \
    template <> std::vector<InvRow<T>> invRows<T>()                                                       \
    {                                                                                                     \
        return {INV_ROW(T, sfx, m, S, false), INV_ROW(T, sfx, m, P, false), INV_ROW(T, sfx, ma, S, true), \
            INV_ROW(T, sfx, ma, P, true), INV_ROW(T, sfx, ma, L, true)};                                  \
    }
INV_TABLE(Tvk32f, 32f)
INV_TABLE(Tvk64f, 64f)

template <class T> struct Buffer {
    std::vector<unsigned char> bytes;
    Buffer(int n, int count) : bytes(size_t(2) * count * n * n * sizeof(T) + 1) { }
    T* p() { return reinterpret_cast<T*>(bytes.data() + 1); }
    T get(int i) const
    {
        T v;
        std::memcpy(&v, bytes.data() + 1 + i * sizeof v, sizeof v);
        return v;
    }
};

// sign(P) x the product of U's diagonal, from the library's own LU.
template <class T> double luDeterminant(const TestArray<T>& a, int k)
{
    const int n = a.width;
    TestArray<T> one = makeSquare<T>(kStd, n, 1, 0), f = makeSquare<T>(kStd, n, 1, 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            one.set(0, i, j, a.get(k, i, j));
    std::vector<Tvk32s> p(n);
    TvkStatus s;
    if constexpr (sizeof(T) == 4)
        s = tvkmLUDecomp_m_32f(SQ_m_S(one), p.data(), SQ_m_S(f), n);
    else
        s = tvkmLUDecomp_m_64f(SQ_m_S(one), p.data(), SQ_m_S(f), n);
    EXPECT_EQ(s, tvkStsNoErr);
    double det = 1;
    for (int i = 0; i < n; ++i)
        det *= f.get(0, i, i);
    std::vector<bool> seen(n);
    for (int i = 0; i < n; ++i) {  // each cycle of length L flips the sign L - 1 times
        if (seen[i])
            continue;
        int length = 0;
        for (int j = i; !seen[j]; j = p[j])
            seen[j] = true, ++length;
        if (length % 2 == 0)
            det = -det;
    }
    return det;
}

template <class T> class Inversion : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(Inversion, ElementTypes);

struct Size {
    int n, count, shift;
};
const Size kSizes[] = {{3, 1, 1}, {5, 3, 2}, {20, 2, 3}};

TYPED_TEST(Inversion, InverseTimesSourceIsTheIdentity)
{
    using T = TypeParam;
    for (const InvRow<T>& row : invRows<T>())
        for (const Size& s : kSizes)
            for (bool dominant : {true, false}) {
                SCOPED_TRACE(::testing::Message() << row.name << " n " << s.n << " dominant " << dominant);
                const int count = row.array ? s.count : 1, n = s.n;
                const Layout l = layoutOf(row.form, row.array);
                TestArray<T> a = makeSquare<T>(l, n, count, s.shift),
                             x = makeSquare<T>(l, n, count, s.shift + 1);
                dominant ? fillDominant(a, 5) : fillUniform(a, 5, -1000, 1000);
                Buffer<T> buffer(n, count);
                ASSERT_EQ(row.invert(a, buffer.p(), x, n, count), tvkStsNoErr);
                for (int k = 0; k < count; ++k) {
                    double r = 0;
                    for (int i = 0; i < n; ++i)
                        for (int j = 0; j < n; ++j) {
                            double e = i == j ? -1.0 : 0.0;
                            for (int m = 0; m < n; ++m)
                                e += double(a.get(k, i, m)) * x.get(k, m, j);
                            r += e * e;
                        }
                    EXPECT_LT(std::sqrt(r), (dominant ? 1 : 1000) * tolerance<T>() * n) << "matrix " << k;
                }
            }
}

TYPED_TEST(Inversion, DeterminantIsTheSignedProductOfThePivots)
{
    using T = TypeParam;
    for (const InvRow<T>& row : invRows<T>())
        for (const Size& s : kSizes) {
            SCOPED_TRACE(::testing::Message() << row.name << " n " << s.n);
            const int count = row.array ? s.count : 1, n = s.n;
            TestArray<T> a = makeSquare<T>(layoutOf(row.form, row.array), n, count, s.shift);
            fillUniform(a, 9, -10, 10);
            Buffer<T> buffer(n, count), det(1, count);
            ASSERT_EQ(row.det(a, buffer.p(), det.p(), n, count), tvkStsNoErr);
            for (int k = 0; k < count; ++k) {
                const double want = luDeterminant(a, k);
                EXPECT_NEAR(det.get(k), want, 1e3 * tolerance<T>() * std::fabs(want)) << "matrix " << k;
            }
        }
}

// Row by row from the pointer given, as the other fixed-size functions.
TEST(Inversion4x4, ReadsSixteenConsecutiveFloats)
{
    unsigned char src[16 * 4 + 1], dst[16 * 4 + 1];
    Tvk32f a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = (i % 5 == 0 ? 2.0f : 0.0f) + 0.1f * float(i % 3);
    std::memcpy(src + 1, a, sizeof a);
    Tvk32f det[2] = {0, -1}, det2 = 0;
    ASSERT_EQ(tvkmInvert_m4_32f(reinterpret_cast<Tvk32f*>(src + 1), det, reinterpret_cast<Tvk32f*>(dst + 1)),
        tvkStsNoErr);
    ASSERT_EQ(tvkmDet_m4_32f(reinterpret_cast<Tvk32f*>(src + 1), &det2), tvkStsNoErr);
    Tvk32f x[16];
    std::memcpy(x, dst + 1, sizeof x);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double e = 0;
            for (int m = 0; m < 4; ++m)
                e += double(a[i * 4 + m]) * x[m * 4 + j];
            EXPECT_NEAR(e, i == j ? 1.0 : 0.0, 1e-5);
        }
    EXPECT_FLOAT_EQ(det[0], det2);
    EXPECT_EQ(det[1], -1.0f);  // one float written, nothing beyond
    TestArray<Tvk32f> m = makeSquare<Tvk32f>(kStd, 4, 1, 0);
    for (int i = 0; i < 16; ++i)
        m.set(0, i / 4, i % 4, a[i]);
    EXPECT_NEAR(det2, luDeterminant(m, 0), 1e-4 * std::fabs(det2));
}

TEST(InversionStatus, SingularIsRefusedButHasDeterminantZero)
{
    TestArray<Tvk64f> a = makeSquare<Tvk64f>(kStd, 3, 1, 0), x = makeSquare<Tvk64f>(kStd, 3, 1, 0);
    fillUniform(a, 1, 1, 2);
    for (int j = 0; j < 3; ++j)
        a.set(0, 2, j, 0.0);
    Buffer<Tvk64f> buffer(3, 1);
    Tvk64f det = -1;
    EXPECT_EQ(tvkmInvert_m_64f(SQ_m_S(a), buffer.p(), SQ_m_S(x), 3), tvkStsSingularErr);
    EXPECT_EQ(tvkmDet_m_64f(SQ_m_S(a), 3, buffer.p(), &det), tvkStsNoErr);
    EXPECT_EQ(det, 0.0);
    EXPECT_EQ(tvkmInvert_m_64f(SQ_m_S(a), nullptr, SQ_m_S(x), 3), tvkStsNullPtrErr);
    EXPECT_EQ(tvkmDet_m_64f(SQ_m_S(a), 33, buffer.p(), &det), tvkStsSizeErr);
    EXPECT_EQ(tvkmDet_ma_64f(SQ_ma_S(a), 3, buffer.p(), &det, 0), tvkStsCountErr);
}

// On the suite's diagonally dominant data nothing but inexact results.
TYPED_TEST(Inversion, RaisesNoFloatingPointFlagButInexact)
{
    using T = TypeParam;
    for (int n : {3, 6, 20}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        for (const InvRow<T>& row : invRows<T>()) {
            TestArray<T> a = makeSquare<T>(layoutOf(row.form, row.array), n, 2, 1);
            TestArray<T> x = makeSquare<T>(layoutOf(row.form, row.array), n, 2, 2);
            fillDominant(a, 3);
            Buffer<T> buffer(n, 2), det(1, 2);
            ASSERT_EQ(row.invert(a, buffer.p(), x, n, row.array ? 2 : 1), tvkStsNoErr);
            ASSERT_EQ(row.det(a, buffer.p(), det.p(), n, row.array ? 2 : 1), tvkStsNoErr);
        }
        if constexpr (sizeof(T) == 4) {
            unsigned char src[16 * 4 + 1] = {}, dst[16 * 4 + 1];
            for (int i = 0; i < 16; ++i) {
                const Tvk32f v = i % 5 == 0 ? 1.0f : 0.0005f;
                std::memcpy(src + 1 + 4 * i, &v, 4);
            }
            Tvk32f det[2];
            ASSERT_EQ(tvkmInvert_m4_32f(
                          reinterpret_cast<Tvk32f*>(src + 1), det, reinterpret_cast<Tvk32f*>(dst + 1)),
                0);
            ASSERT_EQ(tvkmDet_m4_32f(reinterpret_cast<Tvk32f*>(src + 1), det), 0);
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0) << "n " << n;
    }
}

// Packed rows take the fast path (closed forms up to order 4, fixed-size
// LU to 6); it agrees with the generic path on the same values.
TYPED_TEST(Inversion, PackedRowsAgreeWithTheGenericPath)
{
    using T = TypeParam;
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const InvRow<T>& row : invRows<T>()) {
        if (row.form != 'S')
            continue;
        for (const PathCase& c : pathCases())
            for (bool dominant : {true, false}) {
                SCOPED_TRACE(::testing::Message() << row.name << " n " << c.n << " dominant " << dominant);
                const int count = row.array ? c.count : 1, n = c.n;
                BothLayouts<T> a(n, n, count, c.contiguous), x(n, n, count, c.contiguous);
                a.fill([&](auto& m) { dominant ? fillDominant(m, 5) : fillUniform(m, 5, -1000, 1000); });
                x.fill([](auto& m) { fillUniform(m, 6, -1000, 1000); });
                Buffer<T> buffer(n, count), detPacked(1, count), detGeneric(1, count);
                ASSERT_EQ(row.invert(a.packed, buffer.p(), x.packed, n, count), tvkStsNoErr);
                ASSERT_EQ(row.invert(a.generic, buffer.p(), x.generic, n, count), tvkStsNoErr);
                // The closed forms and LU round differently: more so the
                // worse the condition of the uniform matrices.
                EXPECT_LT(relativeDifference(x.packed, x.generic), (dominant ? 1 : 100) * pathTolerance<T>());
                ASSERT_EQ(row.det(a.packed, buffer.p(), detPacked.p(), n, count), tvkStsNoErr);
                ASSERT_EQ(row.det(a.generic, buffer.p(), detGeneric.p(), n, count), tvkStsNoErr);
                for (int k = 0; k < count; ++k)
                    EXPECT_NEAR(detPacked.get(k), detGeneric.get(k),
                        pathTolerance<T>() * std::fabs(detGeneric.get(k)));
            }
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
}

// Singular matrices, exactly or only up to rounding: the fast path refuses
// what the generic path refuses, inverts what it inverts, and divides by
// no zero on the way.
TYPED_TEST(Inversion, PackedRowsTellSingularAsTheGenericPath)
{
    using T = TypeParam;
    struct Pattern {
        const char* name;
        void (*make)(TestArray<T>& a, int n);
    };
    const Pattern patterns[] = {
        {"zero row",
            [](TestArray<T>& a, int n) {
                for (int j = 0; j < n; ++j)
                    a.set(0, n - 1, j, T(0));
            }},
        {"zero column",
            [](TestArray<T>& a, int n) {
                for (int i = 0; i < n; ++i)
                    a.set(0, i, 0, T(0));
            }},
        {"equal rows",
            [](TestArray<T>& a, int n) {
                for (int j = 0; j < n; ++j)
                    a.set(0, 1, j, a.get(0, 0, j));
            }},
        {"row a sum",
            [](TestArray<T>& a, int n) {
                for (int j = 0; j < n; ++j)
                    a.set(0, n - 1, j, a.get(0, 0, j) + a.get(0, 1, j));
            }},
        {"column a third",
            [](TestArray<T>& a, int n) {
                for (int i = 0; i < n; ++i)
                    a.set(0, i, n - 1, a.get(0, i, 0) / T(3));
            }},
        {"all zero",
            [](TestArray<T>& a, int n) {
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        a.set(0, i, j, T(0));
            }},
        {"rank one",
            [](TestArray<T>& a, int n) {
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        a.set(0, i, j, T(i + 1) * T(2 * j - 3));
            }},
    };
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const Pattern& p : patterns)
        for (int n = 2; n <= 7; ++n) {
            SCOPED_TRACE(::testing::Message() << p.name << " n " << n);
            BothLayouts<T> a(n, n, 1, n % 2 == 0), x(n, n, 1, n % 2 == 0);
            a.fill([&](auto& m) {
                fillUniform(m, 7, -1000, 1000);
                p.make(m, n);
            });
            Buffer<T> buffer(n, 1);
            const TvkStatus generic = invRows<T>()[0].invert(a.generic, buffer.p(), x.generic, n, 1);
            EXPECT_EQ(invRows<T>()[0].invert(a.packed, buffer.p(), x.packed, n, 1), generic);
        }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
}

}  // namespace

// ---- packed 4 x 4 arrays, cleared four at a time --------------------------
namespace {

constexpr int kElements4 = 16;
template <class T> using Matrix4 = std::array<T, kElements4>;

// 4 x 4 matrices one after the other from one byte past an aligned block.
template <class T> struct Packed4 {
    std::vector<unsigned char> bytes;
    explicit Packed4(int count, unsigned char fill = 0x5a)
            : bytes(size_t(count) * sizeof(Matrix4<T>) + 1, fill)
    {
    }
    T* p(int k = 0) { return reinterpret_cast<T*>(bytes.data() + 1 + k * sizeof(Matrix4<T>)); }
    void put(int k, const Matrix4<T>& m) { std::memcpy(p(k), m.data(), sizeof m); }
};

TvkStatus invert4(Tvk32f* src, Tvk32f* dst, int count)
{
    static Tvk32f work[2 * kElements4 * 8];
    return tvkmInvert_ma_32f(src, 64, 16, 4, work, dst, 64, 16, 4, 4, count);
}
TvkStatus invert4(Tvk64f* src, Tvk64f* dst, int count)
{
    static Tvk64f work[2 * kElements4 * 8];
    return tvkmInvert_ma_64f(src, 128, 32, 8, work, dst, 128, 32, 8, 4, count);
}

template <class T> T uniform(std::mt19937& g, T lo, T hi)
{
    return std::uniform_real_distribution<T>(lo, hi)(g);
}

// 1 on the diagonal and [0.0001, 0.001) elsewhere, as the harness builds them.
template <class T> Matrix4<T> harnessMatrix(std::mt19937& g)
{
    Matrix4<T> m;
    for (int i = 0; i < kElements4; ++i)
        m[i] = i % 5 == 0 ? T(1) : uniform<T>(g, T(0.0001), T(0.001));
    return m;
}

// 1 on the diagonal and x elsewhere: every column's margin is 1 - 3x.
template <class T> Matrix4<T> evenMatrix(T x)
{
    Matrix4<T> m;
    for (int i = 0; i < kElements4; ++i)
        m[i] = i % 5 == 0 ? T(1) : x;
    return m;
}

// The x of evenMatrix whose margins multiply to twice the bound the
// library clears against: 2 * 256 eps (4 x the largest element)^4.
template <class T> T evenAtTheBound()
{
    return (1 - std::pow(T(2 * 256 * 256) * std::numeric_limits<T>::epsilon(), T(0.25))) / 3;
}

// A scale that brings the bound of a dominant matrix below the smallest
// normal number, so that computing it underflows.
template <class T> constexpr T kUnderflowingScale = sizeof(T) == 4 ? T(1e-12) : T(1e-80);

template <class T> struct Kind4 {
    const char* name;
    std::function<Matrix4<T>(std::mt19937& g)> make;
    bool noFlags;  // nothing but inexact on these
};

template <class T> std::vector<Kind4<T>> kinds4()
{
    const auto scaled = [](T factor) {
        return [factor](std::mt19937& g) {
            Matrix4<T> m = harnessMatrix<T>(g);
            for (T& x : m)
                x *= factor;
            return m;
        };
    };
    return {
        {"harness", harnessMatrix<T>, true},
        {"diagonal 4 to 6, the rest -1 to 1",
            [](std::mt19937& g) {
                Matrix4<T> m;
                for (int i = 0; i < kElements4; ++i)
                    m[i] = uniform<T>(g, -1, 1) + (i % 5 == 0 ? T(5) : T(0));
                return m;
            },
            true},
        // The product of the margins just above and just below twice the bound.
        {"margins just clear", [](std::mt19937&) { return evenMatrix<T>(evenAtTheBound<T>() * T(0.9995)); },
            true},
        {"margins just short", [](std::mt19937&) { return evenMatrix<T>(evenAtTheBound<T>() * T(1.0005)); },
            true},
        {"not dominant",
            [](std::mt19937& g) {
                Matrix4<T> m;
                for (T& x : m)
                    x = uniform<T>(g, -1, 1);
                return m;
            },
            false},
        {"negative diagonal",
            [](std::mt19937& g) {
                Matrix4<T> m = harnessMatrix<T>(g);
                for (int i = 0; i < 4; ++i)
                    m[5 * i] = -m[5 * i];
                return m;
            },
            true},
        {"equal rows",
            [](std::mt19937& g) {
                Matrix4<T> m = harnessMatrix<T>(g);
                std::copy(m.begin(), m.begin() + 4, m.begin() + 4);
                return m;
            },
            false},
        {"zero column",
            [](std::mt19937& g) {
                Matrix4<T> m = harnessMatrix<T>(g);
                for (int i = 0; i < 4; ++i)
                    m[4 * i + 2] = 0;
                return m;
            },
            false},
        {"rank one",
            [](std::mt19937&) {
                Matrix4<T> m;
                for (int i = 0; i < kElements4; ++i)
                    m[i] = T(i / 4 + 1) * T(2 * (i % 4) - 3);
                return m;
            },
            false},
        {"all zero", [](std::mt19937&) { return Matrix4<T>{}; }, false},
        // Invertible, but the determinant is below the bound: LU decides.
        {"nearly equal rows",
            [](std::mt19937& g) {
                Matrix4<T> m = harnessMatrix<T>(g);
                std::copy(m.begin(), m.begin() + 4, m.begin() + 4);
                m[4] = T(1.0001);
                return m;
            },
            false},
        {"dominant, elements near 1e-9", scaled(T(1e-9)), false},
        {"dominant, elements near 1e9", scaled(T(1e9)), false},
        {"dominant, the bound underflowing", scaled(kUnderflowingScale<T>), false},
    };
}

// What calls of one matrix each give: the inverses up to the first matrix
// refused, its status, and the flags raised.
struct OneByOne {
    TvkStatus status = tvkStsNoErr;
    int flags = 0;
};
template <class T> OneByOne invertOneByOne(Packed4<T>& src, Packed4<T>& dst, int count)
{
    OneByOne r;
    r.flags = unexpectedFlags([&] {
        for (int k = 0; k < count && r.status == tvkStsNoErr; ++k)
            r.status = invert4(src.p(k), dst.p(k), 1);
    });
    return r;
}

template <class T> class Inversion4x4Arrays : public ::testing::Test {
};
using Elements4 = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(Inversion4x4Arrays, Elements4);

// Each matrix comes out as a call of that matrix alone gives it (the same
// bits, the same status, no flag that call does not raise), wherever it
// sits among four cleared together or among the last ones of the array.
TYPED_TEST(Inversion4x4Arrays, EveryMatrixAsACallOfItAlone)
{
    using T = TypeParam;
    constexpr int kCount = 7;  // four together, then three
    for (const Kind4<T>& kind : kinds4<T>())
        for (int at = 0; at < kCount; ++at) {
            SCOPED_TRACE(::testing::Message() << kind.name << " at " << at);
            std::mt19937 g(unsigned(at + 1));
            Packed4<T> src(kCount), together(kCount), alone(kCount);
            for (int k = 0; k < kCount; ++k)
                src.put(k, k == at ? kind.make(g) : harnessMatrix<T>(g));
            const OneByOne expected = invertOneByOne(src, alone, kCount);
            TvkStatus status = tvkStsNoErr;
            const int flags = unexpectedFlags([&] { status = invert4(src.p(), together.p(), kCount); });
            EXPECT_EQ(status, expected.status);
            EXPECT_EQ(flags & ~expected.flags, 0);
            if (kind.noFlags) {
                EXPECT_EQ(flags, 0);
            }
            EXPECT_EQ(together.bytes, alone.bytes);
        }
}

// A singular matrix ends the call before the matrices after it in its
// four; what the bound of those would raise (their elements are so small
// that it underflows) is not left behind.
TYPED_TEST(Inversion4x4Arrays, NoFlagFromMatricesAfterASingularOne)
{
    using T = TypeParam;
    constexpr int kCount = 8;
    for (int at = 0; at < kCount; ++at) {
        SCOPED_TRACE(::testing::Message() << "singular at " << at);
        std::mt19937 g(unsigned(at + 1));
        Packed4<T> src(kCount), together(kCount), alone(kCount);
        for (int k = 0; k < kCount; ++k) {
            Matrix4<T> m = harnessMatrix<T>(g);
            if (k == at)
                std::copy(m.begin(), m.begin() + 4, m.begin() + 4);
            else
                for (T& x : m)
                    x *= kUnderflowingScale<T>;
            src.put(k, m);
        }
        const OneByOne expected = invertOneByOne(src, alone, kCount);
        TvkStatus status = tvkStsNoErr;
        const int flags = unexpectedFlags([&] { status = invert4(src.p(), together.p(), kCount); });
        EXPECT_EQ(status, tvkStsSingularErr);
        EXPECT_EQ(status, expected.status);
        EXPECT_EQ(flags, expected.flags);
        EXPECT_EQ(together.bytes, alone.bytes);
    }
}

// The destination as the source itself gives what a destination apart
// gives; one that overlaps the source a matrix further on reads each
// source matrix after the inverses before it are stored, as calls of one
// matrix each in turn do.  The first matrix is nearly singular, so its
// inverse, stored over the second source matrix, is not one the bound
// clears.
TYPED_TEST(Inversion4x4Arrays, OverlappingOperandsAsCallsInTurn)
{
    using T = TypeParam;
    constexpr int kCount = 9;
    std::mt19937 g(11);
    const std::vector<Kind4<T>> kinds = kinds4<T>();
    const auto nearlyEqualRows = std::find_if(kinds.begin(), kinds.end(),
        [](const Kind4<T>& k) { return k.name == std::string("nearly equal rows"); });
    ASSERT_NE(nearlyEqualRows, kinds.end());
    Packed4<T> values(kCount + 1);
    values.put(0, nearlyEqualRows->make(g));
    for (int k = 1; k <= kCount; ++k)
        values.put(k, harnessMatrix<T>(g));

    Packed4<T> inPlace = values, apart(kCount + 1);
    ASSERT_EQ(invert4(values.p(), apart.p(), kCount), tvkStsNoErr);
    ASSERT_EQ(invert4(inPlace.p(), inPlace.p(), kCount), tvkStsNoErr);
    EXPECT_EQ(std::memcmp(inPlace.p(), apart.p(), kCount * sizeof(Matrix4<T>)), 0);

    Packed4<T> shifted = values, inTurn = values;
    ASSERT_EQ(invert4(shifted.p(), shifted.p(1), kCount), tvkStsNoErr);
    for (int k = 0; k < kCount; ++k)
        ASSERT_EQ(invert4(inTurn.p(k), inTurn.p(k + 1), 1), tvkStsNoErr);
    EXPECT_EQ(shifted.bytes, inTurn.bytes);
}

}  // namespace
