// Gaxpy d[k] = A x[k] + y[k] against a plain reference, every function
// stamped from the family's row table: every layout, W != H, strides above
// the element size, misaligned data, count > 1, a shared y.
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

// One call's operands: the four owned arrays plus the sizes handed to the library. xLen and yLen
// are kept apart from width and height so a test can make them disagree with the matrix.
template <class T> struct GaxpyOperands {
    std::unique_ptr<TestArray<T>> a, x, y, d;
    int width, height, xLen, yLen, count;
};

// One row of the family's table: the stamped name, whether x and y hold count vectors or one
// vector shared by every k, each operand's layout, and a thunk that forwards a GaxpyOperands to
// the library function.
template <class T> struct GaxpyFunction {
    std::string name;
    bool arrayX, arrayY;
    typename TestArray<T>::Layout layoutA, layoutX, layoutY, layoutD;
    TvkStatus (*call)(GaxpyOperands<T>&);
};

// The lambda passes the matrix, width, height, then x with xLen, y with yLen, then d. Whether
// o.count is appended is decided by TA_COUNT on the destination's kind KD.
#define GX_FUNCTION(T, sfx, descr, KA, KX, KY, KD, lay)                                               \
    GaxpyFunction<T>{"tvkmGaxpy_" #descr "_" #sfx TA_SFX_##lay, TA_IS_ARRAY(KX), TA_IS_ARRAY(KY),     \
        TestArray<T>::TA_LAYOUT(KA, lay), TestArray<T>::TA_LAYOUT(KX, lay),                           \
        TestArray<T>::TA_LAYOUT(KY, lay), TestArray<T>::TA_LAYOUT(KD, lay), [](GaxpyOperands<T>& o) { \
            return TVKM_NAME(Gaxpy, descr, sfx, lay)(TA_ARGS(KA, lay, *o.a), o.width, o.height,       \
                TA_ARGS(KX, lay, *o.x), o.xLen, TA_ARGS(KY, lay, *o.y), o.yLen,                       \
                TA_ARGS(KD, lay, *o.d) TA_COUNT(KD, o.count));                                        \
        }},

// Defining TVKM_GAXPY just before including gaxpy.def turns each row of that file into a TA_STAMP
// call that appends to functions. The #undef keeps the definition from reaching later includes.
template <class T> std::vector<GaxpyFunction<T>> gaxpyFunctions()
{
    std::vector<GaxpyFunction<T>> functions;
#define TVKM_GAXPY(descr, a, b, c, d, lay) TA_STAMP(T, functions, GX_FUNCTION, descr, a, b, c, d, lay)
#include "tvkm/gaxpy.def"
#undef TVKM_GAXPY
    return functions;
}

// The destination is filled with this sentinel. A refused call must leave every element equal to
// it.
constexpr double kUntouched = 7.0;

// One W x H matrix; x of W elements, y and d of H, count of each array.
template <class T>
GaxpyOperands<T> makeGaxpy(const GaxpyFunction<T>& f, int W, int H, int count, int elemStride, int shift)
{
    // xLen = W and yLen = H agree with the matrix, so an unmodified operand set is valid. Each
    // array gets a different shift, so no two operands share the same misalignment.
    GaxpyOperands<T> o{nullptr, nullptr, nullptr, nullptr, W, H, W, H, count};
    o.a = std::make_unique<TestArray<T>>(f.layoutA, W, H, 1, elemStride, shift);
    o.x = std::make_unique<TestArray<T>>(f.layoutX, W, 1, f.arrayX ? count : 1, elemStride, shift + 1);
    o.y = std::make_unique<TestArray<T>>(f.layoutY, H, 1, f.arrayY ? count : 1, elemStride, shift + 2);
    // d takes its count from arrayX, not arrayY. There is one image per x vector, even when y is
    // shared.
    o.d = std::make_unique<TestArray<T>>(f.layoutD, H, 1, f.arrayX ? count : 1, elemStride, shift + 3);
    fillAll(*o.d, kUntouched);
    return o;
}

template <class T> class Gaxpy : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(Gaxpy, ElementTypes);

TYPED_TEST(Gaxpy, EveryFunctionMatchesItsReference)
{
    using T = TypeParam;
    // extraStride is added to sizeof(T) to give the element stride. For a float with extraStride 3
    // the stride is 7 bytes; with 0 the elements are packed.
    const struct {
        int width, height, count, extraStride, shift;
    } cases[] = {{10, 20, 3, 3, 1}, {20, 10, 2, 1, 3}, {4, 4, 2, 0, 5}};
    for (const GaxpyFunction<T>& f : gaxpyFunctions<T>())
        for (const auto& c : cases) {
            SCOPED_TRACE(
                ::testing::Message() << f.name << " " << c.width << "x" << c.height << " count " << c.count);
            GaxpyOperands<T> o
                = makeGaxpy(f, c.width, c.height, c.count, int(sizeof(T)) + c.extraStride, c.shift);
            o.a->fillRandom(31);
            o.x->fillRandom(32);
            o.y->fillRandom(33);
            // ASSERT stops this function at its first bad status, before the comparison loop reads
            // d.
            ASSERT_EQ(f.call(o), tvkStsNoErr);
            for (int k = 0; k < o.d->count; ++k)
                for (int i = 0; i < c.height; ++i) {
                    // A shared y (arrayY false) is always read from vector 0.
                    double want = o.y->get(f.arrayY ? k : 0, 0, i);
                    for (int l = 0; l < c.width; ++l)
                        want += double(o.a->get(0, i, l)) * o.x->get(k, 0, l);
                    // The tolerance is relative with a floor. For want = 200 it is 1e-4 * 201 =
                    // 0.0201; near zero it stays at 1e-4.
                    ASSERT_NEAR(o.d->get(k, 0, i), want, 1e-4 * (1 + std::fabs(want))) << k << "," << i;
                }
        }
}

