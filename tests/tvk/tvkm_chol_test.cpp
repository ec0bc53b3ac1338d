// Cholesky decomposition and back-substitution in every form and layout,
// checked by residuals: L L^T = A with L lower triangular, A x = b.
#include "decompFixture.h"

namespace {

// Expands to nothing, so whatever DECOMP_ROWS and BACK_ROWS splice in through it adds no tokens to
// the generated calls.
#define CHOL_WORK(w)

// Only declared here; the explicit specializations that CHOL_TABLES generates supply the tables,
// so an element type without a CHOL_TABLES line fails at link time.
template <class T> std::vector<DecompRow<T>> decompRows();
template <class T> std::vector<BackRow<T>> backRows();
#define CHOL_TABLES(T, sfx)                                                   \
    template <> std::vector<DecompRow<T>> decompRows<T>()                     \
    {                                                                         \
        return DECOMP_ROWS(T, sfx, tvkmCholeskyDecomp, CHOL_WORK, SQ_ORDER);  \
    }                                                                         \
    template <> std::vector<BackRow<T>> backRows<T>()                         \
    {                                                                         \
        return BACK_ROWS(T, sfx, tvkmCholeskyBackSubst, CHOL_WORK, SQ_ORDER); \
    }
// One expansion per element type; sfx picks the _32f or _64f entry points that the row tables
// call.
CHOL_TABLES(Tvk32f, 32f)
CHOL_TABLES(Tvk64f, 64f)

template <class T> class Cholesky : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
// Every TYPED_TEST in this suite runs once with Tvk32f and once with Tvk64f.
TYPED_TEST_SUITE(Cholesky, ElementTypes);

TYPED_TEST(Cholesky, DecompositionGivesLowerFactorOfTheInput)
{
    using T = TypeParam;
    forEachDecomposition(
        decompRows<T>(), [](auto& a) { fillSpd(a, 7); },
        [](DecompRun<T>& run, int k) {
            const int n = run.a.width;
            double r = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (j > i) {
                        EXPECT_EQ(run.f.get(k, i, j), T(0));
                    }
                    // llt starts at -A(i, j) and adds L(i, m) L(j, m) over every m, not just m <=
                    // min(i, j), so it ends as the (i, j) entry of L L^T - A and also counts any
                    // nonzero the factor left above its diagonal; products are taken in double.
                    double llt = -double(run.a.get(k, i, j));
                    for (int m = 0; m < n; ++m)
                        llt += double(run.f.get(k, i, m)) * run.f.get(k, j, m);
                    r += llt * llt;
                }
            // std::sqrt(r) is the Frobenius norm of L L^T - A, compared relative to the norm of
            // matrix k of A.
            EXPECT_LT(std::sqrt(r), tolerance<T>() * frobenius(run.a, k));
        });
}

TYPED_TEST(Cholesky, BackSubstitutionSolvesWithTheFactor)
{
    expectBackSubstSolves(decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillSpd(a, 11); });
}

// On the harness's data (symmetric positive definite matrices, their
// factors, right-hand sides in [-1000, 1000)) nothing but inexact results.
TYPED_TEST(Cholesky, RaisesNoFloatingPointFlagButInexact)
{
    expectOnlyInexact(decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillSpd(a, 3); });
}

TEST(CholeskyStatus, RefusesWhatItCannotFactorOrSolve)
{
    TestArray<Tvk64f> a = makeSquare<Tvk64f>(kStd, 3, 1, 0);
    TestArray<Tvk64f> f = makeSquare<Tvk64f>(kStd, 3, 1, 0);
    TestArray<Tvk64f> v = makeVectors<Tvk64f>(kStd, 3, 1, 0);
    fillSpd(a, 1);
    // A negative diagonal entry alone rules out positive definiteness, since e_2^T A e_2 = -50 <
    // 0.
    a.set(0, 2, 2, -50);  // no longer positive definite
    EXPECT_EQ(tvkmCholeskyDecomp_m_64f(SQ_m_S(a), SQ_m_S(f), 3), tvkStsNotPosDefErr);
    fillUniform(f, 2, 1, 2);
    f.set(0, 1, 1, 0);  // a zero on the factor's diagonal
    // v is passed as both right-hand side and destination; the zero pivot at (1, 1) makes the
    // triangular solves impossible.
    EXPECT_EQ(tvkmCholeskyBackSubst_mv_64f(SQ_m_S(f), SQ_v_S(v), SQ_v_S(v), 3), tvkStsSingularErr);
    fillSpd(a, 1);
    // Orders 0 and 33 are both refused, while order 3 is accepted in the same call shape above.
    EXPECT_EQ(tvkmCholeskyDecomp_m_64f(SQ_m_S(a), SQ_m_S(f), 33), tvkStsSizeErr);
    EXPECT_EQ(tvkmCholeskyDecomp_m_64f(SQ_m_S(a), SQ_m_S(f), 0), tvkStsSizeErr);
    EXPECT_EQ(tvkmCholeskyDecomp_ma_64f(SQ_ma_S(a), SQ_ma_S(f), 3, 0), tvkStsCountErr);
    // Spells out the source triple that SQ_m_S(a) supplies, with the pointer replaced by null.
    EXPECT_EQ(tvkmCholeskyDecomp_m_64f(nullptr, a.s1, a.s2, SQ_m_S(f), 3), tvkStsNullPtrErr);
    // The second stride is replaced by 4, which is smaller than the 8-byte Tvk64f element.
    EXPECT_EQ(tvkmCholeskyDecomp_m_64f(a.p(), a.s1, 4, SQ_m_S(f), 3), tvkStsStrideErr);
}

TYPED_TEST(Cholesky, PackedRowsAgreeWithTheGenericPath)
{
    // The last callback does nothing with the two Work objects.
    expectPackedRowsAgree(
        decompRows<TypeParam>(), backRows<TypeParam>(), [](auto& a) { fillSpd(a, 21); },
        [](Work&, Work&, int, int) {});
}

}  // namespace
