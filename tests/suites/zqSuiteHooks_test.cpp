// The two per-file hooks of the suite frame, as the session meets them
// after start-up.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/zqSuiteHooks_test"
#include "suites/zqSuite.h"

#include <gtest/gtest.h>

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

}  // namespace
