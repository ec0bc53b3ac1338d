/*
 * Checks zqmGetDecompName, then zqmSetDecompMatrice on a matrix array in each type and layout,
 * then both ways it can fail. The parameterized test creates a 3 x 3 array of two matrices and
 * captures performance messages while the array is filled. It then checks every value against one
 * symmetric matrix and checks that the triangle block is printed before the decomposition block.
 * The failure tests check two things: a non-square matrix is refused silently and left as it was,
 * and a library error is printed and turns the current result into BQ_RES_FUNCFAIL.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/zqmDecomp.h"
#include "data/zqmMatrice.h"
#include "tests/common/streamCapture.h"
#include "zqmTestSupport.h"

namespace {

// Going by the table, the derived name replaces BackSubst with Decomp and keeps only the first
// operand object with its array marker (mva and mv give m, mava gives ma). It always keeps _P but
// keeps _L only for LU. A name that is not a back substitution, a decomposition included, gives
// the empty string.
TEST(ZqmDecompName, BackSubstitutionsMapToTheirDecomposition)
{
    struct Row {
        const char* name;
        const char* decomp;
    };
    const Row rows[] = {
        {"tvkmCholeskyBackSubst_mva_32f", "tvkmCholeskyDecomp_m_32f"},
        {"tvkmLUBackSubst_mava_64f_L", "tvkmLUDecomp_ma_64f_L"},
        {"tvkmQRBackSubst_mva_32f_L", "tvkmQRDecomp_m_32f"},
        {"tvkmCholeskyBackSubst_mva_32f_L", "tvkmCholeskyDecomp_m_32f"},
        {"tvkmCholeskyBackSubst_mv_32f_P", "tvkmCholeskyDecomp_m_32f_P"},
        {"tvkmQRBackSubst_mava_64f_P", "tvkmQRDecomp_ma_64f_P"},
        {"tvkmLUDecomp_ma_32f", ""},
        {"tvkmAdd_vava_32f", ""},
    };
    // Streaming the row's name labels a failing row in the output.
    for (const Row& row : rows)
        EXPECT_STREQ(zqmGetDecompName(row.name).c_str(), row.decomp) << row.name;
}

struct DecompCase {
    zqType type;
    zqmLayout layout;
    // Passed as the fourth argument of createMatrice; zero in half of the cases.
    int minStride;
};
// gtest finds this overload by argument-dependent lookup, so a failing case prints as readable
// fields instead of raw bytes.
void PrintTo(const DecompCase& c, std::ostream* os)
{
    *os << "type " << int(c.type) << ", layout " << int(c.layout) << ", stride " << c.minStride;
}

class ZqmDecompMatrice : public ZqmFixture, public ::testing::WithParamInterface<DecompCase> { };

// Every matrix of the array, in every layout, becomes the worked example.
TEST_P(ZqmDecompMatrice, ThreeByThreeGivesTheKnownMatrix)
{
    const DecompCase c = GetParam();
    zqmMatrice m(c.type, c.layout);
    ASSERT_TRUE(m.createMatrice(3, 3, 2, c.minStride, -1));
    // Messages are captured while the object lives, so it must be created before the call and read
    // afterwards.
    OstrmCapture out(msgPerformance);
    ASSERT_TRUE(zqmSetDecompMatrice(m));
    // The matrix equals L·Lᵀ for L with rows (1,0,0), (2,3,0), (4,5,6); for example 77 = 16 + 25 +
    // 36 and 23 = 8 + 15.
    const double expected[3][3] = {{1, 2, 4}, {2, 13, 23}, {4, 23, 77}};
    // getValue takes the column first, then the row, then the matrix index; both matrices of the
    // array must equal the same matrix.
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(m.getValue(col, r, k), expected[r][col]) << k << " " << r << " " << col;

    std::string text = out.text();
    size_t tri = text.find("@@@@@@@@@@@@\n triangleMatrix:\n");
    size_t dec = text.find("@@@@@@@@@@@@\n decompMatrix:\n");
    EXPECT_NE(tri, std::string::npos) << text;
    EXPECT_NE(dec, std::string::npos) << text;
    EXPECT_LT(tri, dec);
    EXPECT_NE(text.find("77"), std::string::npos) << text;
}

// One case for each pair of type and layout: six cases.
INSTANTIATE_TEST_SUITE_P(Layouts, ZqmDecompMatrice,
    ::testing::Values(DecompCase{zqType32f, zqmLayoutStd, 0}, DecompCase{zqType32f, zqmLayoutL, 12},
        DecompCase{zqType32f, zqmLayoutP, 0}, DecompCase{zqType64f, zqmLayoutStd, 24},
        DecompCase{zqType64f, zqmLayoutL, 0}, DecompCase{zqType64f, zqmLayoutP, 16}));

class ZqmDecompFailure : public ZqmFixture { };

TEST_F(ZqmDecompFailure, NonSquareChangesNothingAndPrintsNothing)
{
    zqmMatrice m(zqType32f, zqmLayoutStd);
    // A width of 3 and a height of 4, so the matrix is not square.
    ASSERT_TRUE(m.createMatrice(3, 4, 1, 0, -1));
    const double before = m.getValue(1, 2, 0);
    OstrmCapture out(127);
    EXPECT_FALSE(zqmSetDecompMatrice(m));
    EXPECT_EQ(m.getValue(1, 2, 0), before);
    // Empty text means nothing was printed on the captured channels before the refusal.
    EXPECT_EQ(out.text(), "");
}

TEST_F(ZqmDecompFailure, LibraryErrorIsReportedAndFails)
{
    zqmMatrice m(zqType32f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(3, 3, 1, 0, -1));
    m.m_stride2 = 2;  // below the element size: the product refuses it
    // The result is reset first so that only this call can set BQ_RES_FUNCFAIL; the reset at the
    // end keeps that value from reaching later tests.
    bqTest::m_currentResult = BQ_RES_UNDEFINED;
    OstrmCapture out(msgError | msgPerformance);
    EXPECT_FALSE(zqmSetDecompMatrice(m));
    std::string text = out.text();
    EXPECT_NE(text.find("--TVK ERROR. status = -7 in tvkmMul_mata_32f"), std::string::npos) << text;
    // The failed product stops the routine before the decomposition is printed.
    EXPECT_EQ(text.find("decompMatrix"), std::string::npos) << text;
    EXPECT_EQ(bqTest::m_currentResult, BQ_RES_FUNCFAIL);
    bqTest::m_currentResult = BQ_RES_UNDEFINED;
}

}  // namespace
