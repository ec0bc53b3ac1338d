// Cross products of 3-element vectors against a plain reference in every
// layout: single operands shared by every vector of an array, element
// strides above the element size, misaligned data, count > 1, harness-like
// data; a destination that is one of the operands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

// The typed fixture is empty; the tests run for both element types.
template <class T> class CrossFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(CrossFamily, ElementTypes);

template <class T> using Arr = TestArray<T>;

// ---- the family's rows, stamped from its table ----

template <class T> struct CrossRow {
    std::string name;
    // Whether each operand is an array; a single operand is used with every vector of the other.
    bool firstArray, secondArray;
    typename Arr<T>::Layout layoutA, layoutB, layoutD;
    // n reaches the function only through TA_COUNT of the destination kind.
    TvkStatus (*call)(Arr<T>&, Arr<T>&, Arr<T>&, int);
};

// The name is built from the operand description, e.g. tvkmCrossProduct_vava_32f for two arrays.
#define CR_ROW(T, sfx, descr, a, b, d, lay)                                                       \
    CrossRow<T>{"tvkmCrossProduct_" #descr "_" #sfx TA_SFX_##lay, TA_IS_ARRAY(a), TA_IS_ARRAY(b), \
        Arr<T>::TA_LAYOUT(a, lay), Arr<T>::TA_LAYOUT(b, lay), Arr<T>::TA_LAYOUT(d, lay),          \
        [](Arr<T>& x, Arr<T>& y, Arr<T>& z, [[maybe_unused]] int n) {                             \
            return TVKM_NAME(CrossProduct, descr, sfx, lay)(                                      \
                TA_ARGS(a, lay, x), TA_ARGS(b, lay, y), TA_ARGS(d, lay, z) TA_COUNT(d, n));       \
        }},

template <class T> std::vector<CrossRow<T>> crossRows()
{
    std::vector<CrossRow<T>> r;
// TVKM_CROSS_PRODUCT is defined only while crossprod.def is included, and each of its entries goes
// through TA_STAMP with CR_ROW.
#define TVKM_CROSS_PRODUCT(descr, a, b, d, lay) TA_STAMP(T, r, CR_ROW, descr, a, b, d, lay)
#include "tvkm/crossprod.def"
#undef TVKM_CROSS_PRODUCT
    return r;
}

struct Shape {
    int count, shift, extraStride;
};
// One vector packed and aligned, then larger counts with padded strides and misalignment.
const Shape kShapes[] = {{1, 0, 0}, {2, 1, 1}, {5, 3, 4}};

TYPED_TEST(CrossFamily, EveryFormMatchesTheReference)
{
    using T = TypeParam;
    // Pins the number of forms crossprod.def lists.
    ASSERT_EQ(crossRows<T>().size(), 11u);
    for (const CrossRow<T>& row : crossRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " count " + std::to_string(s.count));
            // The destination is an array whenever either operand is one.
            const bool array = row.firstArray || row.secondArray;
            const int count = array ? s.count : 1;
            const int e = int(sizeof(T)) + s.extraStride;
            // Each operand is a 3-element row. The three operands get different strides and
            // shifts, so one layout's addressing cannot be mistaken for another's.
            Arr<T> x(row.layoutA, 3, 1, row.firstArray ? count : 1, e, s.shift);
            Arr<T> y(row.layoutB, 3, 1, row.secondArray ? count : 1, e + 1, s.shift + 1);
            Arr<T> d(row.layoutD, 3, 1, count, e + 2, s.shift + 2);
            fillHarnessLike(x, 1);
            fillHarnessLike(y, 2);
            fillAll(d, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(x, y, d, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k) {
                // A single operand is read at index 0 for every k.
                const int i = row.firstArray ? k : 0, j = row.secondArray ? k : 0;
                auto a = [&](int c) { return double(x.get(i, 0, c)); };
                auto b = [&](int c) { return double(y.get(j, 0, c)); };
                // Reference in double precision: for a = (1, 2, 3) and b = (4, 5, 6) it gives (-3,
                // 6, -3).
                const double want[3]
                    = {a(1) * b(2) - a(2) * b(1), a(2) * b(0) - a(0) * b(2), a(0) * b(1) - a(1) * b(0)};
                // The tolerance is relative, 1e-6 for Tvk32f and 1e-14 for Tvk64f, scaled by 1 +
                // |want|.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(
                        d.get(k, 0, c), want[c], (sizeof(T) == 4 ? 1e-6 : 1e-14) * (1 + std::fabs(want[c])))
                        << k << "," << c;
            }
        }
}

