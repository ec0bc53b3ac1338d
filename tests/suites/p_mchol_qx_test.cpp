// The Cholesky suite: its 26 registrations, a batch run of the four
// decomposition and inversion files, the symmetric positive definite input
// and a decomposition that fails in the untimed preparation.
#include "suiteCheck.h"

namespace {

const std::vector<std::string> kCholNames = {
    "tvkmCholeskyDecomp_m_32f",
    "tvkmCholeskyDecomp_m_32f_P",
    "tvkmCholeskyDecomp_m_64f",
    "tvkmCholeskyDecomp_m_64f_P",
    "tvkmCholeskyDecomp_ma_32f",
    "tvkmCholeskyDecomp_ma_32f_P",
    "tvkmCholeskyDecomp_ma_32f_L",
    "tvkmCholeskyDecomp_ma_64f",
    "tvkmCholeskyDecomp_ma_64f_P",
    "tvkmCholeskyDecomp_ma_64f_L",
    "tvkmCholeskyBackSubst_mv_32f",
    "tvkmCholeskyBackSubst_mv_32f_P",
    "tvkmCholeskyBackSubst_mv_64f",
    "tvkmCholeskyBackSubst_mv_64f_P",
    "tvkmCholeskyBackSubst_mva_32f",
    "tvkmCholeskyBackSubst_mva_32f_P",
    "tvkmCholeskyBackSubst_mva_32f_L",
    "tvkmCholeskyBackSubst_mva_64f",
    "tvkmCholeskyBackSubst_mva_64f_P",
    "tvkmCholeskyBackSubst_mva_64f_L",
    "tvkmCholeskyBackSubst_mava_32f",
    "tvkmCholeskyBackSubst_mava_32f_P",
    "tvkmCholeskyBackSubst_mava_32f_L",
    "tvkmCholeskyBackSubst_mava_64f",
    "tvkmCholeskyBackSubst_mava_64f_P",
    "tvkmCholeskyBackSubst_mava_64f_L",
};

TEST(CholeskySuite, RegistersTwentySixTestsInOrder)
{
    expectRegistered("p_mchol_qx", "TimmChol", kCholNames);
    for (bqTest* t : testsOfFile("p_mchol_qx")) {
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        const bool back = std::string(t->m_funcName.c_str()).find("BackSubst") != std::string::npos;
        EXPECT_EQ(m->useSrcCount(), back ? 2 : 1) << t->m_funcName.c_str();
        EXPECT_TRUE(m->useDst());
        EXPECT_FALSE(m->useBuffer());
    }
}

// With n = 3 every matrix a decomposition receives is T T^T of the
// triangle 1 .. 6, and the base shows both at "-L P" (the P layout
// prints element by element, so the forms shown here are S and L).
TEST(CholeskySuite, InputIsTheSymmetricPositiveDefiniteProduct)
{
    for (const char* fn : {"tvkmCholeskyDecomp_ma_32f_L", "tvkmCholeskyBackSubst_mva_64f",
             "tvkmCholeskyBackSubst_mava_64f_L"}) {
        SCOPED_TRACE(fn);
        const ProgramOutput r = runLumetra(std::string("-LP -dwidthHeight=3 -dcount=2 -f=") + fn);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::regex decomp("@{12}\n decompMatrix:\n +1 +2 +4\n +2 +13 +23\n +4 +23 +77\n(\n +1 +2 +4\n "
                                "+2 +13 +23\n +4 +23 +77\n)?@{12}");
        EXPECT_TRUE(std::regex_search(r.out, decomp)) << r.out;
        EXPECT_NE(r.out.find("@@@@@@@@@@@@\n triangleMatrix:\n"), std::string::npos);
        EXPECT_EQ(r.out.find("--TVK"), std::string::npos) << r.out;
    }
}

// Order 40 is beyond what the stand-in factors: the untimed decomposition
// of a back-substitution fails, its error line names the decomposition,
// nothing is timed, the test fails and so does the run.
TEST(CholeskySuite, FailedPreparationEndsTheTestWithItsErrorLine)
{
    const ProgramOutput r = runLumetra("-dwidthHeight=40 -f=tvkmCholeskyBackSubst_mava_64f_L");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--TVK ERROR. status = -6 in tvkmCholeskyDecomp_ma_64f_L: "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("| -FUNCFAIL   tvkmCholeskyBackSubst_mava_64f_L "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("perf="), std::string::npos) << r.out;
    EXPECT_EQ(occurrences(r.out, "--TVK ERROR."), 1) << r.out;  // no further combination
    EXPECT_EQ(tableRowCount(r.csv, "tvkmCholeskyBackSubst_mava_64f_L"), 0) << r.csv;
}

// Only two of the hundred tests are hot; their hot lines are count 250
// with the sizes 3 to 6 (both strides): eight rows each.
TEST(CholeskySuite, HotModeMeasuresOnlyTheTwoHotFunctions)
{
    const ProgramOutput r = runLumetra("-HO -m=p_mchol_qx -m=p_mlu_qx -m=p_mqr_qx -m=p_minvert_qx");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "| Function  : tvkm"), 2) << r.out;
    for (const char* fn : {"tvkmCholeskyBackSubst_mva_32f", "tvkmInvert_ma_32f"}) {
        SCOPED_TRACE(fn);
        EXPECT_NE(r.out.find(std::string("| -OK         ") + fn + " "), std::string::npos) << r.out;
        EXPECT_EQ(tableRowCount(r.csv, fn), 8) << r.csv;
        EXPECT_FALSE(std::regex_search(r.csv,
            std::regex(std::string("\n") + std::string(fn).substr(0, std::string(fn).size() - 4)
                + ",32f,-,(10|20)x")))
            << r.csv;
    }
}

}  // namespace
