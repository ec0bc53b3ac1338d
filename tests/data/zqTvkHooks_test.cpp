// The library hooks that the matrix-test base's own sources register, as the
// session meets them after start-up.
#include <gtest/gtest.h>

#include "session/bqReg.h"
#include "tests/common/corePointers.h"
#include "tvkm.h"

namespace {

TEST(BaseHooks, RegisteredEnvironmentFillsTheCorePointersWithTheCoreLibrary)
{
    CorePointersKeeper keep;
    ASSERT_NE(tvkEnvironment, nullptr);
    clearCorePointers();
    tvkEnvironment();
    expectCoreLibraryAnswers();
}

TEST(BaseHooks, RegisteredVersionsIncludeTheMatrixLibrarys)
{
    ASSERT_NE(tvkVersionList, nullptr);
    bool found = false;
    for (bqTvkVersionFunc getter : *tvkVersionList)
        found = found || getter() == tvkmGetLibVersion();
    EXPECT_TRUE(found);
}

}  // namespace
