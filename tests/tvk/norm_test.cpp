// Frobenius and L2 norms and dot products against plain references in
// every layout: one result per matrix, vector or pair, written one after
// the other at the bare destination pointer; W != H, element strides above
// the element size, misaligned data, count > 1, harness-like data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

template <class T> class NormFamily : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(NormFamily, ElementTypes);

template <class T> using Arr = TestArray<T>;
template <class T> using Layout = typename TestArray<T>::Layout;

struct Shape {
    int width, height, count, shift, extraStride;
};
// 160x1 is a single long row; the third shape packs its elements with extraStride 0.
const Shape kShapes[] = {{10, 20, 3, 1, 1}, {20, 10, 2, 3, 4}, {3, 3, 4, 5, 0}, {160, 1, 2, 2, 3}};

// Results of single precision carry one rounding of the exact value.
template <class T> double tolerance(double ref)
{
    // The relative tolerance is widened by one so that results near zero get an absolute one:
    // Tvk32f with ref 100 allows 1e-6 * 101 = 1.01e-4.
    return (sizeof(T) == 4 ? 1e-6 : 1e-13) * (1 + std::fabs(ref));
}

// ---- the family's rows, stamped from its table ----

// Frobenius norms of matrices, L2 norms of vectors.
template <class T> struct NormRow {
    std::string name;
    // vectors is true for the L2 rows, which read one row, and false for the Frobenius rows; array
    // selects the shape's count of operands.
    bool vectors, array;
    Layout<T> layout;
    // A uniform adapter: source, destination, width, height, count. L2 rows ignore the height, and
    // non-array rows ignore the count.
    TvkStatus (*call)(Arr<T>&, T*, int, int, int);
};

template <class T> struct DotRow {
    std::string name;
    // firstArray sets the number of results; secondArray gives y one operand per x, otherwise a
    // single y operand serves every x.
    bool firstArray, secondArray;
    Layout<T> layoutX, layoutY;
    // An adapter taking x, y, destination, length and count; the count reaches only rows whose
    // first operand is an array.
    TvkStatus (*call)(Arr<T>&, Arr<T>&, T*, int, int);
};

template <class T> struct NormRows {
    std::vector<NormRow<T>> norms;
    std::vector<DotRow<T>> dots;
};

// The Frobenius functions take width and height before the destination; the L2 ones below take the
// destination before the width.
#define NM_FROB_ROW(T, sfx, kind, lay)                                                                    \
    NormRow<T>{"tvkmFrobNorm_" #kind "_" #sfx TA_SFX_##lay, false, TA_IS_ARRAY(kind),                     \
        Arr<T>::TA_LAYOUT(kind, lay), [](Arr<T>& s, T* d, int w, int h, [[maybe_unused]] int n) {         \
            return TVKM_NAME(FrobNorm, kind, sfx, lay)(TA_ARGS(kind, lay, s), w, h, d TA_COUNT(kind, n)); \
        }},
#define NM_L2_ROW(T, sfx, kind, lay)                                                                 \
    NormRow<T>{"tvkmL2Norm_" #kind "_" #sfx TA_SFX_##lay, true, TA_IS_ARRAY(kind),                   \
        Arr<T>::TA_LAYOUT(kind, lay), [](Arr<T>& s, T* d, int w, int, [[maybe_unused]] int n) {      \
            return TVKM_NAME(L2Norm, kind, sfx, lay)(TA_ARGS(kind, lay, s), d, w TA_COUNT(kind, n)); \
        }},
// The count is appended according to the first operand's kind a, and each operand gets its own
// layout from its kind.
#define NM_DOT_ROW(T, sfx, descr, a, b, lay)                                                  \
    DotRow<T>{"tvkmDotProduct_" #descr "_" #sfx TA_SFX_##lay, TA_IS_ARRAY(a), TA_IS_ARRAY(b), \
        Arr<T>::TA_LAYOUT(a, lay), Arr<T>::TA_LAYOUT(b, lay),                                 \
        [](Arr<T>& x, Arr<T>& y, T* d, int len, [[maybe_unused]] int n) {                     \
            return TVKM_NAME(DotProduct, descr, sfx, lay)(                                    \
                TA_ARGS(a, lay, x), TA_ARGS(b, lay, y), d, len TA_COUNT(a, n));               \
        }},

