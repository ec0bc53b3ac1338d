// In-cache mode (-C) in process over array tests of the matrix suites, on
// recorded processors of either vendor.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/bqCpuTicker.h"
#include "engine/bqTool.h"
#include "tests/common/corePointers.h"
#include "tests/common/streamCapture.h"
#include "tests/suites/suiteProbe.h"

namespace {

class InCacheRun : public ZqmFixture {
protected:
    void SetUp() override
    {
        ZqmFixture::SetUp();
        m_savedTool = g_tool;
        g_tool.setMethodLoop(1);
        m_savedFreq = bqCpuTicker::m_freqMHz;
        bqCpuTicker::m_freqMHz = 1000;  // spares the measurement of the clock
        bqTest::m_cache = true;         // what -C sets
        // One combination for each of the two cache values.
        gm_lengthParm.translate("3");
        gm_sizeParm.translate("3x3");
        gm_minStrideParm_32f.translate("4");
    }
    void TearDown() override
    {
        bqTest::m_cache = false;
        bqCpuTicker::m_freqMHz = m_savedFreq;
        g_tool = m_savedTool;
        ZqmFixture::TearDown();
    }

    bqTool m_savedTool;
    int m_savedFreq = 0;
};

// The first cell of each timed row: the cache iterator's comment and the
// method's.
std::vector<std::string> rowComments(const std::string& table)
{
    std::vector<std::string> comments;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);)
        comments.push_back(line.substr(0, line.find(',')));
    return comments;
}

}  // namespace

// Timed in and out of cache wherever the framework or the core library
// names a cache; where neither does, the in-cache data cannot be fitted.
TEST_F(InCacheRun, ArrayTestsRunInAndOutOfCacheOnEitherVendor)
{
    for (const char* function : {"tvkmAdd_vca_32f_L", "tvkmMul_mam_32f_L"}) {
        zqmTest* test = registeredTest(function);
        ASSERT_NE(test, nullptr) << function;
        for (const CacheAnswerCase& c : cacheAnswerCases()) {
            SCOPED_TRACE(testing::Message() << function << ", " << c.what);
            FakeCpu cpu(c.leaves, 0x7);
            CoreCacheAnswer core(c.core);
            bqResult result;
            std::string console, table;
            {
                OstrmCapture out(msgError);
                CstrmCapture rows;
                result = test->run();
                console = out.text();
                table = rows.text();
            }
            // A registered test runs once in a program; here it runs again.
            test->dropCacheIterator();
            const bool known = c.bytes > 0;
            EXPECT_EQ(result, known ? BQ_RES_OK : BQ_RES_DATAFAIL) << console;
            EXPECT_EQ(console.find("-- Fail to allocate inCache data\n") == std::string::npos, known)
                << console;
            const std::vector<std::string> timed = known
                ? std::vector<std::string>{"inCache nLps=1", "outofCache nLps=1"}
                : std::vector<std::string>();
            EXPECT_EQ(rowComments(table), timed) << table;
        }
    }
}
