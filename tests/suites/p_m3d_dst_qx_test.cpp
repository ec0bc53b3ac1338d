// The registrations of the destination-only 3D suite: each test carries its
// class, source file and info text, and its call wrapper hands the library
// function the destination pointer and the suite's own constants.  The
// wrappers are reached through the registered tests, as the engine reaches
// them; each result is compared with a direct call using the literals.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tvkm.h"

namespace {

struct DstRow {
    const char* name;
    std::function<TvkStatus(Tvk32f*)> direct;
};

const std::vector<DstRow>& dstRows()
{
    static const std::vector<DstRow> rows = {
        {"tvkmIdentity_m4_32f", [](Tvk32f* d) { return tvkmIdentity_m4_32f(d); }},
        {"tvkmScaling_m4_32f", [](Tvk32f* d) { return tvkmScaling_m4_32f(d, 0.1f, 0.2f, 0.3f); }},
        {"tvkmTranslation_m4_32f", [](Tvk32f* d) { return tvkmTranslation_m4_32f(d, 0.1f, 0.2f, 0.3f); }},
        {"tvkmRotationX_m4_32f", [](Tvk32f* d) { return tvkmRotationX_m4_32f(d, 0.3f); }},
        {"tvkmRotationY_m4_32f", [](Tvk32f* d) { return tvkmRotationY_m4_32f(d, 0.3f); }},
        {"tvkmRotationZ_m4_32f", [](Tvk32f* d) { return tvkmRotationZ_m4_32f(d, 0.3f); }},
        {"tvkmRotationYawPitchRoll_m4_32f",
         [](Tvk32f* d) { return tvkmRotationYawPitchRoll_m4_32f(d, 0.1f, 0.2f, 0.3f); }},
        {"tvkmPerspectiveRH_m4_32f", [](Tvk32f* d) { return tvkmPerspectiveRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"tvkmPerspectiveLH_m4_32f", [](Tvk32f* d) { return tvkmPerspectiveLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"tvkmPerspectiveFovRH_m4_32f",
         [](Tvk32f* d) { return tvkmPerspectiveFovRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"tvkmPerspectiveFovLH_m4_32f",
         [](Tvk32f* d) { return tvkmPerspectiveFovLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"tvkmPerspectiveOffCenterRH_m4_32f",
         [](Tvk32f* d) { return tvkmPerspectiveOffCenterRH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
        {"tvkmPerspectiveOffCenterLH_m4_32f",
         [](Tvk32f* d) { return tvkmPerspectiveOffCenterLH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
        {"tvkmOrthoRH_m4_32f", [](Tvk32f* d) { return tvkmOrthoRH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"tvkmOrthoLH_m4_32f", [](Tvk32f* d) { return tvkmOrthoLH_m4_32f(d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"tvkmOrthoOffCenterRH_m4_32f",
         [](Tvk32f* d) { return tvkmOrthoOffCenterRH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
        {"tvkmOrthoOffCenterLH_m4_32f",
         [](Tvk32f* d) { return tvkmOrthoOffCenterLH_m4_32f(d, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f); }},
    };
    return rows;
}

// The registered tests of the suite file, in list (registration) order.
std::vector<bqTest*> dstTests()
{
    std::vector<bqTest*> out;
    if (pTestList)
        for (bqTest* t : *pTestList)
            if (std::string(t->m_fileName.c_str()) == "p_m3d_dst_qx")
                out.push_back(t);
    return out;
}

TEST(DstSuiteRegistration, SeventeenTestsInOrderWithTheirClassAndInfo)
{
    const std::vector<bqTest*> tests = dstTests();
    ASSERT_EQ(tests.size(), dstRows().size());
    for (size_t k = 0; k < tests.size(); ++k) {
        bqTest* t = tests[k];
        SCOPED_TRACE(dstRows()[k].name);
        EXPECT_STREQ(t->m_funcName.c_str(), dstRows()[k].name);
        EXPECT_STREQ(t->m_testInfo.m_testClass.c_str(), "zqm3d_Dst");
        EXPECT_STREQ(t->m_testInfo.m_testDescr.c_str(), "");
        EXPECT_STREQ(t->m_testInfo.m_regMacro.c_str(), "ZQ_REG");
        EXPECT_NE(t->m_funcCall, nullptr);
        EXPECT_NE(t->m_funcLoop, nullptr);
        EXPECT_NE(t->m_funcStat, nullptr);
        EXPECT_EQ(t->m_funcInit, nullptr);
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->useSrcCount(), 0);
        EXPECT_TRUE(m->useDst());
    }
}

TEST(DstSuiteRegistration, EachCallWrapperPassesTheDestinationAndItsConstants)
{
    const std::vector<bqTest*> tests = dstTests();
    ASSERT_EQ(tests.size(), dstRows().size());
    for (size_t k = 0; k < tests.size(); ++k) {
        SCOPED_TRACE(dstRows()[k].name);
        ASSERT_TRUE(gm_pDst.createMatrice(4, 4, 1, 0, -1));
        std::memset(gm_pDst.m_pData32f, 0x7f, 16 * sizeof(Tvk32f));
        EXPECT_EQ(tests[k]->m_funcCall(), 0);
        unsigned char want[16 * sizeof(Tvk32f) + 1];
        ASSERT_EQ(dstRows()[k].direct(reinterpret_cast<Tvk32f*>(want + 1)), 0);
        EXPECT_EQ(std::memcmp(gm_pDst.m_pData32f, want + 1, 16 * sizeof(Tvk32f)), 0);
        gm_pDst.deleteMatrice();
    }
}

}  // namespace
