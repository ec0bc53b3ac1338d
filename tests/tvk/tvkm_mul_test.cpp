// The product kernels against a plain reference in every layout, with
// misaligned data and non-default strides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "operandFixture.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

struct MulCase {
    int width, height, count, shift;
};

template <class T> class MulMata : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(MulMata, ElementTypes);

template <class T>
TvkStatus callMata(int layout, TestArray<T>& a, TestArray<T>& b, TestArray<T>& d, int w, int h, int n);

template <>
TvkStatus callMata<Tvk32f>(
    int layout, TestArray<Tvk32f>& a, TestArray<Tvk32f>& b, TestArray<Tvk32f>& d, int w, int h, int n)
{
    if (layout == 0)
        return tvkmMul_mata_32f(
            a.p(), a.s0, a.s1, a.s2, w, h, b.p(), b.s0, b.s1, b.s2, w, h, d.p(), d.s0, d.s1, d.s2, n);
    if (layout == 1)
        return tvkmMul_mata_32f_P(a.pa(), 0, a.s0, w, h, b.pa(), 0, b.s0, w, h, d.ptrArray, 0, d.s0, n);
    return tvkmMul_mata_32f_L(
        a.pa(), 0, a.s1, a.s2, w, h, b.pa(), 0, b.s1, b.s2, w, h, d.ptrArray, 0, d.s1, d.s2, n);
}
template <>
TvkStatus callMata<Tvk64f>(
    int layout, TestArray<Tvk64f>& a, TestArray<Tvk64f>& b, TestArray<Tvk64f>& d, int w, int h, int n)
{
    if (layout == 0)
        return tvkmMul_mata_64f(
            a.p(), a.s0, a.s1, a.s2, w, h, b.p(), b.s0, b.s1, b.s2, w, h, d.p(), d.s0, d.s1, d.s2, n);
    if (layout == 1)
        return tvkmMul_mata_64f_P(a.pa(), 0, a.s0, w, h, b.pa(), 0, b.s0, w, h, d.ptrArray, 0, d.s0, n);
    return tvkmMul_mata_64f_L(
        a.pa(), 0, a.s1, a.s2, w, h, b.pa(), 0, b.s1, b.s2, w, h, d.ptrArray, 0, d.s1, d.s2, n);
}

TYPED_TEST(MulMata, MatchesReferenceInEveryLayout)
{
    using T = TypeParam;
    const MulCase cases[] = {{3, 3, 2, 1}, {4, 4, 1, 3}, {10, 20, 3, 5}, {20, 10, 2, 7}, {1, 1, 1, 0}};
    for (int layout = 0; layout < 3; ++layout)
        for (const MulCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                << "layout " << layout << " size " << c.width << "x" << c.height << " count " << c.count);
            auto l = typename TestArray<T>::Layout(layout);
            const int e = int(sizeof(T)) + (layout == 0 ? 1 : 0);  // odd stride in standard
            const int n = std::max(c.width, c.height);
            TestArray<T> a(l, c.width, c.height, c.count, e, c.shift);
            TestArray<T> b(l, c.width, c.height, c.count, e, c.shift + 1);
            TestArray<T> d(l, n, n, c.count, e, c.shift + 2);
            a.fillRandom(1);
            b.fillRandom(2);
            ASSERT_EQ(callMata<T>(layout, a, b, d, c.width, c.height, c.count), 0);
            // A is W x H, B^T is W x H read transposed: the product is H x H.
            for (int k = 0; k < c.count; ++k)
                for (int i = 0; i < c.height; ++i)
                    for (int j = 0; j < c.height; ++j) {
                        double ref = 0;
                        for (int l2 = 0; l2 < c.width; ++l2)
                            ref += double(a.get(k, i, l2)) * b.get(k, j, l2);
                        EXPECT_NEAR(d.get(k, i, j), ref, 1e-4 * (1 + std::fabs(ref)));
                    }
        }
}

TEST(MulMataErrors, RefusesBadArguments)
{
    TestArray<Tvk32f> a(TestArray<Tvk32f>::Standard, 3, 3, 1, 4, 0);
    struct {
        const char* what;
        const Tvk32f* src;
        int stride2, width, count;
        TvkStatus expected;
    } cases[] = {
        {"null source", nullptr, 4, 3, 1, tvkStsNullPtrErr},
        {"stride below element", a.p(), 2, 3, 1, tvkStsStrideErr},
        {"zero width", a.p(), 4, 0, 1, tvkStsSizeErr},
        {"zero count", a.p(), 4, 3, 0, tvkStsCountErr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tvkmMul_mata_32f(c.src, a.s0, a.s1, c.stride2, c.width, 3, a.p(), a.s0, a.s1, 4, c.width, 3,
                      a.p(), a.s0, a.s1, 4, c.count),
            c.expected);
    }
}

