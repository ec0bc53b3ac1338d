// The 246 element-wise sums and differences against a plain reference: every
// function of the row table, in its own layout, at sizes with W != H, with
// transposed, single and constant operands, element strides above the
// element size, misaligned data and pointer arrays, and counts above 1.
// The data are the harness's: random values in [-1000, 1000), so the same
// calls show that nothing but FE_INEXACT is raised.
#include <gtest/gtest.h>

#include <cfenv>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "operandFixture.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

// What a descriptor object is, as the reference reads it.
struct Kind {
    bool constant, array, transposed, vector;
};
#define EW_KIND_m (Kind{false, false, false, false})
#define EW_KIND_t (Kind{false, false, true, false})
#define EW_KIND_ma (Kind{false, true, false, false})
#define EW_KIND_ta (Kind{false, true, true, false})
#define EW_KIND_v (Kind{false, false, false, true})
#define EW_KIND_va (Kind{false, true, false, true})
#define EW_KIND_c (Kind{true, false, false, true})
#define EW_KIND_ca (Kind{true, true, false, true})

template <class T> struct Operands {
    std::unique_ptr<TestArray<T>> first, second, out;  // the operands in name order, the result
    int width = 0, height = 0, length = 0, count = 1;
};

#define EW_SOURCES_N(a, b, lay, o) TA_ARGS(a, lay, (*o.first)), TA_ARGS(b, lay, (*o.second))
#define EW_SOURCES_C(a, b, lay, o) TA_ARGS(b, lay, (*o.second)), TA_ARGS(a, lay, (*o.first))
#define EW_SIZES_m(o) o.width, o.height
#define EW_SIZES_ma(o) o.width, o.height
#define EW_SIZES_v(o) o.length
#define EW_SIZES_va(o) o.length

struct Callers {
    TvkStatus (*f32)(Operands<Tvk32f>&) = nullptr;
    TvkStatus (*f64)(Operands<Tvk64f>&) = nullptr;
};
Callers callers(TvkStatus (*f)(Operands<Tvk32f>&))
{
    return {f, nullptr};
}
Callers callers(TvkStatus (*f)(Operands<Tvk64f>&))
{
    return {nullptr, f};
}

struct Function {
    std::string name;
    bool subtract;
    Kind a, b, d;
    char layout;  // S, P or L
    Callers call;
};

#define TVKM_EW_FUNCTION(T, sfx, op, descr, a, b, d, order, lay)                             \
    Function{std::string("tvkm" #op "_" #descr "_" #sfx) + (#lay[0] == 'S' ? "" : "_" #lay), \
        std::string(#op) == "Sub", EW_KIND_##a, EW_KIND_##b, EW_KIND_##d, #lay[0],           \
        callers(+[](Operands<T>& o) {                                                        \
            return TVKM_NAME(op, descr, sfx, lay)(EW_SOURCES_##order(a, b, lay, o),          \
                TA_ARGS(d, lay, (*o.out)), EW_SIZES_##d(o) TA_COUNT(d, o.count));            \
        })},
const std::vector<Function>& functions()
{
    static const std::vector<Function> all = {
#include "tvkm/elementwise.def"
    };
    return all;
}
#undef TVKM_EW_FUNCTION

template <class T> typename TestArray<T>::Layout fixtureLayout(char layout, const Kind& k)
{
    // A constant keeps the standard layout in a _P function.
    if (layout == 'P' && !k.constant)
        return TestArray<T>::PerElement;
    if (layout == 'L')
        return TestArray<T>::PerMatrix;
    return TestArray<T>::Standard;
}

// The element of an operand that takes part in result element (k, r, c).
template <class T> T operandAt(const TestArray<T>& x, const Kind& kind, int k, int r, int c)
{
    const int kk = kind.array ? k : 0;
    if (kind.constant)
        return x.get(kk, 0, 0);
    return kind.transposed ? x.get(kk, c, r) : x.get(kk, r, c);
}

template <class T> void fillHarnessLike(TestArray<T>& x, std::mt19937& g)
{
    std::uniform_real_distribution<double> d(-1000, 1000);
    for (int k = 0; k < x.count; ++k)
        for (int r = 0; r < x.height; ++r)
            for (int c = 0; c < x.width; ++c)
                x.set(k, r, c, T(d(g)));
}

struct Size {
    int width, height, count;
};

template <class T> TvkStatus callFunction(const Function& f, Operands<T>& o);
template <> TvkStatus callFunction<Tvk32f>(const Function& f, Operands<Tvk32f>& o)
{
    return f.call.f32(o);
}
template <> TvkStatus callFunction<Tvk64f>(const Function& f, Operands<Tvk64f>& o)
{
    return f.call.f64(o);
}

// One call of f at the given size against the reference; the destination
// is square (or one row for vectors) and larger than the result, and what
// lies outside the result must stay untouched.
template <class T> void checkFunction(const Function& f, const Size& s, unsigned seed)
{
    const bool vector = f.d.vector;
    const bool arrays = f.a.array || f.b.array;
    const int W = s.width, H = vector ? 1 : s.height, n = arrays ? s.count : 1;
    const int e = int(sizeof(T)) + 1;  // above the element size, and odd
    auto build = [&](const Kind& k, int shift) {
        const int cols = k.constant ? 1 : k.transposed ? H : W;
        const int rows = k.vector ? 1 : k.transposed ? W : H;
        return std::make_unique<TestArray<T>>(
            fixtureLayout<T>(f.layout, k), cols, rows, k.array ? n : 1, e, shift);
    };
    Operands<T> o;
    o.width = o.length = W;
    o.height = H;
    o.count = n;
    o.first = build(f.a, 1);
    o.second = build(f.b, 2);
    const int N = vector ? W : std::max(W, H);
    o.out = std::make_unique<TestArray<T>>(fixtureLayout<T>(f.layout, f.d), N, vector ? 1 : N, n, e, 3);
    std::mt19937 g(seed);
    fillHarnessLike(*o.first, g);
    fillHarnessLike(*o.second, g);
    const T untouched = T(7777);
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < o.out->height; ++r)
            for (int c = 0; c < N; ++c)
                o.out->set(k, r, c, untouched);

    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(callFunction<T>(f, o), tvkStsNoErr);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);

    int wrong = 0;
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < o.out->height; ++r)
            for (int c = 0; c < N; ++c) {
                T want = untouched;
                if (r < H && c < W) {
                    const T x = operandAt(*o.first, f.a, k, r, c), y = operandAt(*o.second, f.b, k, r, c);
                    want = f.subtract ? T(x - y) : T(x + y);
                }
                if (o.out->get(k, r, c) != want && ++wrong <= 3)
                    ADD_FAILURE() << "element (" << k << ", " << r << ", " << c
                                  << "): " << o.out->get(k, r, c) << " instead of " << want;
            }
    EXPECT_EQ(wrong, 0);
}

