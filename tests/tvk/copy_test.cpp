// Identity loading, copies between every pair of layouts and transposition
// against plain references: W != H, element strides above the element
// size, misaligned data and pointer arrays, count > 1, harness-like data
// that raises no floating-point flag but inexact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

// One case of the copy tests: the block is width x height, count is the number of matrices, shift
// is the byte misalignment of the data and extraStride the bytes added to the element size. For
// Tvk32f, {10, 20, 3, 1, 1} gives three 10x20 blocks with a 5-byte element stride, one byte off
// alignment.
struct Shape {
    int width, height, count, shift, extraStride;
};
// Non-square both ways, square, a single element; element strides at and
// above the element size.
const Shape kShapes[] = {{10, 20, 3, 1, 1}, {20, 10, 2, 3, 4}, {3, 3, 2, 5, 0}, {1, 1, 1, 7, 2}};

// The fixture is empty; it only carries the element type, so each test below runs once for Tvk32f
// and once for Tvk64f.
template <class T> class CopyFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(CopyFamily, ElementTypes);

template <class T> using Arr = TestArray<T>;
template <class T> using Layout = typename TestArray<T>::Layout;

// ---- the family's rows, stamped from its table ----

template <class T> struct IdentityRow {
    std::string name;
    Layout<T> layout;
    TvkStatus (*call)(Arr<T>&, int, int, int);
};

template <class T> struct CopyRow {
    std::string name;
    // True for the va kind, whose operands are single rows, so the tests give them one row and a
    // destination only as wide as the width.
    bool vectors;
    // Source and destination layouts are kept apart because copies go from one layout to another.
    Layout<T> src, dst;
    // The adapter always receives both sizes; vector rows pass on only the width.
    TvkStatus (*call)(Arr<T>&, Arr<T>&, int, int, int);
};

template <class T> struct TransposeRow {
    std::string name;
    // Whether the function takes a count. A non-array transpose handles one matrix, so its test
    // builds a single one.
    bool array;
    Layout<T> layout;
    TvkStatus (*call)(Arr<T>&, Arr<T>&, int, int, int);
};

// Each list is walked on its own by its own test.
template <class T> struct CopyRows {
    std::vector<IdentityRow<T>> identity;
    std::vector<CopyRow<T>> copies;
    std::vector<TransposeRow<T>> transposes;
};

// Token pasting on the kind picks these: ma passes (w, h) and is not a vector form, va passes only
// w.
#define CP_VECTORS_va true
#define CP_VECTORS_ma false
#define CP_SIZES_va w
#define CP_SIZES_ma w, h
// The copy tables tag each row with one layout pair such as SS or PS; these split it into the
// source and destination sides.
#define CP_SRC(lay) TVKM_SRC_LAYOUT(lay)
#define CP_DST(lay) TVKM_DST_LAYOUT(lay)
// Identity rows exist only for the ma kind. The TA_SFX_ suffix of the layout is added to the name,
// which is also what SCOPED_TRACE prints.
#define CP_IDENTITY_ROW(T, sfx, lay)                                                     \
    IdentityRow<T>{"tvkmLoadIdentity_ma_" #sfx TA_SFX_##lay, Arr<T>::TA_LAYOUT(ma, lay), \
        [](Arr<T>& d, int w, int h, int n) {                                             \
            return TVKM_NAME(LoadIdentity, ma, sfx, lay)(TA_ARGS(ma, lay, d), w, h, n);  \
        }},
