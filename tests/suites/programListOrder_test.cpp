// The order of the program's whole test list: every registered test of the
// suite files and the built-in processor report, sorted as the session
// sorts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/bqCpuTest.h"
#include "session/bqReg.h"
#include "tests/data/zqmTestSupport.h"

namespace {

class ProgramListOrder : public ::testing::Test {
protected:
    // The session registers the processor report itself when it runs.
    ProgramListOrder() : m_cpuTest("__bqKelvoCpuTest", "__bqKelvoCpu", "Kelvo CPU information", __FILE__)
    {
        m_tests.push_back(&m_cpuTest);
        if (pTestList)
            for (bqTest* t : *pTestList)
                m_tests.push_back(t);
    }

    __bqKelvoCpuTest m_cpuTest;
    std::vector<bqTest*> m_tests;
};

TEST_F(ProgramListOrder, AnyTwoTestsCompareWithOppositeSignsBothWays)
{
    ASSERT_GT(m_tests.size(), 800u);
    EXPECT_EQ(listOrder::notOppositeBothWays(m_tests), std::vector<std::string>{});
}

TEST_F(ProgramListOrder, TheSortedListIsOrderedPairByPair)
{
    const std::vector<bqTest*> sorted = listOrder::sortedAsTheSession(m_tests);
    EXPECT_EQ(listOrder::outOfOrder(sorted), std::vector<std::string>{});

    // The fixed 4x4 product, a primitive test, sorts by its primitive base
    // name ("tvkmMul_mm4x4") among the base names of the matrix tests.
    const std::vector<std::string> names = listOrder::namesOf(sorted);
    const auto at = std::find(names.begin(), names.end(), "tvkmMul_mm4x4_32f");
    ASSERT_TRUE(at > names.begin() && at + 1 < names.end());
    EXPECT_EQ(at[-1], "tvkmMulTranspose_m4_32f");
    EXPECT_EQ(at[1], "tvkmNormalize_v2_32f");
}

}  // namespace
