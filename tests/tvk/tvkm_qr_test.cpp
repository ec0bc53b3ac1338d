// QR decomposition and back-substitution in every form and layout, checked
// by residuals: Q R = A with R upper triangular and Q orthogonal (Q in the
// work buffer, column by column, n x n per matrix), A x = b.
#include "decompFixture.h"

namespace {

#define QR_WORK(w) static_cast<decltype(s.p())>(w),
#define QR_SIZES(n) n, n  // width and height

template <class T> std::vector<DecompRow<T>> decompRows();
template <class T> std::vector<BackRow<T>> backRows();
#define QR_TABLES(T, sfx)                                             \
    template <> std::vector<DecompRow<T>> decompRows<T>()             \
    {                                                                 \
        return DECOMP_ROWS(T, sfx, tvkmQRDecomp, QR_WORK, QR_SIZES);  \
    }                                                                 \
    template <> std::vector<BackRow<T>> backRows<T>()                 \
    {                                                                 \
        return BACK_ROWS(T, sfx, tvkmQRBackSubst, QR_WORK, QR_SIZES); \
    }
QR_TABLES(Tvk32f, 32f)
QR_TABLES(Tvk64f, 64f)

template <class T> T qAt(Work& w, int n, int k, int r, int c)
{
    T v;
    // Q(r, c) of matrix k sits at element (k*n + c)*n + r, column by column; for n = 3, k = 1, r =
    // 2, c = 0 that is element 11. memcpy reads it without assuming the buffer is aligned for T.
    std::memcpy(&v, static_cast<unsigned char*>(w.p()) + ((size_t(k) * n + c) * n + r) * sizeof v, sizeof v);
    return v;
}

template <class T> class QR : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(QR, ElementTypes);

TYPED_TEST(QR, DecompositionGivesOrthogonalQAndUpperR)
{
    using T = TypeParam;
    forEachDecomposition(
        decompRows<T>(), [](auto& a) { fillUniform(a, 7, -1000, 1000); },
        [](DecompRun<T>& run, int k) {
            const int n = run.a.width;
            double qr = 0, orth = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // R is returned in f; every entry strictly below its diagonal must be exactly
                    // zero, not merely small.
                    if (i > j) {
                        EXPECT_EQ(run.f.get(k, i, j), T(0));
                    }
                    // sum starts at -A(i, j) so the loop leaves (Q R - A)(i, j); dot starts at -1
                    // on the diagonal so it leaves (Q^T Q - I)(i, j).
                    double sum = -double(run.a.get(k, i, j)), dot = i == j ? -1.0 : 0.0;
                    for (int m = 0; m < n; ++m) {
                        sum += double(qAt<T>(run.work, n, k, i, m)) * run.f.get(k, m, j);
                        // qAt(m, i) times qAt(m, j) summed over m is the dot product of columns i
                        // and j of Q.
                        dot += double(qAt<T>(run.work, n, k, m, i)) * qAt<T>(run.work, n, k, m, j);
                    }
                    qr += sum * sum;
                    orth += dot * dot;
                }
            // The factorisation error is judged relative to the size of A, so the scale of the
            // -1000..1000 fill does not matter.
            EXPECT_LT(std::sqrt(qr), tolerance<T>() * frobenius(run.a, k));
            EXPECT_LT(std::sqrt(orth), tolerance<T>() * n);
        });
}

TYPED_TEST(QR, BackSubstitutionSolvesWithRAndQ)
{
    expectBackSubstSolves(
        decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillUniform(a, 11, -1000, 1000); });
}

TYPED_TEST(QR, RaisesNoFloatingPointFlagButInexact)
{
    expectOnlyInexact(decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillSpd(a, 3); });
}

TEST(QRStatus, RefusesUnequalSidesAZeroPivotAndNoBuffer)
{
    TestArray<Tvk32f> a = makeSquare<Tvk32f>(kStd, 4, 1, 0);
    TestArray<Tvk32f> f = makeSquare<Tvk32f>(kStd, 4, 1, 0);
    Work q(4, 1);
    Tvk32f* buffer = static_cast<Tvk32f*>(q.p());
    fillSpd(a, 1);
    // Width 4 with height 3 makes unequal sides, which must give a size error.
    EXPECT_EQ(tvkmQRDecomp_m_32f(SQ_m_S(a), buffer, SQ_m_S(f), 4, 3), tvkStsSizeErr);
    EXPECT_EQ(tvkmQRDecomp_m_32f(SQ_m_S(a), nullptr, SQ_m_S(f), 4, 4), tvkStsNullPtrErr);
    // An order of 40 must also be refused with a size error.
    EXPECT_EQ(tvkmQRDecomp_m_32f(SQ_m_S(a), buffer, SQ_m_S(f), 40, 40), tvkStsSizeErr);
    for (int i = 0; i < 4; ++i)
        a.set(0, i, 2, 0.0f);  // a zero column: R has a zero pivot
    // Column 2 is all zeros, so R gets a zero pivot and the decomposition must report a singular
    // matrix.
    EXPECT_EQ(tvkmQRDecomp_m_32f(SQ_m_S(a), buffer, SQ_m_S(f), 4, 4), tvkStsSingularErr);
}

// Both paths leave the same Q in the work buffer.
TYPED_TEST(QR, PackedRowsAgreeWithTheGenericPath)
{
    using T = TypeParam;
    expectPackedRowsAgree(
        decompRows<T>(), backRows<T>(), [](auto& a) { fillUniform(a, 21, -1000, 1000); },
        [](Work& packed, Work& generic, int n, int count) {
            // d becomes the largest absolute difference between corresponding Q entries of the two
            // paths over all count matrices.
            double d = 0;
            for (int k = 0; k < count; ++k)
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c)
                        d = std::max(
                            d, std::fabs(double(qAt<T>(packed, n, k, r, c)) - qAt<T>(generic, n, k, r, c)));
            EXPECT_LT(d, pathTolerance<T>());
        });
}

}  // namespace