// A standard-layout function with its operands in one form, filled from
// seed; answers the destination.
template <class T>
std::unique_ptr<TestArray<T>> resultInForm(
    const GaxpyFunction<T>& f, int W, int H, int count, OperandForm form, unsigned seed)
{
    // The aggregate fields follow GaxpyOperands' order: a, x, y, d, then width, height, xLen = W,
    // yLen = H, count.
    GaxpyOperands<T> o{standardOperand<T>(form, W, H, 1),
        standardOperand<T>(form, W, 1, f.arrayX ? count : 1),
        standardOperand<T>(form, H, 1, f.arrayY ? count : 1),
        standardOperand<T>(form, H, 1, f.arrayX ? count : 1), W, H, W, H, count};
    fillHarnessLike(*o.a, seed);
    fillHarnessLike(*o.x, seed + 1);
    fillHarnessLike(*o.y, seed + 2);
    // EXPECT rather than ASSERT, because this helper returns a value. callRaisingOnlyInexact wraps
    // the call.
    EXPECT_EQ(callRaisingOnlyInexact([&] { return f.call(o); }), tvkStsNoErr);
    // Only d is handed back. The other operands are freed when o goes out of scope.
    return std::move(o.d);
}

// Square matrices of every compile-time order and a larger one, W != H
// both ways.
TYPED_TEST(Gaxpy, FastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    const struct {
        int width, height;
    } sizes[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {3, 5}, {6, 2}};
    // resultInForm uses seed, seed + 1 and seed + 2. Stepping by 3 gives every size and function
    // fresh seeds.
    unsigned seed = 1;
    for (const GaxpyFunction<T>& f : gaxpyFunctions<T>()) {
        // resultInForm builds every operand with standardOperand, so functions whose x or y has
        // another layout are skipped.
        if (f.layoutX != TestArray<T>::Standard || f.layoutY != TestArray<T>::Standard)
            continue;
        for (const auto& s : sizes) {
            SCOPED_TRACE(::testing::Message() << f.name << " " << s.width << "x" << s.height);
            // expectFastFormsAgree calls the lambda once per form it asks for. Each call builds
            // the operands in that form from the same seed.
            expectFastFormsAgree<T>(
                [&](OperandForm form) { return resultInForm<T>(f, s.width, s.height, 3, form, seed); });
            seed += 3;
        }
    }
}

TYPED_TEST(Gaxpy, LengthsThatDisagreeWithTheMatrixAreRefused)
{
    using T = TypeParam;
    // Each spoiler breaks one size: x one element short, y one element long, zero width, or
    // negative height.
    const std::vector<void (*)(GaxpyOperands<T>&)> spoilers
        = {[](GaxpyOperands<T>& o) { o.xLen -= 1; }, [](GaxpyOperands<T>& o) { o.yLen += 1; },
            [](GaxpyOperands<T>& o) { o.width = 0; }, [](GaxpyOperands<T>& o) { o.height = -2; }};
    for (const GaxpyFunction<T>& f : gaxpyFunctions<T>()) {
        SCOPED_TRACE(f.name);
        for (auto spoil : spoilers) {
            // A fresh operand set per spoiler, so only one size is wrong in each call.
            GaxpyOperands<T> o = makeGaxpy(f, 5, 7, 2, int(sizeof(T)), 1);
            spoil(o);
            EXPECT_EQ(f.call(o), tvkStsSizeErr);
            EXPECT_TRUE(allEqual(*o.d, kUntouched));
        }
        // The count check runs only for functions with arrays of x. A count of zero must be
        // answered with tvkStsCountErr.
        if (f.arrayX) {
            GaxpyOperands<T> o = makeGaxpy(f, 3, 3, 1, int(sizeof(T)), 0);
            o.count = 0;
            EXPECT_EQ(f.call(o), tvkStsCountErr);
        }
    }
}

TYPED_TEST(Gaxpy, HarnessDataRaisesNoFlagButInexact)
{
    using T = TypeParam;
    for (const GaxpyFunction<T>& f : gaxpyFunctions<T>()) {
        SCOPED_TRACE(f.name);
        GaxpyOperands<T> o = makeGaxpy(f, 20, 10, 3, int(sizeof(T)), 1);
        fillHarnessLike(*o.a, 5);
        fillHarnessLike(*o.x, 6);
        fillHarnessLike(*o.y, 7);
        // The status is preset to an error, so the check below fails if the lambda never assigns
        // it.
        TvkStatus status = tvkStsErr;
        EXPECT_EQ(unexpectedFlags([&] { status = f.call(o); }), 0);
        EXPECT_EQ(status, tvkStsNoErr);
    }
}

}  // namespace