TEST(Elementwise, EveryFunctionMatchesTheReference)
{
    const Size sizes[] = {{10, 20, 3}, {20, 10, 2}};
    unsigned seed = 1;
    for (const Function& f : functions())
        for (const Size& s : sizes) {
            SCOPED_TRACE(f.name + " at " + std::to_string(s.width) + "x" + std::to_string(s.height)
                + " count " + std::to_string(s.count));
            if (f.call.f32)
                checkFunction<Tvk32f>(f, s, seed++);
            else
                checkFunction<Tvk64f>(f, s, seed++);
        }
}

// A standard-layout function with its operands, result included, of exactly
// the result's shape in one form, filled from seed; answers the result.
template <class T>
std::unique_ptr<TestArray<T>> resultInForm(const Function& f, const Size& s, OperandForm form, unsigned seed)
{
    const int W = s.width, H = f.d.vector ? 1 : s.height, n = f.a.array || f.b.array ? s.count : 1;
    auto build = [&](const Kind& k) {
        const int cols = k.constant ? 1 : k.transposed ? H : W;
        const int rows = k.vector ? 1 : k.transposed ? W : H;
        return standardOperand<T>(form, cols, rows, k.array ? n : 1);
    };
    Operands<T> o;
    o.width = o.length = W;
    o.height = H;
    o.count = n;
    o.first = build(f.a);
    o.second = build(f.b);
    o.out = build(f.d);
    fillHarnessLike(*o.first, seed);
    fillHarnessLike(*o.second, seed + 1);
    EXPECT_EQ(callRaisingOnlyInexact([&] { return callFunction<T>(f, o); }), tvkStsNoErr);
    return std::move(o.out);
}

// Rows of every compile-time length and a longer one, W != H, a single
// column, counts above 1.
TEST(Elementwise, FastPathsAgreeWithTheGenericKernel)
{
    const Size sizes[]
        = {{2, 2, 3}, {3, 3, 2}, {4, 4, 2}, {5, 5, 3}, {6, 6, 2}, {9, 9, 2}, {4, 2, 3}, {3, 6, 2}, {1, 5, 2}};
    unsigned seed = 1;
    for (const Function& f : functions()) {
        if (f.layout != 'S')
            continue;
        for (const Size& s : sizes) {
            SCOPED_TRACE(f.name + " at " + std::to_string(s.width) + "x" + std::to_string(s.height)
                + " count " + std::to_string(s.count));
            if (f.call.f32)
                expectFastFormsAgree<Tvk32f>(
                    [&](OperandForm form) { return resultInForm<Tvk32f>(f, s, form, seed); });
            else
                expectFastFormsAgree<Tvk64f>(
                    [&](OperandForm form) { return resultInForm<Tvk64f>(f, s, form, seed); });
            seed += 2;
        }
    }
}

