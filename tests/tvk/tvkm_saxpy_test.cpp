// Saxpy and linear combination against plain references, every function
// stamped from the family's row table: every layout, strides above the
// element size, misaligned data, count > 1, a shared x or y.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "operandFixture.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

// Holds one call's operands: x, y and the destination d, the length and count passed, and the
// scales.
template <class T> struct XYOperands {
    std::unique_ptr<TestArray<T>> x, y, d;
    int len, count;
    T a, b;  // the scales; Saxpy takes a alone
};

template <class T> struct XYFunction {
    std::string name;
    bool saxpy, arrayX, arrayY;
    typename TestArray<T>::Layout layoutX, layoutY, layoutD;
    TvkStatus (*call)(XYOperands<T>&);
};

// The family token selects the trailing scale arguments, so one XY_FUNCTION serves both families:
// Saxpy gets a, LComb gets a and b.
#define XY_SCALES_Saxpy o.a
#define XY_SCALES_LComb o.a, o.b
// Names the function, sets saxpy by comparing the family token's text, and stores a lambda that
// passes x, y, d, the length, the count where KD asks for one, and the scales.
#define XY_FUNCTION(T, sfx, family, descr, KX, KY, KD, lay)                                           \
    XYFunction<T>{"tvkm" #family "_" #descr "_" #sfx TA_SFX_##lay, std::string(#family) == "Saxpy",   \
        TA_IS_ARRAY(KX), TA_IS_ARRAY(KY), TestArray<T>::TA_LAYOUT(KX, lay),                           \
        TestArray<T>::TA_LAYOUT(KY, lay), TestArray<T>::TA_LAYOUT(KD, lay), [](XYOperands<T>& o) {    \
            return TVKM_NAME(family, descr, sfx, lay)(TA_ARGS(KX, lay, *o.x), TA_ARGS(KY, lay, *o.y), \
                TA_ARGS(KD, lay, *o.d), o.len TA_COUNT(KD, o.count), XY_SCALES_##family);             \
        }},

template <class T> std::vector<XYFunction<T>> xyFunctions()
{
    std::vector<XYFunction<T>> functions;
// Each row of saxpy.def stamps one entry into functions; the macros are undefined right after the
// include.
#define TVKM_SAXPY(descr, a, b, d, lay) TA_STAMP(T, functions, XY_FUNCTION, Saxpy, descr, a, b, d, lay)
#define TVKM_LCOMB(descr, a, b, d, lay) TA_STAMP(T, functions, XY_FUNCTION, LComb, descr, a, b, d, lay)
#include "tvkm/saxpy.def"
#undef TVKM_SAXPY
#undef TVKM_LCOMB
    return functions;
}

// Written into every destination element before a call, so a refused call can be shown to have
// written nothing.
constexpr double kUntouched = 7.0;

template <class T> XYOperands<T> makeXY(const XYFunction<T>& f, int len, int count, int elemStride, int shift)
{
    // Fixed scales a = 2.1 and b = 3.3; the three pointers are filled just below.
    XYOperands<T> o{nullptr, nullptr, nullptr, len, count, T(2.1f), T(3.3f)};
    o.x = std::make_unique<TestArray<T>>(f.layoutX, len, 1, f.arrayX ? count : 1, elemStride, shift);
    // Each operand gets its own shift, so with shift 1 x, y and d start 1, 2 and 3 bytes off.
    o.y = std::make_unique<TestArray<T>>(f.layoutY, len, 1, f.arrayY ? count : 1, elemStride, shift + 1);
    o.d = std::make_unique<TestArray<T>>(
        f.layoutD, len, 1, f.arrayX || f.arrayY ? count : 1, elemStride, shift + 2);
    fillAll(*o.d, kUntouched);
    return o;
}

template <class T> class SaxpyLComb : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(SaxpyLComb, ElementTypes);

TYPED_TEST(SaxpyLComb, EveryFunctionMatchesItsReference)
{
    using T = TypeParam;
    const struct {
        int len, count, extraStride, shift;
    } cases[] = {{10, 3, 3, 1}, {1, 2, 1, 3}, {20, 2, 0, 5}};
    for (const XYFunction<T>& f : xyFunctions<T>())
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << f.name << " length " << c.len << " count " << c.count);
            XYOperands<T> o = makeXY(f, c.len, c.count, int(sizeof(T)) + c.extraStride, c.shift);
            o.x->fillRandom(41);
            o.y->fillRandom(42);
            ASSERT_EQ(f.call(o), tvkStsNoErr);
            for (int k = 0; k < o.d->count; ++k)
                for (int j = 0; j < c.len; ++j) {
                    const T x = o.x->get(f.arrayX ? k : 0, 0, j), y = o.y->get(f.arrayY ? k : 0, 0, j);
                    // Saxpy adds y itself; the combination scales it.
                    const T want = f.saxpy ? T(o.a * x + y) : T(o.a * x + o.b * y);
                    // The bound is relative: for want = 10 it allows 1e-5 * 11 = 1.1e-4.
                    ASSERT_NEAR(o.d->get(k, 0, j), want, 1e-5 * (1 + std::fabs(want))) << k << "," << j;
                }
        }
}

