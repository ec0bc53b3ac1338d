// The per-file name arrays and the two hooks of the suite frame, as the
// session meets them after start-up.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/zqSuiteHooks_test"
#include "suites/zqSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

ZQ_SUITE_HOOKS();

namespace {

void clearCorePointers()
{
    tvk_GetCpuType = nullptr;
    tvk_GetCpuFeatures = nullptr;
    tvk_GetEnabledCpuFeatures = nullptr;
    tvk_GetNumCoresOnDie = nullptr;
    tvk_GetMaxCacheSizeB = nullptr;
    tvk_GetStatusString = nullptr;
    tvk_Init = nullptr;
    tvk_InitCpu = nullptr;
    tvk_SetNumThreads = nullptr;
    tvk_GetNumThreads = nullptr;
}

void expectCorePointers()
{
    EXPECT_EQ(tvk_GetCpuType, &tvkGetCpuType);
    EXPECT_EQ(tvk_GetCpuFeatures, &tvkGetCpuFeatures);
    EXPECT_EQ(tvk_GetEnabledCpuFeatures, &tvkGetEnabledCpuFeatures);
    EXPECT_EQ(tvk_GetNumCoresOnDie, &tvkGetNumCoresOnDie);
    EXPECT_EQ(tvk_GetMaxCacheSizeB, &tvkGetMaxCacheSizeB);
    EXPECT_EQ(tvk_GetStatusString, &tvkGetStatusString);
    EXPECT_EQ(tvk_Init, &tvkInit);
    EXPECT_EQ(tvk_InitCpu, &tvkInitCpu);
    EXPECT_EQ(tvk_SetNumThreads, &tvkSetNumThreads);
    EXPECT_EQ(tvk_GetNumThreads, &tvkGetNumThreads);
}

// Every file registers its own copy; whichever came last is kept, and each
// one fills the ten pointers alike.
TEST(SuiteHooks, EnvironmentHooksFillAllTenCorePointers)
{
    clearCorePointers();
    zqSetTvkEnvironment();
    expectCorePointers();

    ASSERT_NE(tvkEnvironment, nullptr);
    clearCorePointers();
    tvkEnvironment();
    expectCorePointers();
}

TEST(SuiteHooks, TheVersionHookHandsOnTheLibrarysRecord)
{
    ASSERT_NE(tvkVersionList, nullptr);
    bool found = false;
    for (bqTvkVersionFunc getter : *tvkVersionList)
        if (getter == &zqGetTvkVersion_tvkm)
            found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(zqGetTvkVersion_tvkm(), tvkmGetLibVersion());
    EXPECT_NE(zqGetTvkVersion_tvkm(), nullptr);
}

template <size_t N> std::vector<std::string> texts(const bqString (&names)[N])
{
    std::vector<std::string> out;
    for (const bqString& name : names)
        out.push_back(name.c_str());
    return out;
}

// The four name arrays that every suite file holds, in their order.
TEST(SuiteHooks, EveryFileHoldsTheFourNameArrays)
{
    EXPECT_EQ(texts(RndStr), (std::vector<std::string>{"zero", "near"}));
    EXPECT_EQ(texts(HintStr), (std::vector<std::string>{"none", "fast", "accurate"}));
    EXPECT_EQ(texts(CmpStr), (std::vector<std::string>{"LT", "LE", "EQ", "GE", "GT"}));
    EXPECT_EQ(
        texts(FlagStr), (std::vector<std::string>{"divFwdByN", "divInvByN", "divBySqrtN", "nodivByAny"}));
}

}  // namespace