// One include of norm.def, with all three row macros defined, sorts each row into norms or dots by
// its macro; rows of other element types are dropped.
template <class T> NormRows<T> normRows()
{
    NormRows<T> r;
#define TVKM_FROB_NORM(kind, lay) TA_STAMP(T, r.norms, NM_FROB_ROW, kind, lay)
#define TVKM_L2_NORM(kind, lay) TA_STAMP(T, r.norms, NM_L2_ROW, kind, lay)
#define TVKM_DOT_PRODUCT(descr, a, b, lay) TA_STAMP(T, r.dots, NM_DOT_ROW, descr, a, b, lay)
#include "tvkm/norm.def"
#undef TVKM_FROB_NORM
#undef TVKM_L2_NORM
#undef TVKM_DOT_PRODUCT
    return r;
}

TYPED_TEST(NormFamily, NormsWriteOneResultPerMatrixOrVectorContiguously)
{
    using T = TypeParam;
    // Fails before any call if the number of stamped norm rows is not ten.
    ASSERT_EQ(normRows<T>().norms.size(), 10u);
    for (const NormRow<T>& row : normRows<T>().norms)
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? s.count : 1;
            Arr<T> src(row.layout, s.width, rows, count, int(sizeof(T)) + s.extraStride, s.shift);
            fillHarnessLike(src, 3);
            // count results plus one sentinel, shifted one byte further than the source.
            Packed<T> dst(count + 1, s.shift + 1);
            TvkStatus status = -100;
            EXPECT_EQ(
                unexpectedFlags([&] { status = row.call(src, dst.data, s.width, s.height, s.count); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            for (int k = 0; k < count; ++k) {
                // The reference is computed in double: the sum of squares over every element of
                // operand k, e.g. elements 3 and 4 give 25 and a norm of 5.
                double sum = 0;
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < s.width; ++c)
                        sum += double(src.get(k, r, c)) * src.get(k, r, c);
                // The tolerance scales with the norm itself.
                EXPECT_NEAR(dst.get(k), std::sqrt(sum), tolerance<T>(std::sqrt(sum))) << k;
            }
            // Results are consecutive scalars; the one after the last must stay the sentinel.
            EXPECT_EQ(dst.get(count), kSentinel<T>);
        }
}

TYPED_TEST(NormFamily, DotProductsPairTheVectorsAndShareASingleSecondOperand)
{
    using T = TypeParam;
    ASSERT_EQ(normRows<T>().dots.size(), 8u);
    for (const DotRow<T>& row : normRows<T>().dots)
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(row.name + " length " + std::to_string(s.width));
            const int count = row.firstArray ? s.count : 1;
            // x has element stride e; y gets e + 1 bytes and shift + 2, so the two operands differ
            // in stride and alignment.
            const int e = int(sizeof(T)) + s.extraStride;
            Arr<T> x(row.layoutX, s.width, 1, count, e, s.shift);
            // A single shared y is used when the second operand is not an array.
            Arr<T> y(row.layoutY, s.width, 1, row.secondArray ? count : 1, e + 1, s.shift + 2);
            fillHarnessLike(x, 7);
            fillHarnessLike(y, 8);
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
                    // A shared y pairs its operand 0 with every x operand.
                    const double p = double(x.get(k, 0, c)) * y.get(row.secondArray ? k : 0, 0, c);
                    sum += p;
                    magnitude += std::fabs(p);
                }
                // The bound is width * unit * magnitude plus the relative tolerance; for Tvk32f,
                // width 10 and magnitude 1e6, that is about 0.596 + 1e-6 * (1 + |sum|).
                EXPECT_NEAR(dst.get(k), sum, s.width * unit * magnitude + tolerance<T>(sum)) << k;
            }
            EXPECT_EQ(dst.get(count), kSentinel<T>);
        }
}

