/*
 * Checks the registration globals that static initialisers and the bqReg calls fill: the test
 * list, the hot list and the version getters, parameters and command-line pieces, the environment
 * function, and the stub entry points. Tests that append first save the global pointer and set it
 * to null, so the register call builds a fresh list. They then delete that list and restore the
 * saved pointer, so later tests still see the entries registered at start-up.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session/bqReg.h"
#include "support/bqCpu.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "engine/bqDefault.h"
#include "tests/common/corePointers.h"

TEST(Registration, StaticInitialisersOfSeveralUnitsAllArrive)
{
    // Names go into sets, so the checks hold whatever order the units were initialised in.
    ASSERT_NE(pTestList, nullptr);
    std::set<std::string> names;
    for (bqTest* test : *pTestList)
        names.insert(test->m_funcName.c_str());
    EXPECT_TRUE(names.count("zzRegUnitA"));
    EXPECT_TRUE(names.count("zzRegUnitB"));

    ASSERT_NE(g_pHotList, nullptr);
    std::set<std::string> hot;
    for (const bqString& name : *g_pHotList)
        hot.insert(name.c_str());
    EXPECT_TRUE(hot.count("zzHotA"));
    EXPECT_TRUE(hot.count("zzHotB"));

    ASSERT_NE(tvkVersionList, nullptr);
    std::set<std::string> libs;
    for (bqTvkVersionFunc getter : *tvkVersionList)
        libs.insert(getter()->Name);
    EXPECT_TRUE(libs.count("libA"));
    EXPECT_TRUE(libs.count("libB"));
}

TEST(Registration, AppendsKeepOrderAndReturnTrue)
{
    // With the pointer null, the first bqRegParm creates the list, which the ASSERT_NE below
    // confirms.
    bqList<bqParameter*>* savedParms = g_pParmList;
    g_pParmList = nullptr;
    bqDefault<int> first(1, "first");
    bqDefault<int> second(2, "second");
    EXPECT_TRUE(bqRegParm(first));
    EXPECT_TRUE(bqRegParm(second));
    ASSERT_NE(g_pParmList, nullptr);
    ASSERT_EQ(g_pParmList->count(), 2);
    EXPECT_EQ(g_pParmList->front(), &first);
    EXPECT_EQ(g_pParmList->head()->next->value, &second);
    delete g_pParmList;
    g_pParmList = savedParms;

    bqString* savedLine = pCmdLine;
    pCmdLine = nullptr;
    // Each piece is appended after a leading space, so the two calls give " -B -fAdd -o".
    EXPECT_TRUE(bqRegCmdLine("-B"));
    EXPECT_TRUE(bqRegCmdLine("-fAdd -o"));
    ASSERT_NE(pCmdLine, nullptr);
    EXPECT_STREQ(pCmdLine->c_str(), " -B -fAdd -o");
    delete pCmdLine;
    pCmdLine = savedLine;
}

namespace {
int s_calls[2];
void envOne()
{
    ++s_calls[0];
}
void envTwo()
{
    ++s_calls[1];
}
}  // namespace

TEST(Registration, LastEnvironmentWinsAndFallbacksFillTheRest)
{
    bqTvkEnvironmentFunc saved = tvkEnvironment;
    s_calls[0] = s_calls[1] = 0;
    // A second registration replaces the first, so setTvkEnvironment calls only envTwo, once.
    EXPECT_TRUE(bqRegTvkEnvironment(envOne));
    EXPECT_TRUE(bqRegTvkEnvironment(envTwo));
    EXPECT_TRUE(setTvkEnvironment());
    EXPECT_EQ(s_calls[0], 0);
    EXPECT_EQ(s_calls[1], 1);
    tvkEnvironment = saved;

    EXPECT_EQ(emptyCorePointers(), std::vector<std::string>{});
}

TEST(Registration, StubsReportNoCoreLibrary)
{
    // Every stub returns -2 and leaves output arguments alone, as n staying 77 shows; the status
    // text maps -5 to "Error", 3 to "Warning" and 0 to "OK".
    EXPECT_EQ(s_tvkInit(), -2);
    EXPECT_EQ(s_tvkInitCpu(tvkCpuAVX), -2);
    EXPECT_EQ(s_tvkSetNumThreads(4), -2);
    EXPECT_EQ(s_tvkGetCpuFeatures(nullptr, nullptr), -2);
    EXPECT_EQ(s_tvkGetEnabledCpuFeatures(), 0u);
    int n = 77;
    EXPECT_EQ(s_tvkGetNumThreads(&n), -2);
    EXPECT_EQ(n, 77);
    EXPECT_STREQ(s_tvkGetStatusString(-5), "Error");
    EXPECT_STREQ(s_tvkGetStatusString(3), "Warning");
    EXPECT_STREQ(s_tvkGetStatusString(0), "OK");
}