// The destination is the source that `first` names, which is read
// transposed: an n x n standard-layout call in one form, the result left
// in that source's storage, which is answered.
template <class T>
std::unique_ptr<TestArray<T>> inPlaceResult(
    const Function& f, int n, bool first, OperandForm form, unsigned seed)
{
    const int count = f.d.array ? 2 : 1;
    auto build
        = [&](const Kind& k) { return standardOperand<T>(form, k.constant ? 1 : n, n, k.array ? count : 1); };
    Operands<T> o;
    o.width = o.height = n;
    o.count = count;
    o.first = build(f.a);
    o.second = build(f.b);
    fillHarnessLike(*o.first, seed);
    fillHarnessLike(*o.second, seed + 1);
    std::unique_ptr<TestArray<T>>& overwritten = first ? o.first : o.second;
    o.out = build(f.d);
    o.out->data = overwritten->data;
    o.out->s0 = overwritten->s0;
    o.out->s1 = overwritten->s1;
    o.out->s2 = overwritten->s2;
    EXPECT_EQ(callRaisingOnlyInexact([&] { return callFunction<T>(f, o); }), tvkStsNoErr);
    return std::move(overwritten);
}

// Written in place over a source read transposed, a result element past the
// diagonal comes from elements already overwritten: the fast paths must go
// the generic kernel's way there too and give its results bit for bit.
TEST(Elementwise, InPlaceOverATransposedSourceAgreesWithTheGenericKernel)
{
    unsigned seed = 1;
    int checked = 0;
    for (const Function& f : functions()) {
        if (f.layout != 'S' || f.d.vector)
            continue;
        const bool first = f.a.transposed && f.a.array == f.d.array;
        if (!first && !(f.b.transposed && f.b.array == f.d.array))
            continue;
        ++checked;
        for (int n = 2; n <= 6; ++n) {
            SCOPED_TRACE(f.name + " in place at order " + std::to_string(n));
            if (f.call.f32)
                expectFastFormsAgree<Tvk32f>(
                    [&](OperandForm form) { return inPlaceResult<Tvk32f>(f, n, first, form, seed); });
            else
                expectFastFormsAgree<Tvk64f>(
                    [&](OperandForm form) { return inPlaceResult<Tvk64f>(f, n, first, form, seed); });
            seed += 2;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(Elementwise, RefusesBadArgumentsWithAStatus)
{
    TestArray<Tvk32f> v(TestArray<Tvk32f>::Standard, 5, 1, 2, 4, 1);
    TestArray<Tvk32f> m(TestArray<Tvk32f>::Standard, 3, 3, 2, 4, 1);
    TestArray<Tvk32f> pe(TestArray<Tvk32f>::PerElement, 3, 3, 2, 4, 1);
    struct Case {
        const char* what;
        TvkStatus got, expected;
    } cases[] = {
        {"null source", tvkmAdd_vava_32f(nullptr, v.s0, v.s2, v.p(), v.s0, v.s2, v.p(), v.s0, v.s2, 5, 2),
            tvkStsNullPtrErr},
        {"null pointer array",
            tvkmSub_mam_32f_P(pe.ptrArray, 0, pe.s0, nullptr, 0, pe.ptrArray, 0, pe.s0, 3, 3, 2),
            tvkStsNullPtrErr},
        {"element stride below the element size",
            tvkmAdd_vava_32f(v.p(), v.s0, 2, v.p(), v.s0, v.s2, v.p(), v.s0, v.s2, 5, 2), tvkStsStrideErr},
        {"negative stride between constants",
            tvkmSub_cava_32f(v.p(), v.s0, v.s2, v.p(), -4, v.p(), v.s0, v.s2, 5, 2), tvkStsStrideErr},
        {"zero length", tvkmSub_vc_32f(v.p(), v.s2, 1.5f, v.p(), v.s2, 0), tvkStsSizeErr},
        {"negative height", tvkmAdd_mm_32f(m.p(), m.s1, m.s2, m.p(), m.s1, m.s2, m.p(), m.s1, m.s2, 3, -1),
            tvkStsSizeErr},
        {"zero count",
            tvkmAdd_mama_32f(
                m.p(), m.s0, m.s1, m.s2, m.p(), m.s0, m.s1, m.s2, m.p(), m.s0, m.s1, m.s2, 3, 3, 0),
            tvkStsCountErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.expected);
    }
}

}  // namespace
