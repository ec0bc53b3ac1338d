// Cross products of 3-element vectors against a plain reference in every
// layout: single operands shared by every vector of an array, element
// strides above the element size, misaligned data, count > 1, harness-like
// data; a destination that is one of the operands.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fastpath_check.h"
#include "operand_groups.h"
#include "tvkm.h"

namespace {

template <class T> using Arr = TestArray<T>;

template <class T> struct CrossRow {
    std::string name;
    bool firstArray, secondArray;
    char layout;
    std::function<TvkStatus(Arr<T>&, Arr<T>&, Arr<T>&, int)> call;
};

#define CROSS_ROW(sfx, descr, a, b, lay, ...)                                             \
    {                                                                                     \
        "tvkmCrossProduct_" #descr "_" #sfx lay, a, b, lay[0] ? lay[1] : 'S',             \
            [](auto& x, auto& y, auto& d, [[maybe_unused]] int n) { return __VA_ARGS__; } \
    }
#define CROSS_ROWS(sfx)                                                                                      \
    {                                                                                                        \
        CROSS_ROW(sfx, vv, false, false, "", tvkmCrossProduct_vv_##sfx(GRP_v_S(x), GRP_v_S(y), GRP_v_S(d))), \
            CROSS_ROW(sfx, vv, false, false, "_P",                                                           \
                tvkmCrossProduct_vv_##sfx##_P(GRP_v_P(x), GRP_v_P(y), GRP_v_P(d))),                          \
            CROSS_ROW(sfx, vva, false, true, "",                                                             \
                tvkmCrossProduct_vva_##sfx(GRP_v_S(x), GRP_va_S(y), GRP_va_S(d), n)),                        \
            CROSS_ROW(sfx, vva, false, true, "_P",                                                           \
                tvkmCrossProduct_vva_##sfx##_P(GRP_v_P(x), GRP_va_P(y), GRP_va_P(d), n)),                    \
            CROSS_ROW(sfx, vva, false, true, "_L",                                                           \
                tvkmCrossProduct_vva_##sfx##_L(GRP_v_L(x), GRP_va_L(y), GRP_va_L(d), n)),                    \
            CROSS_ROW(sfx, vav, true, false, "",                                                             \
                tvkmCrossProduct_vav_##sfx(GRP_va_S(x), GRP_v_S(y), GRP_va_S(d), n)),                        \
            CROSS_ROW(sfx, vav, true, false, "_P",                                                           \
                tvkmCrossProduct_vav_##sfx##_P(GRP_va_P(x), GRP_v_P(y), GRP_va_P(d), n)),                    \
            CROSS_ROW(sfx, vav, true, false, "_L",                                                           \
                tvkmCrossProduct_vav_##sfx##_L(GRP_va_L(x), GRP_v_L(y), GRP_va_L(d), n)),                    \
            CROSS_ROW(sfx, vava, true, true, "",                                                             \
                tvkmCrossProduct_vava_##sfx(GRP_va_S(x), GRP_va_S(y), GRP_va_S(d), n)),                      \
            CROSS_ROW(sfx, vava, true, true, "_P",                                                           \
                tvkmCrossProduct_vava_##sfx##_P(GRP_va_P(x), GRP_va_P(y), GRP_va_P(d), n)),                  \
            CROSS_ROW(sfx, vava, true, true, "_L",                                                           \
                tvkmCrossProduct_vava_##sfx##_L(GRP_va_L(x), GRP_va_L(y), GRP_va_L(d), n))                   \
    }

template <class T> std::vector<CrossRow<T>> crossRows();
template <> std::vector<CrossRow<Tvk32f>> crossRows()
{
    return CROSS_ROWS(32f);
}
template <> std::vector<CrossRow<Tvk64f>> crossRows()
{
    return CROSS_ROWS(64f);
}

template <class T> class CrossFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(CrossFamily, ElementTypes);

struct Shape {
    int count, shift, extraStride;
};
const Shape kShapes[] = {{1, 0, 0}, {2, 1, 1}, {5, 3, 4}};

TYPED_TEST(CrossFamily, EveryFormMatchesTheReference)
{
    using T = TypeParam;
    ASSERT_EQ(crossRows<T>().size(), 11u);
    for (const CrossRow<T>& row : crossRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " count " + std::to_string(s.count));
            const bool array = row.firstArray || row.secondArray;
            const int count = array ? s.count : 1;
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> x(layoutOf<T>(row.layout, row.firstArray), 3, 1, row.firstArray ? count : 1, e, s.shift);
            Arr<T> y(layoutOf<T>(row.layout, row.secondArray), 3, 1, row.secondArray ? count : 1, e + 1,
                s.shift + 1);
            Arr<T> d(layoutOf<T>(row.layout, array), 3, 1, count, e + 2, s.shift + 2);
            fillHarness(x, 1);
            fillHarness(y, 2);
            fillValue(d, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(x, y, d, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k) {
                const int i = row.firstArray ? k : 0, j = row.secondArray ? k : 0;
                auto a = [&](int c) { return double(x.get(i, 0, c)); };
                auto b = [&](int c) { return double(y.get(j, 0, c)); };
                const double want[3]
                    = {a(1) * b(2) - a(2) * b(1), a(2) * b(0) - a(0) * b(2), a(0) * b(1) - a(1) * b(0)};
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(
                        d.get(k, 0, c), want[c], (sizeof(T) == 4 ? 1e-6 : 1e-14) * (1 + std::fabs(want[c])))
                        << k << "," << c;
            }
        }
}

// Count > 1, data misaligned by one byte: the packed fast path does the
// generic kernel's arithmetic, so the results agree exactly.
TYPED_TEST(CrossFamily, PackedFastPathAgreesWithTheGenericKernel)
{
    using T = TypeParam;
    for (const CrossRow<T>& row : crossRows<T>()) {
        if (row.layout != 'S')
            continue;
        for (int count : {1, 2, 7}) {
            SCOPED_TRACE(row.name + " count " + std::to_string(count));
            const int countX = row.firstArray ? count : 1, countY = row.secondArray ? count : 1;
            const int countD = row.firstArray || row.secondArray ? count : 1;
            Arr<T> fastX(Arr<T>::Standard, 3, 1, countX, kPackedStride<T>, 1);
            Arr<T> fastY(Arr<T>::Standard, 3, 1, countY, kPackedStride<T>, 2);
            Arr<T> fastD(Arr<T>::Standard, 3, 1, countD, kPackedStride<T>, 3);
            Arr<T> genericX(Arr<T>::Standard, 3, 1, countX, kGenericStride<T>, 2);
            Arr<T> genericY(Arr<T>::Standard, 3, 1, countY, kGenericStride<T>, 3);
            Arr<T> genericD(Arr<T>::Standard, 3, 1, countD, kGenericStride<T>, 1);
            fillHarness(fastX, 61);
            fillHarness(genericX, 61);
            fillHarness(fastY, 62);
            fillHarness(genericY, 62);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(fastX, fastY, fastD, count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            ASSERT_EQ(row.call(genericX, genericY, genericD, count), tvkStsNoErr);
            expectSameValues(fastD, genericD);
        }
    }
}

TEST(CrossFamilyInPlace, ADestinationThatIsAnOperandGetsTheRightResult)
{
    Arr<Tvk64f> x(Arr<Tvk64f>::Standard, 3, 1, 2, 9, 1);
    Arr<Tvk64f> y(Arr<Tvk64f>::Standard, 3, 1, 2, 8, 3);
    const double a[2][3] = {{1, 2, 3}, {-4, 0.5, 2}}, b[2][3] = {{4, 5, 6}, {3, -1, 7}};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c) {
            x.set(k, 0, c, a[k][c]);
            y.set(k, 0, c, b[k][c]);
        }
    ASSERT_EQ(tvkmCrossProduct_vava_64f(GRP_va_S(x), GRP_va_S(y), GRP_va_S(x), 2), tvkStsNoErr);
    const double want[2][3] = {{-3, 6, -3}, {5.5, 34, 2.5}};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(x.get(k, 0, c), want[k][c]) << k << "," << c;
}

TEST(CrossFamilyErrors, RefusesWhatItCannotReadOrWrite)
{
    Arr<Tvk32f> a(Arr<Tvk32f>::Standard, 3, 1, 2, 4, 1);
    Arr<Tvk32f> p(Arr<Tvk32f>::PerElement, 3, 1, 2, 4, 1);
    struct Case {
        const char* what;
        TvkStatus want;
        std::function<TvkStatus()> call;
    } cases[] = {
        {"null first operand", tvkStsNullPtrErr,
            [&] { return tvkmCrossProduct_vv_32f(nullptr, 4, GRP_v_S(a), GRP_v_S(a)); }},
        {"null pointer array of the result", tvkStsNullPtrErr,
            [&] { return tvkmCrossProduct_vava_32f_P(GRP_va_P(p), GRP_va_P(p), nullptr, 0, 4, 2); }},
        {"zero count", tvkStsCountErr,
            [&] { return tvkmCrossProduct_vav_32f(GRP_va_S(a), GRP_v_S(a), GRP_va_S(a), 0); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmCrossProduct_vv_32f(a.p(), 2, GRP_v_S(a), GRP_v_S(a)); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.want) << c.what;
}

}  // namespace