// A standard-layout function with its operands in one form, filled from
// seed; answers the destination.
template <class T>
std::unique_ptr<TestArray<T>> resultInForm(
    const XYFunction<T>& f, int len, int count, OperandForm form, unsigned seed)
{
    XYOperands<T> o{standardOperand<T>(form, len, 1, f.arrayX ? count : 1),
        standardOperand<T>(form, len, 1, f.arrayY ? count : 1),
        standardOperand<T>(form, len, 1, f.arrayX || f.arrayY ? count : 1), len, count, T(2.1f), T(3.3f)};
    fillHarnessLike(*o.x, seed);
    fillHarnessLike(*o.y, seed + 1);
    // The call must still return no error on the harness-like data in every operand form.
    EXPECT_EQ(callRaisingOnlyInexact([&] { return f.call(o); }), tvkStsNoErr);
    return std::move(o.d);
}

// Vectors of every compile-time length, a longer one and a single element.
TYPED_TEST(SaxpyLComb, FastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    const int lengths[] = {2, 3, 4, 5, 6, 9, 1};
    // resultInForm uses seed and seed + 1, so stepping by 2 gives each length data of its own.
    unsigned seed = 1;
    for (const XYFunction<T>& f : xyFunctions<T>()) {
        // Only functions whose x and y are both in standard layout have operand forms to compare.
        if (f.layoutX != TestArray<T>::Standard || f.layoutY != TestArray<T>::Standard)
            continue;
        for (int len : lengths) {
            SCOPED_TRACE(::testing::Message() << f.name << " length " << len);
            expectFastFormsAgree<T>([&](OperandForm form) { return resultInForm<T>(f, len, 3, form, seed); });
            seed += 2;
        }
    }
}

TYPED_TEST(SaxpyLComb, BadLengthOrCountIsRefusedBeforeAnyWrite)
{
    using T = TypeParam;
    for (const XYFunction<T>& f : xyFunctions<T>()) {
        SCOPED_TRACE(f.name);
        XYOperands<T> o = makeXY(f, 4, 2, int(sizeof(T)), 1);
        // A zero length must be refused with a size error before any destination element changes.
        o.len = 0;
        EXPECT_EQ(f.call(o), tvkStsSizeErr);
        EXPECT_TRUE(allEqual(*o.d, kUntouched));
        if (f.arrayX || f.arrayY) {
            // Fresh operands with count 0 must give a count error, checked only where x or y is an
            // array.
            XYOperands<T> z = makeXY(f, 4, 1, int(sizeof(T)), 1);
            z.count = 0;
            EXPECT_EQ(f.call(z), tvkStsCountErr);
        }
    }
}

TYPED_TEST(SaxpyLComb, HarnessDataRaisesNoFlagButInexact)
{
    using T = TypeParam;
    for (const XYFunction<T>& f : xyFunctions<T>()) {
        SCOPED_TRACE(f.name);
        XYOperands<T> o = makeXY(f, 160, 3, int(sizeof(T)), 1);
        fillHarnessLike(*o.x, 5);
        fillHarnessLike(*o.y, 6);
        TvkStatus status = tvkStsErr;
        EXPECT_EQ(unexpectedFlags([&] { status = f.call(o); }), 0);
        EXPECT_EQ(status, tvkStsNoErr);
    }
}

}  // namespace
