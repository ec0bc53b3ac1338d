// The inversion suite's 22 registrations, and one batch run of the four
// decomposition and inversion files: every test OK, the parameters of each
// form, one table row per default combination.
#include <algorithm>

#include "data/zqmDecomp.h"
#include "suiteCheck.h"

namespace {

const std::vector<std::string> kInvertNames = {
    "tvkmInvert_m_32f",
    "tvkmInvert_m_32f_P",
    "tvkmInvert_ma_32f",
    "tvkmInvert_ma_32f_P",
    "tvkmInvert_ma_32f_L",
    "tvkmInvert_m_64f",
    "tvkmInvert_m_64f_P",
    "tvkmInvert_ma_64f",
    "tvkmInvert_ma_64f_P",
    "tvkmInvert_ma_64f_L",
    "tvkmDet_m_32f",
    "tvkmDet_m_32f_P",
    "tvkmDet_ma_32f",
    "tvkmDet_ma_32f_P",
    "tvkmDet_ma_32f_L",
    "tvkmDet_m_64f",
    "tvkmDet_m_64f_P",
    "tvkmDet_ma_64f",
    "tvkmDet_ma_64f_P",
    "tvkmDet_ma_64f_L",
    "tvkmInvert_m4_32f",
    "tvkmDet_m4_32f",
};

TEST(InvertSuite, RegistersTwentyTwoTestsInOrder)
{
    expectRegistered("p_minvert_qx", "zqmTest_Invert", kInvertNames);
    for (bqTest* t : testsOfFile("p_minvert_qx")) {
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        EXPECT_EQ(m->useSrcCount(), 1);
        EXPECT_TRUE(m->useBuffer());
    }
}

// Every test of the four files, named from the registrations themselves.
std::vector<std::string> decompositionSuiteNames()
{
    std::vector<std::string> names;
    for (const char* file : {"p_mchol_qx", "p_mlu_qx", "p_mqr_qx", "p_minvert_qx"})
        for (bqTest* t : testsOfFile(file))
            names.push_back(t->m_funcName.c_str());
    return names;
}

TEST(DecompositionSuitesRun, HundredTestsSucceedWithOneRowPerCombination)
{
    const ProgramOutput r = runLumetra("-m=p_mchol_qx -m=p_mlu_qx -m=p_mqr_qx -m=p_minvert_qx");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> names = decompositionSuiteNames();
    ASSERT_EQ(names.size(), 100u);
    EXPECT_NE(r.out.find("| .Number of tests : 100 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| .Successes       : 100 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--TVK"), std::string::npos);
    for (const std::string& fn : names) {
        SCOPED_TRACE(fn);
        EXPECT_NE(r.out.find("| -OK         " + fn + " "), std::string::npos);
        expectDefaultRows(r.csv, fn);
    }
}

// At "-L P" every test lists its parameters (one size and count, both
// strides, so that the long matrix texts of "-L P" stay short).
TEST(DecompositionSuitesRun, EachFormHasItsParameters)
{
    const ProgramOutput r
        = runLumetra("-LP -dwidthHeight=3 -dcount=2 -m=p_mchol_qx -m=p_mlu_qx -m=p_mqr_qx -m=p_minvert_qx");
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> names = decompositionSuiteNames();
    names.erase(std::remove_if(names.begin(), names.end(),
                    [](const std::string& fn) { return fn.find("_m4_") != std::string::npos; }),
        names.end());
    expectSquareParameters(r.out, names);
}

// Every back-substitution is prepared by the decomposition of its own form
// (object, type and layout): at order 40 the stand-in refuses that
// decomposition, and the test's one error line names it.
TEST(DecompositionSuitesRun, EveryBackSubstitutionIsPreparedByItsOwnDecomposition)
{
    const ProgramOutput r = runLumetra("-dwidthHeight=40 -m=p_mchol_qx -m=p_mlu_qx -m=p_mqr_qx -f+BackSubst");
    EXPECT_EQ(r.status, 1) << r.out;
    int backSubstitutions = 0;
    for (const std::string& fn : decompositionSuiteNames()) {
        if (fn.find("BackSubst") == std::string::npos)
            continue;
        SCOPED_TRACE(fn);
        ++backSubstitutions;
        const std::string block = testBlock(r.out, fn);
        const std::string decomp = zqmGetDecompName(fn.c_str()).c_str();
        EXPECT_EQ(occurrences(block, "--TVK ERROR. status = -6 in " + decomp + ": "), 1) << block;
        EXPECT_EQ(occurrences(block, "--TVK ERROR."), 1) << block;
        EXPECT_NE(block.find("| -FUNCFAIL   " + fn + " "), std::string::npos) << block;
    }
    EXPECT_EQ(backSubstitutions, 48);
}

// The m4 forms: one 4 x 4 combination, 16 elements per result, no count
// or stride; the test after them sees every size again.
TEST(DecompositionSuitesRun, FixedSizeFormsRunFourByFourOnly)
{
    const ProgramOutput r = runLumetra("-LP -m=p_minvert_qx");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* fn : {"tvkmInvert_m4_32f", "tvkmDet_m4_32f"}) {
        SCOPED_TRACE(fn);
        const std::string block = testBlock(r.out, fn);
        EXPECT_NE(block.find("\n widthHeight = 4\n"), std::string::npos) << block;
        EXPECT_EQ(block.find("count"), std::string::npos) << block;
        EXPECT_EQ(block.find("stride"), std::string::npos) << block;
        EXPECT_EQ(occurrences(block, "perf="), 1) << block;
        EXPECT_TRUE(std::regex_search(block, std::regex(R"(perf= *[0-9.eE+-]+/ +16= )"))) << block;
    }
    for (const char* fn : {"tvkmDet_m_32f", "tvkmInvert_m_32f"}) {
        const std::string after = testBlock(r.out, fn);
        EXPECT_NE(after.find("\n widthHeight = 3; 4; 5; 6; 10; 20\n"), std::string::npos) << after;
    }
}

}  // namespace
