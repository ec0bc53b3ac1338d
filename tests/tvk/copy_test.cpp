// Identity loading, copies between every pair of layouts and transposition
// against plain references: W != H, element strides above the element
// size, misaligned data and pointer arrays, count > 1, harness-like data
// that raises no floating-point flag but inexact.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "operand_groups.h"
#include "standard_forms.h"
#include "tvkm.h"

namespace {

struct Shape {
    int width, height, count, shift, extraStride;
};
// Non-square both ways, square, a single element; element strides at and
// above the element size.
const Shape kShapes[] = {{10, 20, 3, 1, 1}, {20, 10, 2, 3, 4}, {3, 3, 2, 5, 0}, {1, 1, 1, 7, 2}};

template <class T> using Arr = TestArray<T>;

// ---- identity loading ----

template <class T> struct IdentityRow {
    std::string name;
    char layout;
    std::function<TvkStatus(Arr<T>&, int, int, int)> call;
};

#define IDENTITY_ROWS(sfx)                                                                                 \
    {                                                                                                      \
        {"tvkmLoadIdentity_ma_" #sfx, 'S',                                                                 \
            [](auto& d, int w, int h, int n) { return tvkmLoadIdentity_ma_##sfx(GRP_ma_S(d), w, h, n); }}, \
            {"tvkmLoadIdentity_ma_" #sfx "_P", 'P', [](auto& d, int w, int h, int n) {                     \
                 return tvkmLoadIdentity_ma_##sfx##_P(GRP_ma_P(d), w, h, n);                               \
             }},                                                                                           \
        {                                                                                                  \
            "tvkmLoadIdentity_ma_" #sfx "_L", 'L', [](auto& d, int w, int h, int n) {                      \
                return tvkmLoadIdentity_ma_##sfx##_L(GRP_ma_L(d), w, h, n);                                \
            }                                                                                              \
        }                                                                                                  \
    }

template <class T> std::vector<IdentityRow<T>> identityRows();
template <> std::vector<IdentityRow<Tvk32f>> identityRows()
{
    return IDENTITY_ROWS(32f);
}
template <> std::vector<IdentityRow<Tvk64f>> identityRows()
{
    return IDENTITY_ROWS(64f);
}

// ---- copies ----

template <class T> struct CopyRow {
    std::string name;
    bool vectors;
    char src, dst;
    std::function<TvkStatus(Arr<T>&, Arr<T>&, int, int, int)> call;
};

#define COPY_ROW_va(sfx, S, D)                                                                       \
    {                                                                                                \
        "tvkmCopy_va_" #sfx "_" #S #D, true, #S[0], #D[0], [](auto& s, auto& d, int w, int, int n) { \
            return tvkmCopy_va_##sfx##_##S##D(GRP_va_##S(s), GRP_va_##D(d), w, n);                   \
        }                                                                                            \
    }
#define COPY_ROW_ma(sfx, S, D)                                                                          \
    {                                                                                                   \
        "tvkmCopy_ma_" #sfx "_" #S #D, false, #S[0], #D[0], [](auto& s, auto& d, int w, int h, int n) { \
            return tvkmCopy_ma_##sfx##_##S##D(GRP_ma_##S(s), GRP_ma_##D(d), w, h, n);                   \
        }                                                                                               \
    }
#define COPY_ROWS_OF(kind, sfx)                                                             \
    COPY_ROW_##kind(sfx, S, S), COPY_ROW_##kind(sfx, S, P), COPY_ROW_##kind(sfx, S, L),     \
        COPY_ROW_##kind(sfx, L, S), COPY_ROW_##kind(sfx, P, S), COPY_ROW_##kind(sfx, L, P), \
        COPY_ROW_##kind(sfx, L, L), COPY_ROW_##kind(sfx, P, P), COPY_ROW_##kind(sfx, P, L)

template <class T> std::vector<CopyRow<T>> copyRows();
template <> std::vector<CopyRow<Tvk32f>> copyRows()
{
    return {COPY_ROWS_OF(va, 32f), COPY_ROWS_OF(ma, 32f)};
}
template <> std::vector<CopyRow<Tvk64f>> copyRows()
{
    return {COPY_ROWS_OF(va, 64f), COPY_ROWS_OF(ma, 64f)};
}

// ---- transposition ----