// Count > 1, data misaligned by one byte: the packed fast path does the
// generic kernel's arithmetic, so the results agree exactly, and it writes
// nothing but the result's elements.
TYPED_TEST(CrossFamily, PackedFastPathAgreesWithTheGenericKernel)
{
    using T = TypeParam;
    // Only forms with all three operands in the standard layout have the packed path.
    const auto standard = Arr<T>::Standard;
    for (const CrossRow<T>& row : crossRows<T>()) {
        if (row.layoutA != standard || row.layoutB != standard || row.layoutD != standard)
            continue;
        for (int count : {1, 2, 7}) {
            SCOPED_TRACE(row.name + " count " + std::to_string(count));
            const int countX = row.firstArray ? count : 1, countY = row.secondArray ? count : 1;
            // The destination count follows the same rule as in the reference test.
            const int countD = row.firstArray || row.secondArray ? count : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto x = standardOperand<T>(f, 3, 1, countX), y = standardOperand<T>(f, 3, 1, countY);
                auto d = standardOperand<T>(f, 3, 1, countD);
                fillHarnessLike(*x, 61);
                fillHarnessLike(*y, 62);
                EXPECT_EQ(callRaisingOnlyInexact([&] { return row.call(*x, *y, *d, count); }), tvkStsNoErr);
                return d;
            });
        }
    }
}

TEST(CrossFamilyInPlace, ADestinationThatIsAnOperandGetsTheRightResult)
{
    // Element strides of 9 and 8 bytes for 8-byte elements, one padded and one packed, with odd
    // shifts.
    Arr<Tvk64f> x(Arr<Tvk64f>::Standard, 3, 1, 2, 9, 1);
    Arr<Tvk64f> y(Arr<Tvk64f>::Standard, 3, 1, 2, 8, 3);
    const double a[2][3] = {{1, 2, 3}, {-4, 0.5, 2}}, b[2][3] = {{4, 5, 6}, {3, -1, 7}};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c) {
            x.set(k, 0, c, a[k][c]);
            y.set(k, 0, c, b[k][c]);
        }
    // x is both the first operand and the destination. Each component depends on the others, so
    // every input component must be read before its slot is overwritten.
    ASSERT_EQ(
        tvkmCrossProduct_vava_64f(TA_ARGS(va, S, x), TA_ARGS(va, S, y), TA_ARGS(va, S, x), 2), tvkStsNoErr);
    // The second pair gives (0.5*7 - 2*(-1), 2*3 - (-4)*7, (-4)*(-1) - 0.5*3) = (5.5, 34, 2.5).
    // All of these are exact in double, so the test compares with equality.
    const double want[2][3] = {{-3, 6, -3}, {5.5, 34, 2.5}};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(x.get(k, 0, c), want[k][c]) << k << "," << c;
}

TEST(CrossFamilyErrors, RefusesWhatItCannotReadOrWrite)
{
    // A standard and a per-element array, one of each, for the two layouts the refusals need.
    Arr<Tvk32f> a(Arr<Tvk32f>::Standard, 3, 1, 2, 4, 1);
    Arr<Tvk32f> p(Arr<Tvk32f>::PerElement, 3, 1, 2, 4, 1);
    expectRefused({
        {"null first operand", tvkStsNullPtrErr,
            [&] { return tvkmCrossProduct_vv_32f(nullptr, 4, TA_ARGS(v, S, a), TA_ARGS(v, S, a)); }},
        {"null pointer array of the result", tvkStsNullPtrErr,
            [&] {
                // The result's pointer array is null in a per-element form.
                return tvkmCrossProduct_vava_32f_P(TA_ARGS(va, P, p), TA_ARGS(va, P, p), nullptr, 0, 4, 2);
            }},
        {"zero count", tvkStsCountErr,
            [&] {
                // A count of 0 is refused even though the operands are valid.
                return tvkmCrossProduct_vav_32f(TA_ARGS(va, S, a), TA_ARGS(v, S, a), TA_ARGS(va, S, a), 0);
            }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmCrossProduct_vv_32f(a.p(), 2, TA_ARGS(v, S, a), TA_ARGS(v, S, a)); }},
    });
}

}  // namespace