// The fast paths do the generic kernel's arithmetic: the results agree
// exactly, and nothing is written past them.  The results are one packed
// run of count elements and one more.
template <class T> std::unique_ptr<Arr<T>> resultsAfter(int count, const std::function<TvkStatus(T*)>& call)
{
    // The results are one Run-form row of count + 1 elements, in a single operand.
    auto results = standardOperand<T>(OperandForm::Run, count + 1, 1, 1);
    // The call gets the results' pointer; the whole holder is returned so the forms can be
    // compared.
    EXPECT_EQ(callRaisingOnlyInexact([&] { return call(results->p()); }), tvkStsNoErr);
    return results;
}

TYPED_TEST(NormFamily, PackedNormsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    for (const NormRow<T>& row : normRows<T>().norms) {
        // Only rows whose source has the standard layout take part.
        if (row.layout != Arr<T>::Standard)
            continue;
        // kFastPathCases covers orders 2 to 7 and 9, plus 3x5 and 10x4, with counts 1 to 3.
        for (const FastPathCase& s : kFastPathCases) {
            SCOPED_TRACE(row.name + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
            const int rows = row.vectors ? 1 : s.height;
            const int count = row.array ? s.count : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                // The same seed is used for every form, so each form's source holds the same
                // values.
                auto src = standardOperand<T>(f, s.width, rows, count);
                fillHarnessLike(*src, 51);
                // s.count is passed even when count is 1; non-array rows drop it.
                return resultsAfter<T>(
                    count, [&](T* d) { return row.call(*src, d, s.width, s.height, s.count); });
            });
        }
    }
}

TYPED_TEST(NormFamily, PackedDotProductsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    for (const DotRow<T>& row : normRows<T>().dots) {
        if (row.layoutX != Arr<T>::Standard || row.layoutY != Arr<T>::Standard)
            continue;
        for (const FastPathCase& s : kFastPathCases) {
            SCOPED_TRACE(row.name + " length " + std::to_string(s.width));
            const int count = row.firstArray ? s.count : 1;
            // y has one operand per x only for rows whose second operand is an array.
            const int countY = row.secondArray ? count : 1;
            expectFastFormsAgree<T>([&](OperandForm f) {
                auto x = standardOperand<T>(f, s.width, 1, count),
                     y = standardOperand<T>(f, s.width, 1, countY);
                fillHarnessLike(*x, 52);
                fillHarnessLike(*y, 53);
                // count + 1 result slots: one per x operand plus one more.
                return resultsAfter<T>(count, [&](T* d) { return row.call(*x, *y, d, s.width, s.count); });
            });
        }
    }
}

TEST(NormFamilyErrors, RefusesWhatItCannotReadOrWrite)
{
    // Standard 3x3 double matrices, count 2, element stride 8 bytes (sizeof(Tvk64f)), shifted one
    // byte.
    Arr<Tvk64f> a(Arr<Tvk64f>::Standard, 3, 3, 2, 8, 1);
    Packed<Tvk64f> d(4, 1);
    // Each call breaks one rule and must return the listed status; the stride case passes 4, below
    // the 8 bytes of a Tvk64f.
    expectRefused({
        {"null destination", tvkStsNullPtrErr,
            [&] { return tvkmFrobNorm_ma_64f(TA_ARGS(ma, S, a), 3, 3, nullptr, 2); }},
        {"zero width", tvkStsSizeErr, [&] { return tvkmFrobNorm_m_64f(TA_ARGS(m, S, a), 0, 3, d.data); }},
        {"zero count", tvkStsCountErr, [&] { return tvkmL2Norm_va_64f(TA_ARGS(va, S, a), d.data, 3, 0); }},
        {"zero length", tvkStsSizeErr,
            [&] { return tvkmDotProduct_vv_64f(TA_ARGS(v, S, a), TA_ARGS(v, S, a), d.data, 0); }},
        {"null second operand", tvkStsNullPtrErr,
            [&] { return tvkmDotProduct_vav_64f(TA_ARGS(va, S, a), nullptr, 8, d.data, 3, 2); }},
        {"element stride below the element size", tvkStsStrideErr,
            [&] { return tvkmL2Norm_v_64f(a.p(), 4, d.data, 3); }},
    });
}

}  // namespace