// h is marked maybe-unused because CP_SIZES_va expands to w alone. The name follows the function,
// e.g. tvkmCopy_ma_32f_SS.
#define CP_COPY_ROW(T, sfx, kind, lay)                                                                       \
    CopyRow<T>{"tvkmCopy_" #kind "_" #sfx "_" #lay, CP_VECTORS_##kind, Arr<T>::TA_LAYOUT(kind, CP_SRC(lay)), \
        Arr<T>::TA_LAYOUT(kind, CP_DST(lay)),                                                                \
        [](Arr<T>& s, Arr<T>& d, int w, [[maybe_unused]] int h, int n) {                                     \
            return TVKM_NAME(Copy, kind, sfx, lay)(                                                          \
                TA_ARGS(kind, CP_SRC(lay), s), TA_ARGS(kind, CP_DST(lay), d), CP_SIZES_##kind, n);           \
        }},
// n reaches the function only through TA_COUNT, so it is unused for kinds that take no count.
#define CP_TRANSPOSE_ROW(T, sfx, kind, lay)                                                            \
    TransposeRow<T>{"tvkmTranspose_" #kind "_" #sfx TA_SFX_##lay, TA_IS_ARRAY(kind),                   \
        Arr<T>::TA_LAYOUT(kind, lay), [](Arr<T>& s, Arr<T>& d, int w, int h, [[maybe_unused]] int n) { \
            return TVKM_NAME(Transpose, kind, sfx, lay)(                                               \
                TA_ARGS(kind, lay, s), w, h, TA_ARGS(kind, lay, d) TA_COUNT(kind, n));                 \
        }},

// Builds a fresh table on each call. The three TVKM_ macros are defined only while copy.def is
// included, each sending its entries through TA_STAMP with the row macro of its list, and are
// removed afterwards so no other table include sees them.
template <class T> CopyRows<T> copyRows()
{
    CopyRows<T> r;
#define TVKM_LOAD_IDENTITY(lay) TA_STAMP(T, r.identity, CP_IDENTITY_ROW, lay)
#define TVKM_COPY(kind, lay) TA_STAMP(T, r.copies, CP_COPY_ROW, kind, lay)
#define TVKM_TRANSPOSE(kind, lay) TA_STAMP(T, r.transposes, CP_TRANSPOSE_ROW, kind, lay)
#include "tvkm/copy.def"
#undef TVKM_LOAD_IDENTITY
#undef TVKM_COPY
#undef TVKM_TRANSPOSE
    return r;
}

// The P destination of a matrix form is a square pointer grid as wide as
// the larger side; elements outside the width x height block keep their
// values.
TYPED_TEST(CopyFamily, LoadIdentityWritesOnesOnTheDiagonalOfTheBlockOnly)
{
    using T = TypeParam;
    for (const IdentityRow<T>& row : copyRows<T>().identity)
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            // The destination is a square grid with the larger side, e.g. 20x20 for a 10x20 block,
            // so there are cells outside the block to check.
            const int n = std::max(s.width, s.height);
            Arr<T> d(row.layout, n, n, s.count, int(sizeof(T)) + s.extraStride, s.shift);
            // Sentinel values show which elements the call left alone.
            fillAll(d, kSentinel<T>);
            // Starts at -100; only the call inside the flag check sets it.
            TvkStatus status = -100;
            // unexpectedFlags must report 0 for the call.
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(d, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < s.count; ++k)
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        // Outside the block the sentinel must survive; inside it, ones sit on the
                        // diagonal. For 10x20, (15, 5) must be 0 and (15, 12) the sentinel, since
                        // column 12 is past the width.
                        const T want = r >= s.height || c >= s.width ? kSentinel<T> : T(r == c ? 1 : 0);
                        ASSERT_EQ(d.get(k, r, c), want) << k << "," << r << "," << c;
                    }
        }
}

TYPED_TEST(CopyFamily, CopyReadsTheSourceLayoutAndWritesTheDestinationLayout)
{
    using T = TypeParam;
    // Pins the number of copy forms copy.def lists, so a table that lost rows fails here rather
    // than testing less.
    ASSERT_EQ(copyRows<T>().copies.size(), 18u);
    for (const CopyRow<T>& row : copyRows<T>().copies)
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            // Vector forms copy one row of width elements.
            const int rows = row.vectors ? 1 : s.height;
            const int n = row.vectors ? s.width : std::max(s.width, s.height);
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> src(row.src, s.width, rows, s.count, e, s.shift);
            // The destination gets an element stride one byte larger and a different shift, so a
            // kernel that used the source's layout for both would land elements in the wrong
            // places.
            Arr<T> dst(row.dst, n, row.vectors ? 1 : n, s.count, e + 1, s.shift + 1);
            fillHarnessLike(src, 11);
            fillAll(dst, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(src, dst, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < s.count; ++k)
                for (int r = 0; r < dst.height; ++r)
                    for (int c = 0; c < n; ++c) {
                        // Each element of the copied block equals the source element at the same
                        // place; everything past it stays the sentinel. For 20x10 ma the
                        // destination is 20x20 and row 12 is the sentinel, because the source has
                        // only 10 rows.
                        const T want = r < rows && c < s.width ? src.get(k, r, c) : kSentinel<T>;
                        ASSERT_EQ(dst.get(k, r, c), want) << k << "," << r << "," << c;
                    }
        }
}

