// Extraction into packed standard storage against a plain reference in
// every layout: transposed sources stored height columns x width rows,
// W != H, element strides above the element size, misaligned data,
// count > 1, harness-like data; nothing is written past the packed block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operandArgs.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

template <class T> class ExtractFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(ExtractFamily, ElementTypes);

template <class T> using Arr = TestArray<T>;

// ---- the family's rows, stamped from its table ----

template <class T> struct ExtractRow {
    std::string name;
    // vectors makes the tests read one row whatever the shape's height; transposed swaps the
    // source's stored width and height; array uses the shape's count of operands instead of one.
    bool vectors, transposed, array;
    typename Arr<T>::Layout layout;
    // A uniform adapter over the library signatures: source, packed destination, width, height,
    // count. Forms without a height or a count ignore those arguments.
    TvkStatus (*call)(Arr<T>&, T*, int, int, int);
};

#define EX_VECTORS_v true
#define EX_VECTORS_va true
#define EX_VECTORS_m false
#define EX_VECTORS_t false
#define EX_VECTORS_ma false
#define EX_VECTORS_ta false
#define EX_SIZES_v w
#define EX_SIZES_va w
#define EX_SIZES_m w, h
#define EX_SIZES_t w, h
#define EX_SIZES_ma w, h
#define EX_SIZES_ta w, h
// Stamps one ExtractRow. The name joins "tvkmExtract_", the kind, the type suffix and "", "_P" or
// "_L" for the layout. The lambda forwards the source's argument group, the destination, the
// kind's sizes and, for array kinds only, the count.
#define EX_ROW(T, sfx, kind, lay)                                                                        \
    ExtractRow<T>{"tvkmExtract_" #kind "_" #sfx TA_SFX_##lay, EX_VECTORS_##kind, TA_IS_TRANSPOSED(kind), \
        TA_IS_ARRAY(kind), Arr<T>::TA_LAYOUT(kind, lay),                                                 \
        [](Arr<T>& s, T* d, int w, [[maybe_unused]] int h, [[maybe_unused]] int n) {                     \
            return TVKM_NAME(Extract, kind, sfx, lay)(                                                   \
                TA_ARGS(kind, lay, s), d, EX_SIZES_##kind TA_COUNT(kind, n));                            \
        }},

// Each TVKM_EXTRACT row of extract.def is stamped through TA_STAMP, which keeps only the rows of
// element type T.
template <class T> std::vector<ExtractRow<T>> extractRows()
{
    std::vector<ExtractRow<T>> r;
#define TVKM_EXTRACT(kind, lay) TA_STAMP(T, r, EX_ROW, kind, lay)
#include "tvkm/extract.def"
#undef TVKM_EXTRACT
    return r;
}

// shift misaligns the data by that many bytes; extraStride adds bytes to the element stride past
// sizeof(T); count applies only to array kinds.
struct Shape {
    int width, height, count, shift, extraStride;
};
const Shape kShapes[] = {{10, 20, 3, 1, 1}, {20, 10, 2, 3, 4}, {3, 3, 2, 5, 0}, {5, 1, 4, 2, 2}};

TYPED_TEST(ExtractFamily, WritesThePackedStandardDestination)
{
    using T = TypeParam;
    // Fails before any call runs if the number of stamped rows is not 15.
    ASSERT_EQ(extractRows<T>().size(), 15u);
    for (const ExtractRow<T>& row : extractRows<T>())
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? s.count : 1;
            // A transposed source is stored height columns x width rows.
            const int storedWidth = row.transposed ? rows : s.width;
            // For example, a transposed 10x20 shape stores 20 columns by 10 rows.
            const int storedHeight = row.transposed ? s.width : rows;
            // The element stride is sizeof(T) plus extraStride, e.g. 4 + 4 = 8 bytes for Tvk32f in
            // the second shape.
            Arr<T> src(row.layout, storedWidth, storedHeight, count, int(sizeof(T)) + s.extraStride, s.shift);
            fillHarnessLike(src, 9);
            // The elements of one packed extracted operand, e.g. 200 for 10x20 or 10 for a vector
            // of width 10.
            const size_t block = size_t(s.width) * rows;
            // One element past the last block keeps the sentinel; the shift is one byte more than
            // the source's.
            Packed<T> dst(block * count + 1, s.shift + 1);
            TvkStatus status = -100;
            EXPECT_EQ(
                unexpectedFlags([&] { status = row.call(src, dst.data, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k)
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < s.width; ++c) {
                        // Destination row r, column c of a transposed source comes from stored row
                        // c, column r.
                        const T want = row.transposed ? src.get(k, c, r) : src.get(k, r, c);
                        // The output is packed: operand k starts at k * block and row r at r *
                        // width, with no padding.
                        ASSERT_EQ(dst.get(k * block + r * s.width + c), want) << k << "," << r << "," << c;
                    }
            // An unchanged sentinel shows that nothing was written past the last block.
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
        if (row.layout != Arr<T>::Standard)
            continue;
        for (const auto& s : shapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? 3 : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                // A transposed source is built rows wide and width high, as in the first test.
                auto src = row.transposed ? standardOperand<T>(f, rows, s.width, count)
                                          : standardOperand<T>(f, s.width, rows, count);
                auto dst = standardOperand<T>(OperandForm::Run, s.width, rows, count);
                // fillHarnessLike seeds its own generator, so every form gets the same values.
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
    // Each call breaks one rule; the last passes an element stride of 3, below the 4 bytes of a
    // Tvk32f.
    expectRefused({
        {"null destination", tvkStsNullPtrErr,
            [&] { return tvkmExtract_ma_32f(TA_ARGS(ma, S, a), nullptr, 3, 3, 2); }},
        {"null source", tvkStsNullPtrErr,
            [&] { return tvkmExtract_m_32f(nullptr, a.s1, a.s2, d.data, 3, 3); }},
        {"zero height", tvkStsSizeErr, [&] { return tvkmExtract_t_32f(TA_ARGS(t, S, a), d.data, 3, 0); }},
        {"zero count", tvkStsCountErr, [&] { return tvkmExtract_va_32f(TA_ARGS(va, S, a), d.data, 3, 0); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmExtract_v_32f(a.p(), 3, d.data, 3); }},
    });
}

}  // namespace