template <class T> struct TransposeRow {
    std::string name;
    bool array;
    char layout;
    std::function<TvkStatus(Arr<T>&, Arr<T>&, int, int, int)> call;
};

#define TRANSPOSE_ROWS(sfx)                                                                        \
    {                                                                                              \
        {"tvkmTranspose_m_" #sfx, false, 'S',                                                      \
            [](auto& s, auto& d, int w, int h, int) {                                              \
                return tvkmTranspose_m_##sfx(GRP_m_S(s), w, h, GRP_m_S(d));                        \
            }},                                                                                    \
            {"tvkmTranspose_m_" #sfx "_P", false, 'P',                                             \
                [](auto& s, auto& d, int w, int h, int) {                                          \
                    return tvkmTranspose_m_##sfx##_P(GRP_m_P(s), w, h, GRP_m_P(d));                \
                }},                                                                                \
            {"tvkmTranspose_ma_" #sfx, true, 'S',                                                  \
                [](auto& s, auto& d, int w, int h, int n) {                                        \
                    return tvkmTranspose_ma_##sfx(GRP_ma_S(s), w, h, GRP_ma_S(d), n);              \
                }},                                                                                \
            {"tvkmTranspose_ma_" #sfx "_P", true, 'P', [](auto& s, auto& d, int w, int h, int n) { \
                 return tvkmTranspose_ma_##sfx##_P(GRP_ma_P(s), w, h, GRP_ma_P(d), n);             \
             }},                                                                                   \
        {                                                                                          \
            "tvkmTranspose_ma_" #sfx "_L", true, 'L', [](auto& s, auto& d, int w, int h, int n) {  \
                return tvkmTranspose_ma_##sfx##_L(GRP_ma_L(s), w, h, GRP_ma_L(d), n);              \
            }                                                                                      \
        }                                                                                          \
    }

template <class T> std::vector<TransposeRow<T>> transposeRows();
template <> std::vector<TransposeRow<Tvk32f>> transposeRows()
{
    return TRANSPOSE_ROWS(32f);
}
template <> std::vector<TransposeRow<Tvk64f>> transposeRows()
{
    return TRANSPOSE_ROWS(64f);
}

template <class T> class CopyFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(CopyFamily, ElementTypes);

// The P destination of a matrix form is a square pointer grid as wide as
// the larger side; elements outside the width x height block keep their
// values.
TYPED_TEST(CopyFamily, LoadIdentityWritesOnesOnTheDiagonalOfTheBlockOnly)
{
    using T = TypeParam;
    for (const IdentityRow<T>& row : identityRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int n = std::max(s.width, s.height);
            Arr<T> d(layoutOf<T>(row.layout), n, n, s.count, int(sizeof(T)) + s.extraStride, s.shift);
            fillValue(d, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(d, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < s.count; ++k)
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        const T want = r >= s.height || c >= s.width ? kSentinel<T> : T(r == c ? 1 : 0);
                        ASSERT_EQ(d.get(k, r, c), want) << k << "," << r << "," << c;
                    }
        }
}