// T x T^T of the lower-triangular 1..6 matrix, the decomposition set-up.
TEST(MulMataDecomposition, TriangleTimesItsTranspose)
{
    TestArray<Tvk64f> t(TestArray<Tvk64f>::Standard, 3, 3, 1, 8, 0);
    TestArray<Tvk64f> d(TestArray<Tvk64f>::Standard, 3, 3, 1, 8, 3);
    double v = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= r; ++c)
            t.set(0, r, c, v++);
    ASSERT_EQ(tvkmMul_mata_64f(
                  t.p(), t.s0, t.s1, t.s2, 3, 3, t.p(), t.s0, t.s1, t.s2, 3, 3, d.p(), d.s0, d.s1, d.s2, 1),
        0);
    const double expected[3][3] = {{1, 2, 4}, {2, 13, 23}, {4, 23, 77}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(d.get(0, r, c), expected[r][c]);
}

// ---- every product form, stamped from the family's row table ----

// The operands of one call: operand 1 stored w1 x h1, operand 2 w2 x h2,
// the square destination n x n, count matrices.
template <class T> struct MulOperands {
    std::unique_ptr<TestArray<T>> a, b, d;
    int w1, h1, w2, h2, count;
};

template <class T> struct MulForm {
    std::string name;
    bool transposedA, transposedB, arrayA, arrayB;
    typename TestArray<T>::Layout layoutA, layoutB, layoutD;
    TvkStatus (*call)(MulOperands<T>&);
};

#define MUL_FORM(T, sfx, descr, KA, KB, KD, lay)                                                    \
    MulForm<T>{"tvkmMul_" #descr "_" #sfx TA_SFX_##lay, TA_IS_TRANSPOSED(KA), TA_IS_TRANSPOSED(KB), \
        TA_IS_ARRAY(KA), TA_IS_ARRAY(KB), TestArray<T>::TA_LAYOUT(KA, lay),                         \
        TestArray<T>::TA_LAYOUT(KB, lay), TestArray<T>::TA_LAYOUT(KD, lay), [](MulOperands<T>& o) { \
            return TVKM_NAME(Mul, descr, sfx, lay)(TA_ARGS(KA, lay, *o.a), o.w1, o.h1,              \
                TA_ARGS(KB, lay, *o.b), o.w2, o.h2, TA_ARGS(KD, lay, *o.d) TA_COUNT(KD, o.count));  \
        }},

template <class T> std::vector<MulForm<T>> mulForms()
{
    std::vector<MulForm<T>> forms;
#define TVKM_MUL(descr, a, b, d, lay) TA_STAMP(T, forms, MUL_FORM, descr, a, b, d, lay)
#include "tvkm/mul.def"
#undef TVKM_MUL
    return forms;
}

// Operands as the benchmark shapes them: operand 1 stored W x H, operand 2
// so that op(1) x op(2) conforms; single operands hold one matrix.  build
// makes each (operandsAt, operandsIn).
template <class T, class Build>
MulOperands<T> shapeMulOperands(const MulForm<T>& f, int W, int H, int count, Build build)
{
    MulOperands<T> o;
    o.w1 = W;
    o.h1 = H;
    const bool same = f.transposedA == f.transposedB;
    o.w2 = same ? H : W;
    o.h2 = same ? W : H;
    o.count = count;
    const int n = std::max(W, H);
    o.a = build(f.layoutA, o.w1, o.h1, f.arrayA ? count : 1, 0);
    o.b = build(f.layoutB, o.w2, o.h2, f.arrayB ? count : 1, 1);
    const bool array = f.arrayA || f.arrayB;
    o.d = build(f.layoutD, n, n, array ? count : 1, 2);
    return o;
}

template <class T>
MulOperands<T> makeMulOperands(const MulForm<T>& f, int W, int H, int count, int elemStride, int shift)
{
    return shapeMulOperands(f, W, H, count, operandsAt<T>(elemStride, shift));
}

constexpr double kUntouched = 7.0;

template <class T> void markDestination(MulOperands<T>& o)
{
    fillAll(*o.d, kUntouched);
}

// op(A_k) x op(B_k) at the start of D_k; nothing else of D written.
template <class T> void expectProduct(const MulForm<T>& f, const MulOperands<T>& o)
{
    const TestArray<T>& a = *o.a;
    const TestArray<T>& b = *o.b;
    auto opA = [&](int k, int i, int l) { return f.transposedA ? a.get(k, l, i) : a.get(k, i, l); };
    auto opB = [&](int k, int l, int j) { return f.transposedB ? b.get(k, j, l) : b.get(k, l, j); };
    const int rows = f.transposedA ? o.w1 : o.h1;
    const int inner = f.transposedA ? o.h1 : o.w1;
    const int cols = f.transposedB ? o.h2 : o.w2;
    for (int k = 0; k < o.d->count; ++k) {
        const int ka = f.arrayA ? k : 0, kb = f.arrayB ? k : 0;
        for (int i = 0; i < o.d->height; ++i)
            for (int j = 0; j < o.d->width; ++j) {
                if (i >= rows || j >= cols) {
                    ASSERT_EQ(o.d->get(k, i, j), T(kUntouched))
                        << "written outside the product at " << k << "," << i << "," << j;
                    continue;
                }
                double ref = 0;
                for (int l = 0; l < inner; ++l)
                    ref += double(opA(ka, i, l)) * opB(kb, l, j);
                ASSERT_NEAR(o.d->get(k, i, j), ref, 1e-4 * (1 + std::fabs(ref))) << k << "," << i << "," << j;
            }
    }
}

