// Frobenius and L2 norms and dot products against plain references in
// every layout: one result per matrix, vector or pair, written one after
// the other at the bare destination pointer; W != H, element strides above
// the element size, misaligned data, count > 1, harness-like data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fastpath_check.h"
#include "operand_groups.h"
#include "tvkm.h"

namespace {

template <class T> using Arr = TestArray<T>;

struct Shape {
    int width, height, count, shift, extraStride;
};
const Shape kShapes[] = {{10, 20, 3, 1, 1}, {20, 10, 2, 3, 4}, {3, 3, 4, 5, 0}, {160, 1, 2, 2, 3}};

// Results of single precision carry one rounding of the exact value.
template <class T> double tolerance(double ref)
{
    return (sizeof(T) == 4 ? 1e-6 : 1e-13) * (1 + std::fabs(ref));
}

// ---- Frobenius norms of matrices, L2 norms of vectors ----

template <class T> struct NormRow {
    std::string name;
    bool vectors, array;
    char layout;
    std::function<TvkStatus(Arr<T>&, T*, int, int, int)> call;
};

#define NORM_ROWS(sfx)                                                                                       \
    {                                                                                                        \
        {"tvkmFrobNorm_m_" #sfx, false, false, 'S',                                                          \
            [](auto& s, auto* d, int w, int h, int) { return tvkmFrobNorm_m_##sfx(GRP_m_S(s), w, h, d); }},  \
            {"tvkmFrobNorm_m_" #sfx "_P", false, false, 'P',                                                 \
                [](auto& s, auto* d, int w, int h, int) {                                                    \
                    return tvkmFrobNorm_m_##sfx##_P(GRP_m_P(s), w, h, d);                                    \
                }},                                                                                          \
            {"tvkmFrobNorm_ma_" #sfx, false, true, 'S',                                                      \
                [](auto& s, auto* d, int w, int h, int n) {                                                  \
                    return tvkmFrobNorm_ma_##sfx(GRP_ma_S(s), w, h, d, n);                                   \
                }},                                                                                          \
            {"tvkmFrobNorm_ma_" #sfx "_P", false, true, 'P',                                                 \
                [](auto& s, auto* d, int w, int h, int n) {                                                  \
                    return tvkmFrobNorm_ma_##sfx##_P(GRP_ma_P(s), w, h, d, n);                               \
                }},                                                                                          \
            {"tvkmFrobNorm_ma_" #sfx "_L", false, true, 'L',                                                 \
                [](auto& s, auto* d, int w, int h, int n) {                                                  \
                    return tvkmFrobNorm_ma_##sfx##_L(GRP_ma_L(s), w, h, d, n);                               \
                }},                                                                                          \
            {"tvkmL2Norm_v_" #sfx, true, false, 'S',                                                         \
                [](auto& s, auto* d, int w, int, int) { return tvkmL2Norm_v_##sfx(GRP_v_S(s), d, w); }},     \
            {"tvkmL2Norm_v_" #sfx "_P", true, false, 'P',                                                    \
                [](auto& s, auto* d, int w, int, int) { return tvkmL2Norm_v_##sfx##_P(GRP_v_P(s), d, w); }}, \
            {"tvkmL2Norm_va_" #sfx, true, true, 'S',                                                         \
                [](auto& s, auto* d, int w, int, int n) {                                                    \
                    return tvkmL2Norm_va_##sfx(GRP_va_S(s), d, w, n);                                        \
                }},                                                                                          \
            {"tvkmL2Norm_va_" #sfx "_P", true, true, 'P', [](auto& s, auto* d, int w, int, int n) {          \
                 return tvkmL2Norm_va_##sfx##_P(GRP_va_P(s), d, w, n);                                       \
             }},                                                                                             \
        {                                                                                                    \
            "tvkmL2Norm_va_" #sfx "_L", true, true, 'L', [](auto& s, auto* d, int w, int, int n) {           \
                return tvkmL2Norm_va_##sfx##_L(GRP_va_L(s), d, w, n);                                        \
            }                                                                                                \
        }                                                                                                    \
    }

template <class T> std::vector<NormRow<T>> normRows();
template <> std::vector<NormRow<Tvk32f>> normRows()
{
    return NORM_ROWS(32f);
}
template <> std::vector<NormRow<Tvk64f>> normRows()
{
    return NORM_ROWS(64f);
}

// ---- dot products ----

template <class T> struct DotRow {
    std::string name;
    bool firstArray, secondArray;
    char layout;
    std::function<TvkStatus(Arr<T>&, Arr<T>&, T*, int, int)> call;
};

#define DOT_ROW(sfx, descr, a, b, lay, count, ...)                                            \
    {                                                                                         \
        "tvkmDotProduct_" #descr "_" #sfx lay, a, b, lay[0] ? lay[1] : 'S',                   \
            [](auto& x, auto& y, auto* d, [[maybe_unused]] int len, [[maybe_unused]] int n) { \
                return __VA_ARGS__;                                                           \
            }                                                                                 \
    }
#define DOT_ROWS(sfx)                                                                                        \
    {                                                                                                        \
        DOT_ROW(sfx, vv, false, false, "", , tvkmDotProduct_vv_##sfx(GRP_v_S(x), GRP_v_S(y), d, len)),       \
            DOT_ROW(                                                                                         \
                sfx, vv, false, false, "_P", , tvkmDotProduct_vv_##sfx##_P(GRP_v_P(x), GRP_v_P(y), d, len)), \
            DOT_ROW(                                                                                         \
                sfx, vav, true, false, "", , tvkmDotProduct_vav_##sfx(GRP_va_S(x), GRP_v_S(y), d, len, n)),  \
            DOT_ROW(sfx, vav, true, false, "_P", ,                                                           \
                tvkmDotProduct_vav_##sfx##_P(GRP_va_P(x), GRP_v_P(y), d, len, n)),                           \
            DOT_ROW(sfx, vav, true, false, "_L", ,                                                           \
                tvkmDotProduct_vav_##sfx##_L(GRP_va_L(x), GRP_v_L(y), d, len, n)),                           \
            DOT_ROW(sfx, vava, true, true, "", ,                                                             \
                tvkmDotProduct_vava_##sfx(GRP_va_S(x), GRP_va_S(y), d, len, n)),                             \
            DOT_ROW(sfx, vava, true, true, "_P", ,                                                           \
                tvkmDotProduct_vava_##sfx##_P(GRP_va_P(x), GRP_va_P(y), d, len, n)),                         \
            DOT_ROW(sfx, vava, true, true, "_L", ,                                                           \
                tvkmDotProduct_vava_##sfx##_L(GRP_va_L(x), GRP_va_L(y), d, len, n))                          \
    }

template <class T> std::vector<DotRow<T>> dotRows();
template <> std::vector<DotRow<Tvk32f>> dotRows()
{
    return DOT_ROWS(32f);
}
template <> std::vector<DotRow<Tvk64f>> dotRows()
{
    return DOT_ROWS(64f);
}

template <class T> class NormFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(NormFamily, ElementTypes);

TYPED_TEST(NormFamily, NormsWriteOneResultPerMatrixOrVectorContiguously)
{
    using T = TypeParam;
    ASSERT_EQ(normRows<T>().size(), 10u);
    for (const NormRow<T>& row : normRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? s.count : 1;
            Arr<T> src(
                layoutOf<T>(row.layout), s.width, rows, count, int(sizeof(T)) + s.extraStride, s.shift);
            fillHarness(src, 3);
            Packed<T> dst(count + 1, s.shift + 1);
            TvkStatus status = -100;
            EXPECT_EQ(
                unexpectedFlags([&] { status = row.call(src, dst.data, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k) {
                double sum = 0;
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < s.width; ++c)
                        sum += double(src.get(k, r, c)) * src.get(k, r, c);
                EXPECT_NEAR(dst.get(k), std::sqrt(sum), tolerance<T>(std::sqrt(sum))) << k;
            }
            EXPECT_EQ(dst.get(count), kSentinel<T>);
        }
}

TYPED_TEST(NormFamily, DotProductsPairTheVectorsAndShareASingleSecondOperand)
{
    using T = TypeParam;
    ASSERT_EQ(dotRows<T>().size(), 8u);
    for (const DotRow<T>& row : dotRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " length " + std::to_string(s.width));
            const int count = row.firstArray ? s.count : 1;
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> x(layoutOf<T>(row.layout, row.firstArray), s.width, 1, count, e, s.shift);
            Arr<T> y(layoutOf<T>(row.layout, row.secondArray), s.width, 1, row.secondArray ? count : 1, e + 1,
                s.shift + 2);
            fillHarness(x, 7);
            fillHarness(y, 8);
            Packed<T> dst(count + 1, s.shift + 3);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(x, y, dst.data, s.width, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            // A sum of n products in the element type is within n units of
            // its rounding of the sum of the products' magnitudes.
            const double unit = sizeof(T) == 4 ? 0x1p-24 : 0x1p-53;
            for (int k = 0; k < count; ++k) {
                double sum = 0, magnitude = 0;
                for (int c = 0; c < s.width; ++c) {
                    const double p = double(x.get(k, 0, c)) * y.get(row.secondArray ? k : 0, 0, c);
                    sum += p;
                    magnitude += std::fabs(p);
                }
                EXPECT_NEAR(dst.get(k), sum, s.width * unit * magnitude + tolerance<T>(sum)) << k;
            }
            EXPECT_EQ(dst.get(count), kSentinel<T>);
        }
}

// The fast paths do the generic kernel's arithmetic: the results agree
// exactly, and so does the sentinel after them.
template <class T> void expectSameResults(const Packed<T>& fast, const Packed<T>& generic, int count)
{
    for (int k = 0; k <= count; ++k)
        EXPECT_EQ(fast.get(k), generic.get(k)) << k;
}

TYPED_TEST(NormFamily, PackedNormsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    for (const NormRow<T>& row : normRows<T>()) {
        if (row.layout != 'S')
            continue;
        for (const FastPathCase& s : kFastPathCases) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? s.count : 1;
            Arr<T> fastSrc(Arr<T>::Standard, s.width, rows, count, kPackedStride<T>, 1);
            Arr<T> genericSrc(Arr<T>::Standard, s.width, rows, count, kGenericStride<T>, 2);
            fillHarness(fastSrc, 51);
            fillHarness(genericSrc, 51);
            Packed<T> fast(count + 1, 1), generic(count + 1, 3);
            TvkStatus status = -100;
            EXPECT_EQ(
                unexpectedFlags([&] { status = row.call(fastSrc, fast.data, s.width, s.height, s.count); }),
                0);
            ASSERT_EQ(status, tvkStsNoErr);
            ASSERT_EQ(row.call(genericSrc, generic.data, s.width, s.height, s.count), tvkStsNoErr);
            expectSameResults(fast, generic, count);
        }
    }
}

TYPED_TEST(NormFamily, PackedDotProductsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    for (const DotRow<T>& row : dotRows<T>()) {
        if (row.layout != 'S')
            continue;
        for (const FastPathCase& s : kFastPathCases) {
            SCOPED_TRACE(row.name + " length " + std::to_string(s.width));
            const int count = row.firstArray ? s.count : 1;
            const int countY = row.secondArray ? count : 1;
            Arr<T> fastX(Arr<T>::Standard, s.width, 1, count, kPackedStride<T>, 1);
            Arr<T> fastY(Arr<T>::Standard, s.width, 1, countY, kPackedStride<T>, 2);
            Arr<T> genericX(Arr<T>::Standard, s.width, 1, count, kGenericStride<T>, 3);
            Arr<T> genericY(Arr<T>::Standard, s.width, 1, countY, kGenericStride<T>, 1);
            fillHarness(fastX, 52);
            fillHarness(genericX, 52);
            fillHarness(fastY, 53);
            fillHarness(genericY, 53);
            Packed<T> fast(count + 1, 1), generic(count + 1, 3);
            TvkStatus status = -100;
            EXPECT_EQ(
                unexpectedFlags([&] { status = row.call(fastX, fastY, fast.data, s.width, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            ASSERT_EQ(row.call(genericX, genericY, generic.data, s.width, s.count), tvkStsNoErr);
            expectSameResults(fast, generic, count);
        }
    }
}

TEST(NormFamilyErrors, RefusesWhatItCannotReadOrWrite)
{
    Arr<Tvk64f> a(Arr<Tvk64f>::Standard, 3, 3, 2, 8, 1);
    Packed<Tvk64f> d(4, 1);
    struct Case {
        const char* what;
        TvkStatus want;
        std::function<TvkStatus()> call;
    } cases[] = {
        {"null destination", tvkStsNullPtrErr,
            [&] { return tvkmFrobNorm_ma_64f(GRP_ma_S(a), 3, 3, nullptr, 2); }},
        {"zero width", tvkStsSizeErr, [&] { return tvkmFrobNorm_m_64f(GRP_m_S(a), 0, 3, d.data); }},
        {"zero count", tvkStsCountErr, [&] { return tvkmL2Norm_va_64f(GRP_va_S(a), d.data, 3, 0); }},
        {"zero length", tvkStsSizeErr,
            [&] { return tvkmDotProduct_vv_64f(GRP_v_S(a), GRP_v_S(a), d.data, 0); }},
        {"null second operand", tvkStsNullPtrErr,
            [&] { return tvkmDotProduct_vav_64f(GRP_va_S(a), nullptr, 8, d.data, 3, 2); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmL2Norm_v_64f(a.p(), 4, d.data, 3); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.want) << c.what;
}

}  // namespace