TYPED_TEST(CopyFamily, CopyReadsTheSourceLayoutAndWritesTheDestinationLayout)
{
    using T = TypeParam;
    ASSERT_EQ(copyRows<T>().size(), 18u);
    for (const CopyRow<T>& row : copyRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int n = row.vectors ? s.width : std::max(s.width, s.height);
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> src(layoutOf<T>(row.src), s.width, rows, s.count, e, s.shift);
            Arr<T> dst(layoutOf<T>(row.dst), n, row.vectors ? 1 : n, s.count, e + 1, s.shift + 1);
            fillHarness(src, 11);
            fillValue(dst, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(src, dst, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < s.count; ++k)
                for (int r = 0; r < dst.height; ++r)
                    for (int c = 0; c < n; ++c) {
                        const T want = r < rows && c < s.width ? src.get(k, r, c) : kSentinel<T>;
                        ASSERT_EQ(dst.get(k, r, c), want) << k << "," << r << "," << c;
                    }
        }
}

TYPED_TEST(CopyFamily, TransposeWritesHeightColumnsByWidthRows)
{
    using T = TypeParam;
    for (const TransposeRow<T>& row : transposeRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int count = row.array ? s.count : 1;
            const int n = std::max(s.width, s.height);
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> src(layoutOf<T>(row.layout), s.width, s.height, count, e, s.shift);
            Arr<T> dst(layoutOf<T>(row.layout), n, n, count, e, s.shift + 2);
            fillHarness(src, 5);
            fillValue(dst, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(src, dst, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k)
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        const T want = r < s.width && c < s.height ? src.get(k, c, r) : kSentinel<T>;
                        ASSERT_EQ(dst.get(k, r, c), want) << k << "," << r << "," << c;
                    }
        }
}

// The standard-layout functions with every operand in one form: rows of
// every compile-time length and a longer one, W != H both ways.
TYPED_TEST(CopyFamily, FastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    const struct {
        int width, height;
    } shapes[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {3, 5}, {6, 2}};
    const int count = 3;
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const int w = s.width, h = s.height;
        for (const IdentityRow<T>& row : identityRows<T>()) {
            if (row.layout != 'S')
                continue;
            SCOPED_TRACE(row.name);
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto d = standardOperand<T>(f, w, h, count);
                EXPECT_EQ(callRaisingOnlyInexact([&] { return row.call(*d, w, h, count); }), tvkStsNoErr);
                return d;
            });
        }
        for (const CopyRow<T>& row : copyRows<T>()) {
            if (row.src != 'S' || row.dst != 'S')
                continue;
            SCOPED_TRACE(row.name);
            const int rows = row.vectors ? 1 : h;
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto src = standardOperand<T>(f, w, rows, count), dst = standardOperand<T>(f, w, rows, count);
                fillHarnessLike(*src, 11);
                EXPECT_EQ(
                    callRaisingOnlyInexact([&] { return row.call(*src, *dst, w, h, count); }), tvkStsNoErr);
                return dst;
            });
        }
        for (const TransposeRow<T>& row : transposeRows<T>()) {
            if (row.layout != 'S')
                continue;
            SCOPED_TRACE(row.name);
            const int n = row.array ? count : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto src = standardOperand<T>(f, w, h, n), dst = standardOperand<T>(f, h, w, n);
                fillHarnessLike(*src, 12);
                EXPECT_EQ(callRaisingOnlyInexact([&] { return row.call(*src, *dst, w, h, n); }), tvkStsNoErr);
                return dst;
            });
        }
    }
}

TEST(CopyFamilyErrors, RefusesWhatItCannotReadOrWrite)
{
    Arr<Tvk32f> a(Arr<Tvk32f>::Standard, 3, 3, 2, 4, 1);
    Arr<Tvk32f> b(Arr<Tvk32f>::Standard, 3, 3, 2, 4, 2);
    struct Case {
        const char* what;
        TvkStatus want;
        std::function<TvkStatus()> call;
    } cases[] = {
        {"null destination", tvkStsNullPtrErr,
            [&] { return tvkmLoadIdentity_ma_32f(nullptr, b.s0, b.s1, b.s2, 3, 3, 2); }},
        {"zero width", tvkStsSizeErr, [&] { return tvkmLoadIdentity_ma_32f(GRP_ma_S(b), 0, 3, 2); }},
        {"zero count", tvkStsCountErr, [&] { return tvkmLoadIdentity_ma_32f(GRP_ma_S(b), 3, 3, 0); }},
        {"null source", tvkStsNullPtrErr,
            [&] { return tvkmCopy_ma_32f_SS(nullptr, a.s0, a.s1, a.s2, GRP_ma_S(b), 3, 3, 2); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmCopy_ma_32f_SS(a.p(), a.s0, a.s1, 2, GRP_ma_S(b), 3, 3, 2); }},
        {"null pointer array", tvkStsNullPtrErr,
            [&] { return tvkmCopy_va_32f_PS(nullptr, 0, 4, GRP_va_S(b), 3, 2); }},
        {"negative length", tvkStsSizeErr,
            [&] { return tvkmCopy_va_32f_SS(GRP_va_S(a), GRP_va_S(b), -1, 2); }},
        {"negative count", tvkStsCountErr,
            [&] { return tvkmTranspose_ma_32f(GRP_ma_S(a), 3, 3, GRP_ma_S(b), -2); }},
        {"zero height", tvkStsSizeErr, [&] { return tvkmTranspose_m_32f(GRP_m_S(a), 3, 0, GRP_m_S(b)); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.want) << c.what;
}

}  // namespace