template <class T> class MulForms : public ::testing::Test {
};
TYPED_TEST_SUITE(MulForms, ElementTypes);

TYPED_TEST(MulForms, EveryFormMatchesThePlainProduct)
{
    using T = TypeParam;
    // W != H both ways, a square size, count > 1, element strides above the
    // element size, data misaligned by single bytes.
    const struct {
        int width, height, count, extraStride, shift;
    } cases[] = {{10, 20, 3, 3, 1}, {20, 10, 2, 1, 3}, {4, 4, 2, 0, 5}, {3, 5, 1, 8, 7}};
    for (const MulForm<T>& f : mulForms<T>())
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << f.name << " " << c.width << "x" << c.height << " count "
                                              << c.count << " stride +" << c.extraStride);
            MulOperands<T> o
                = makeMulOperands(f, c.width, c.height, c.count, int(sizeof(T)) + c.extraStride, c.shift);
            o.a->fillRandom(11);
            o.b->fillRandom(12);
            markDestination(o);
            ASSERT_EQ(f.call(o), tvkStsNoErr);
            expectProduct(f, o);
        }
}

TYPED_TEST(MulForms, InnerSizesThatDoNotMatchAreRefusedBeforeAnyWrite)
{
    using T = TypeParam;
    for (const MulForm<T>& f : mulForms<T>()) {
        SCOPED_TRACE(f.name);
        for (int variant = 0; variant < 2; ++variant) {
            MulOperands<T> o = makeMulOperands(f, 4, 6, 2, int(sizeof(T)), 1);
            o.a->fillRandom(1);
            o.b->fillRandom(2);
            markDestination(o);
            // A smaller inner side of one operand: reading on would run past it.
            if (variant == 0)
                (f.transposedA ? o.h1 : o.w1) -= 1;
            else
                (f.transposedB ? o.w2 : o.h2) -= 1;
            EXPECT_EQ(f.call(o), tvkStsSizeErr);
            EXPECT_TRUE(allEqual(*o.d, kUntouched));
        }
        MulOperands<T> o = makeMulOperands(f, 3, 3, 1, int(sizeof(T)), 0);
        o.w1 = 0;
        o.h2 = 0;
        o.w2 = 0;
        o.h1 = 0;
        EXPECT_EQ(f.call(o), tvkStsSizeErr);
        if (f.arrayA || f.arrayB) {
            MulOperands<T> z = makeMulOperands(f, 3, 3, 1, int(sizeof(T)), 0);
            z.count = 0;
            EXPECT_EQ(f.call(z), tvkStsCountErr);
        }
    }
}

// The benchmark's own data: no product raises more than the inexact flag.
TYPED_TEST(MulForms, HarnessDataRaisesNoFlagButInexact)
{
    using T = TypeParam;
    for (const MulForm<T>& f : mulForms<T>()) {
        SCOPED_TRACE(f.name);
        MulOperands<T> o = makeMulOperands(f, 20, 10, 3, int(sizeof(T)), 1);
        fillHarnessLike(*o.a, 5);
        fillHarnessLike(*o.b, 6);
        TvkStatus status = tvkStsErr;
        EXPECT_EQ(unexpectedFlags([&] { status = f.call(o); }), 0);
        EXPECT_EQ(status, tvkStsNoErr);
    }
}

// The standard rows' packed fast paths against the generic kernel, on
// operands that fill(o) fills the same in every form.
template <class T, class Fill> void expectFastPathsAgree(Fill fill)
{
    expectStandardRowsAgree<T>(
        mulForms<T>(), [&](const MulForm<T>& f, const FastPathCase& c, OperandForm form) {
            MulOperands<T> o = shapeMulOperands(f, c.width, c.height, c.count, operandsIn<T>(form));
            fill(o);
            return o;
        });
}

// The fast paths do the generic kernel's arithmetic: the results agree
// exactly, and nothing but the destination's elements is written.
TYPED_TEST(MulForms, PackedFastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    expectFastPathsAgree<T>([](MulOperands<T>& o) {
        fillHarnessLike(*o.a, 31);
        fillHarnessLike(*o.b, 32);
    });
}

// An infinite element of the left operand multiplies only finite ones:
// every sum it enters is infinite, and no product of it is invalid.  The
// fast paths compute on rows padded to whole vectors; padding that held
// anything but the row's own elements (zeros, say) would make inf x 0 there
// and raise the invalid flag that the product itself does not.
TYPED_TEST(MulForms, AnInfiniteElementRaisesNoFlagOnTheFastPaths)
{
    using T = TypeParam;
    expectFastPathsAgree<T>([](MulOperands<T>& o) {
        fillAll(*o.a, 1.0);
        o.a->set(0, 0, 0, std::numeric_limits<T>::infinity());
        fillAll(*o.b, 0.5);
    });
}

}  // namespace
