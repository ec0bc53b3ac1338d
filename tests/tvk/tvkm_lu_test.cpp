// LU decomposition and back-substitution in every form and layout, checked
// by residuals: P A = L U through the stored pivots, A x = b.
#include "decompFixture.h"

namespace {

// Casts the fixture's work buffer to Tvk32s, the pivot type that pivotAt reads it as. The trailing
// comma is part of the expansion, so the argument that follows goes right after it.
#define LU_WORK(w) static_cast<Tvk32s*>(w),

template <class T> std::vector<DecompRow<T>> decompRows();
template <class T> std::vector<BackRow<T>> backRows();
// Specializes both row tables for one element type and suffix. Decomposition and back-substitution
// rows both use LU_WORK and SQ_ORDER.
#define LU_TABLES(T, sfx)                                             \
    template <> std::vector<DecompRow<T>> decompRows<T>()             \
    {                                                                 \
        return DECOMP_ROWS(T, sfx, tvkmLUDecomp, LU_WORK, SQ_ORDER);  \
    }                                                                 \
    template <> std::vector<BackRow<T>> backRows<T>()                 \
    {                                                                 \
        return BACK_ROWS(T, sfx, tvkmLUBackSubst, LU_WORK, SQ_ORDER); \
    }
LU_TABLES(Tvk32f, 32f)
LU_TABLES(Tvk64f, 64f)

Tvk32s pivotAt(Work& w, int i)
{
    // memcpy reads the i-th Tvk32s without assuming the work buffer's alignment. Matrix k's pivots
    // start at index k * n.
    Tvk32s v;
    std::memcpy(&v, static_cast<unsigned char*>(w.p()) + i * sizeof v, sizeof v);
    return v;
}

template <class T> class LU : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(LU, ElementTypes);

// Row i of A is row pivot[i] of L U (L unit lower, U upper, both in the
// destination).
TYPED_TEST(LU, DecompositionFactorsThePermutedInput)
{
    using T = TypeParam;
    forEachDecomposition(
        decompRows<T>(), [](auto& a) { fillUniform(a, 7, -1000, 1000); },
        [](DecompRun<T>& run, int k) {
            const int n = run.a.width;
            std::vector<bool> seen(n);
            double r = 0;
            // Sums the squared differences between row i of A and row p of L U over every element
            // of matrix k.
            for (int i = 0; i < n; ++i) {
                const Tvk32s p = pivotAt(run.work, k * n + i);
                // Each pivot must be in range and not yet seen, so the n pivots form a
                // permutation. A failed ASSERT leaves only this lambda.
                ASSERT_TRUE(p >= 0 && p < n && !seen[p]) << "pivot " << p;
                seen[p] = true;
                for (int j = 0; j < n; ++j) {
                    double lu = -double(run.a.get(k, i, j));
                    // L is lower, so m <= p, and U is upper, so m <= j. L's unit diagonal is not
                    // stored, so m == p uses 1. For example, with p = 0 only m = 0 remains, and lu
                    // = U[0][j] - A[i][j].
                    for (int m = 0; m <= std::min(p, j); ++m)
                        lu += (m == p ? 1.0 : double(run.f.get(k, p, m))) * run.f.get(k, m, j);
                    r += lu * lu;
                }
            }
            // The bound grows with the Frobenius norm of A, as the residual grows with the
            // magnitude of the elements.
            EXPECT_LT(std::sqrt(r), tolerance<T>() * frobenius(run.a, k));
        });
}

TYPED_TEST(LU, BackSubstitutionSolvesWithFactorsAndPivots)
{
    expectBackSubstSolves(
        decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillUniform(a, 11, -1000, 1000); });
}

TYPED_TEST(LU, RaisesNoFloatingPointFlagButInexact)
{
    expectOnlyInexact(decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillSpd(a, 3); });
}

TEST(LUStatus, RefusesAZeroPivotAndPivotsThatAreNoPermutation)
{
    TestArray<Tvk64f> a = makeSquare<Tvk64f>(kStd, 3, 1, 0);
    TestArray<Tvk64f> f = makeSquare<Tvk64f>(kStd, 3, 1, 0);
    TestArray<Tvk64f> v = makeVectors<Tvk64f>(kStd, 3, 1, 0);
    Tvk32s pivots[6] = {};
    fillUniform(a, 1, 1, 2);
    for (int j = 0; j < 3; ++j)
        a.set(0, 2, j, 2 * a.get(0, 1, j));  // rank 2: U has a zero pivot
    for (int j = 0; j < 3; ++j)
        a.set(0, 0, j, 0.0);
    // Row 0 is all zero and row 2 is twice row 1, so the decomposition is refused as singular.
    EXPECT_EQ(tvkmLUDecomp_m_64f(SQ_m_S(a), pivots, SQ_m_S(f), 3), tvkStsSingularErr);
    fillSpd(a, 2);
    // An invertible matrix gives valid factors in f, so the next calls fail only because of their
    // pivots.
    ASSERT_EQ(tvkmLUDecomp_m_64f(SQ_m_S(a), pivots, SQ_m_S(f), 3), tvkStsNoErr);
    // The three rows hold a repeated pivot, a pivot equal to n, and a negative pivot. Each one
    // must be refused.
    const Tvk32s bad[][3] = {{0, 0, 1}, {0, 1, 3}, {-1, 1, 2}};
    for (const auto& p : bad)
        EXPECT_EQ(tvkmLUBackSubst_mv_64f(SQ_m_S(f), p, SQ_v_S(v), SQ_v_S(v), 3), tvkStsBadArgErr);
    EXPECT_EQ(tvkmLUBackSubst_mv_64f(SQ_m_S(f), nullptr, SQ_v_S(v), SQ_v_S(v), 3), tvkStsNullPtrErr);
    EXPECT_EQ(tvkmLUDecomp_m_64f(SQ_m_S(a), pivots, SQ_m_S(f), 33), tvkStsSizeErr);
    EXPECT_EQ(tvkmLUDecomp_ma_64f(SQ_ma_S(a), pivots, SQ_ma_S(f), 3, -1), tvkStsCountErr);
}

// The pivots of both paths are the same.
TYPED_TEST(LU, PackedRowsAgreeWithTheGenericPath)
{
    expectPackedRowsAgree(
        decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillUniform(a, 21, -1000, 1000); },
        [](Work& packed, Work& generic, int n, int count) {
            // Compares all n pivots of each of the count matrices.
            for (int i = 0; i < n * count; ++i)
                EXPECT_EQ(pivotAt(packed, i), pivotAt(generic, i)) << "pivot " << i;
        });
}

}  // namespace
