// Extraction into packed standard storage against a plain reference in
// every layout: transposed sources stored height columns x width rows,
// W != H, element strides above the element size, misaligned data,
// count > 1, harness-like data; nothing is written past the packed block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "operand_groups.h"
#include "standard_forms.h"
#include "tvkm.h"

namespace {

template <class T> using Arr = TestArray<T>;

template <class T> struct ExtractRow {
    std::string name;
    bool vectors, transposed, array;
    char layout;
    std::function<TvkStatus(Arr<T>&, T*, int, int, int)> call;
};

#define EXTRACT_ROW(sfx, kind, vec, tr, arr, lay, ...)                                                     \
    {                                                                                                      \
        "tvkmExtract_" #kind "_" #sfx lay, vec, tr, arr, lay[0] ? lay[1] : 'S',                            \
            [](auto& s, auto* d, [[maybe_unused]] int w, [[maybe_unused]] int h, [[maybe_unused]] int n) { \
                return __VA_ARGS__;                                                                        \
            }                                                                                              \
    }
#define EXTRACT_ROWS(sfx)                                                                                    \
    {                                                                                                        \
        EXTRACT_ROW(sfx, v, true, false, false, "", tvkmExtract_v_##sfx(GRP_v_S(s), d, w)),                  \
            EXTRACT_ROW(sfx, v, true, false, false, "_P", tvkmExtract_v_##sfx##_P(GRP_v_P(s), d, w)),        \
            EXTRACT_ROW(sfx, va, true, false, true, "", tvkmExtract_va_##sfx(GRP_va_S(s), d, w, n)),         \
            EXTRACT_ROW(sfx, va, true, false, true, "_P", tvkmExtract_va_##sfx##_P(GRP_va_P(s), d, w, n)),   \
            EXTRACT_ROW(sfx, va, true, false, true, "_L", tvkmExtract_va_##sfx##_L(GRP_va_L(s), d, w, n)),   \
            EXTRACT_ROW(sfx, m, false, false, false, "", tvkmExtract_m_##sfx(GRP_m_S(s), d, w, h)),          \
            EXTRACT_ROW(sfx, m, false, false, false, "_P", tvkmExtract_m_##sfx##_P(GRP_m_P(s), d, w, h)),    \
            EXTRACT_ROW(sfx, t, false, true, false, "", tvkmExtract_t_##sfx(GRP_t_S(s), d, w, h)),           \
            EXTRACT_ROW(sfx, t, false, true, false, "_P", tvkmExtract_t_##sfx##_P(GRP_t_P(s), d, w, h)),     \
            EXTRACT_ROW(sfx, ma, false, false, true, "", tvkmExtract_ma_##sfx(GRP_ma_S(s), d, w, h, n)),     \
            EXTRACT_ROW(                                                                                     \
                sfx, ma, false, false, true, "_P", tvkmExtract_ma_##sfx##_P(GRP_ma_P(s), d, w, h, n)),       \
            EXTRACT_ROW(                                                                                     \
                sfx, ma, false, false, true, "_L", tvkmExtract_ma_##sfx##_L(GRP_ma_L(s), d, w, h, n)),       \
            EXTRACT_ROW(sfx, ta, false, true, true, "", tvkmExtract_ta_##sfx(GRP_ta_S(s), d, w, h, n)),      \
            EXTRACT_ROW(                                                                                     \
                sfx, ta, false, true, true, "_P", tvkmExtract_ta_##sfx##_P(GRP_ta_P(s), d, w, h, n)),        \
            EXTRACT_ROW(sfx, ta, false, true, true, "_L", tvkmExtract_ta_##sfx##_L(GRP_ta_L(s), d, w, h, n)) \
    }

template <class T> std::vector<ExtractRow<T>> extractRows();
template <> std::vector<ExtractRow<Tvk32f>> extractRows()
{
    return EXTRACT_ROWS(32f);
}
template <> std::vector<ExtractRow<Tvk64f>> extractRows()
{
    return EXTRACT_ROWS(64f);
}

template <class T> class ExtractFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(ExtractFamily, ElementTypes);

struct Shape {
    int width, height, count, shift, extraStride;
};
const Shape kShapes[] = {{10, 20, 3, 1, 1}, {20, 10, 2, 3, 4}, {3, 3, 2, 5, 0}, {5, 1, 4, 2, 2}};

TYPED_TEST(ExtractFamily, WritesThePackedStandardDestination)
{
    using T = TypeParam;
    ASSERT_EQ(extractRows<T>().size(), 15u);
    for (const ExtractRow<T>& row : extractRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? s.count : 1;
            // A transposed source is stored height columns x width rows.
            const int storedWidth = row.transposed ? rows : s.width;
            const int storedHeight = row.transposed ? s.width : rows;
            Arr<T> src(layoutOf<T>(row.layout), storedWidth, storedHeight, count,
                int(sizeof(T)) + s.extraStride, s.shift);
            fillHarness(src, 9);
            const size_t block = size_t(s.width) * rows;
            Packed<T> dst(block * count + 1, s.shift + 1);
            TvkStatus status = -100;
            EXPECT_EQ(
                unexpectedFlags([&] { status = row.call(src, dst.data, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k)
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < s.width; ++c) {
                        const T want = row.transposed ? src.get(k, c, r) : src.get(k, r, c);
                        ASSERT_EQ(dst.get(k * block + r * s.width + c), want) << k << "," << r << "," << c;
                    }
            EXPECT_EQ(dst.get(block * count), kSentinel<T>);
        }
}

// The standard-layout functions with the source in each form (the
// destination is packed anyway): rows of every compile-time length and a
// longer one, W != H both ways.
TYPED_TEST(ExtractFamily, FastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    const struct {
        int width, height;
    } shapes[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {3, 5}, {6, 2}};
    for (const ExtractRow<T>& row : extractRows<T>()) {
        if (row.layout != 'S')
            continue;
        for (const auto& s : shapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? 3 : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto src = row.transposed ? standardOperand<T>(f, rows, s.width, count)
                                          : standardOperand<T>(f, s.width, rows, count);
                auto dst = standardOperand<T>(OperandForm::Run, s.width, rows, count);
                fillHarnessLike(*src, 13);
                EXPECT_EQ(callRaisingOnlyInexact(
                              [&] { return row.call(*src, dst->p(), s.width, s.height, count); }),
                    tvkStsNoErr);
                return dst;
            });
        }
    }
}

TEST(ExtractFamilyErrors, RefusesWhatItCannotReadOrWrite)
{
    Arr<Tvk32f> a(Arr<Tvk32f>::Standard, 3, 3, 2, 4, 1);
    Packed<Tvk32f> d(18, 1);
    struct Case {
        const char* what;
        TvkStatus want;
        std::function<TvkStatus()> call;
    } cases[] = {
        {"null destination", tvkStsNullPtrErr,
            [&] { return tvkmExtract_ma_32f(GRP_ma_S(a), nullptr, 3, 3, 2); }},
        {"null source", tvkStsNullPtrErr,
            [&] { return tvkmExtract_m_32f(nullptr, a.s1, a.s2, d.data, 3, 3); }},
        {"zero height", tvkStsSizeErr, [&] { return tvkmExtract_t_32f(GRP_t_S(a), d.data, 3, 0); }},
        {"zero count", tvkStsCountErr, [&] { return tvkmExtract_va_32f(GRP_va_S(a), d.data, 3, 0); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmExtract_v_32f(a.p(), 3, d.data, 3); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.want) << c.what;
}

}  // namespace
