// The QR suite: its 26 registrations in their own order (each form in
// 32f, then 64f) and a decomposition that fails in the untimed preparation.
#include "suiteCheck.h"

namespace {

const std::vector<std::string> kQRNames = {
    "tvkmQRDecomp_m_32f",
    "tvkmQRDecomp_m_64f",
    "tvkmQRDecomp_m_32f_P",
    "tvkmQRDecomp_m_64f_P",
    "tvkmQRDecomp_ma_32f",
    "tvkmQRDecomp_ma_64f",
    "tvkmQRDecomp_ma_32f_P",
    "tvkmQRDecomp_ma_64f_P",
    "tvkmQRDecomp_ma_32f_L",
    "tvkmQRDecomp_ma_64f_L",
    "tvkmQRBackSubst_mv_32f",
    "tvkmQRBackSubst_mv_64f",
    "tvkmQRBackSubst_mv_32f_P",
    "tvkmQRBackSubst_mv_64f_P",
    "tvkmQRBackSubst_mva_32f",
    "tvkmQRBackSubst_mva_64f",
    "tvkmQRBackSubst_mva_32f_P",
    "tvkmQRBackSubst_mva_64f_P",
    "tvkmQRBackSubst_mva_32f_L",
    "tvkmQRBackSubst_mva_64f_L",
    "tvkmQRBackSubst_mava_32f",
    "tvkmQRBackSubst_mava_64f",
    "tvkmQRBackSubst_mava_32f_P",
    "tvkmQRBackSubst_mava_64f_P",
    "tvkmQRBackSubst_mava_32f_L",
    "tvkmQRBackSubst_mava_64f_L",
};

TEST(QRSuite, RegistersTwentySixTestsInOrder)
{
    expectRegistered("p_mqr_qx", "TimmQR", kQRNames);
    for (bqTest* t : testsOfFile("p_mqr_qx")) {
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        const bool back = std::string(t->m_funcName.c_str()).find("BackSubst") != std::string::npos;
        EXPECT_EQ(m->useSrcCount(), back ? 2 : 1) << t->m_funcName.c_str();
        EXPECT_TRUE(m->useBuffer());
    }
}

TEST(QRSuite, FailedPreparationEndsTheTestWithItsErrorLine)
{
    const ProgramOutput r = runLumetra("-dwidthHeight=40 -f=tvkmQRBackSubst_mva_64f_L");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--TVK ERROR. status = -6 in tvkmQRDecomp_m_64f: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| -FUNCFAIL   tvkmQRBackSubst_mva_64f_L "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("perf="), std::string::npos) << r.out;
    EXPECT_EQ(occurrences(r.out, "--TVK ERROR."), 1) << r.out;
}

}  // namespace
