// The LU suite: its 26 registrations in their own order (each form in
// 32f, then 64f) and a decomposition that fails in the untimed preparation.
#include "suiteCheck.h"

namespace {

// Each form comes in 32f then 64f: ten decompositions, then sixteen back-substitutions over the
// mv, mva and mava shapes.
const std::vector<std::string> kLUNames = {
    "tvkmLUDecomp_m_32f",
    "tvkmLUDecomp_m_64f",
    "tvkmLUDecomp_m_32f_P",
    "tvkmLUDecomp_m_64f_P",
    "tvkmLUDecomp_ma_32f",
    "tvkmLUDecomp_ma_64f",
    "tvkmLUDecomp_ma_32f_P",
    "tvkmLUDecomp_ma_64f_P",
    "tvkmLUDecomp_ma_32f_L",
    "tvkmLUDecomp_ma_64f_L",
    "tvkmLUBackSubst_mv_32f",
    "tvkmLUBackSubst_mv_64f",
    "tvkmLUBackSubst_mv_32f_P",
    "tvkmLUBackSubst_mv_64f_P",
    "tvkmLUBackSubst_mva_32f",
    "tvkmLUBackSubst_mva_64f",
    "tvkmLUBackSubst_mva_32f_P",
    "tvkmLUBackSubst_mva_64f_P",
    "tvkmLUBackSubst_mva_32f_L",
    "tvkmLUBackSubst_mva_64f_L",
    "tvkmLUBackSubst_mava_32f",
    "tvkmLUBackSubst_mava_64f",
    "tvkmLUBackSubst_mava_32f_P",
    "tvkmLUBackSubst_mava_64f_P",
    "tvkmLUBackSubst_mava_32f_L",
    "tvkmLUBackSubst_mava_64f_L",
};

TEST(LUSuite, RegistersTwentySixTestsInOrder)
{
    expectRegistered("p_mlu_qx", "TimmLU", kLUNames);
    for (bqTest* t : testsOfFile("p_mlu_qx")) {
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        // Back-substitutions take two sources and decompositions one, told apart by "BackSubst" in
        // the name.
        const bool back = std::string(t->m_funcName.c_str()).find("BackSubst") != std::string::npos;
        EXPECT_EQ(m->useSrcCount(), back ? 2 : 1) << t->m_funcName.c_str();
        EXPECT_FALSE(m->useBuffer());
    }
}

TEST(LUSuite, FailedPreparationEndsTheTestWithItsErrorLine)
{
    // At order 40 the preparing decomposition fails with status -6. The error names
    // tvkmLUDecomp_m_64f, not the _L form under test, and the absence of any perf line shows
    // nothing was timed.
    const ProgramOutput r = runLumetra("-dwidthHeight=40 -f=tvkmLUBackSubst_mva_64f_L");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--TVK ERROR. status = -6 in tvkmLUDecomp_m_64f: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| -FUNCFAIL   tvkmLUBackSubst_mva_64f_L "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("perf="), std::string::npos) << r.out;
    // The failure is reported exactly once.
    EXPECT_EQ(occurrences(r.out, "--TVK ERROR."), 1) << r.out;
}

}  // namespace