TYPED_TEST(CopyFamily, TransposeWritesHeightColumnsByWidthRows)
{
    using T = TypeParam;
    for (const TransposeRow<T>& row : copyRows<T>().transposes)
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            // Non-array forms transpose one matrix even though s.count is still passed to the
            // adapter.
            const int count = row.array ? s.count : 1;
            const int n = std::max(s.width, s.height);
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> src(row.layout, s.width, s.height, count, e, s.shift);
            // A square destination as large as the larger side holds the width-tall, height-wide
            // result with room to spare.
            Arr<T> dst(row.layout, n, n, count, e, s.shift + 2);
            fillHarnessLike(src, 5);
            fillAll(dst, kSentinel<T>);
            TvkStatus status = -100;
            EXPECT_EQ(unexpectedFlags([&] { status = row.call(src, dst, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k)
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        // Result row r, column c is source row c, column r. For 10x20, (7, 15)
                        // must equal source (15, 7), while (15, 7) stays the sentinel because the
                        // result has only 10 rows.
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
    // Square sizes from 2 to 9 and two non-square ones.
    const struct {
        int width, height;
    } shapes[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {3, 5}, {6, 2}};
    const int count = 3;
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const int w = s.width, h = s.height;
        for (const IdentityRow<T>& row : copyRows<T>().identity) {
            // Only forms whose operands are all in the standard layout are compared here.
            if (row.layout != Arr<T>::Standard)
                continue;
            SCOPED_TRACE(row.name);
            // The lambda builds and fills operands in form f and returns the destination it wrote;
            // expectFastFormsAgree compares these destinations across forms.
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto d = standardOperand<T>(f, w, h, count);
                // The call's status must be tvkStsNoErr with nothing but inexact raised.
                EXPECT_EQ(callRaisingOnlyInexact([&] { return row.call(*d, w, h, count); }), tvkStsNoErr);
                return d;
            });
        }
        for (const CopyRow<T>& row : copyRows<T>().copies) {
            if (row.src != Arr<T>::Standard || row.dst != Arr<T>::Standard)
                continue;
            SCOPED_TRACE(row.name);
            const int rows = row.vectors ? 1 : h;
            expectFastFormsAgree<T>([&](OperandForm f) {
                // Both operands have the same shape because a copy keeps it.
                auto src = standardOperand<T>(f, w, rows, count), dst = standardOperand<T>(f, w, rows, count);
                fillHarnessLike(*src, 11);
                EXPECT_EQ(
                    callRaisingOnlyInexact([&] { return row.call(*src, *dst, w, h, count); }), tvkStsNoErr);
                return dst;
            });
        }
        for (const TransposeRow<T>& row : copyRows<T>().transposes) {
            if (row.layout != Arr<T>::Standard)
                continue;
            SCOPED_TRACE(row.name);
            // Only array forms get the full count.
            const int n = row.array ? count : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                // The destination is h wide and w tall, the transposed shape.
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
    // Two packed 3x3 Tvk32f pairs, 4-byte element stride, with different shifts.
    Arr<Tvk32f> a(Arr<Tvk32f>::Standard, 3, 3, 2, 4, 1);
    Arr<Tvk32f> b(Arr<Tvk32f>::Standard, 3, 3, 2, 4, 2);
    // Each entry pairs a description with the status the call must return for it. The stride entry
    // passes 2 bytes, below the 4-byte element size.
    expectRefused({
        {"null destination", tvkStsNullPtrErr,
            [&] { return tvkmLoadIdentity_ma_32f(nullptr, b.s0, b.s1, b.s2, 3, 3, 2); }},
        {"zero width", tvkStsSizeErr, [&] { return tvkmLoadIdentity_ma_32f(TA_ARGS(ma, S, b), 0, 3, 2); }},
        {"zero count", tvkStsCountErr, [&] { return tvkmLoadIdentity_ma_32f(TA_ARGS(ma, S, b), 3, 3, 0); }},
        {"null source", tvkStsNullPtrErr,
            [&] { return tvkmCopy_ma_32f_SS(nullptr, a.s0, a.s1, a.s2, TA_ARGS(ma, S, b), 3, 3, 2); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmCopy_ma_32f_SS(a.p(), a.s0, a.s1, 2, TA_ARGS(ma, S, b), 3, 3, 2); }},
        {"null pointer array", tvkStsNullPtrErr,
            [&] { return tvkmCopy_va_32f_PS(nullptr, 0, 4, TA_ARGS(va, S, b), 3, 2); }},
        {"negative length", tvkStsSizeErr,
            [&] { return tvkmCopy_va_32f_SS(TA_ARGS(va, S, a), TA_ARGS(va, S, b), -1, 2); }},
        {"negative count", tvkStsCountErr,
            [&] { return tvkmTranspose_ma_32f(TA_ARGS(ma, S, a), 3, 3, TA_ARGS(ma, S, b), -2); }},
        {"zero height", tvkStsSizeErr,
            [&] { return tvkmTranspose_m_32f(TA_ARGS(m, S, a), 3, 0, TA_ARGS(m, S, b)); }},
    });
}

}  // namespace
