// The set-up a new user meets: `make run` builds the program alone and runs
// it into an output directory of any name with the options added by
// RUN_ARGS; the prerequisite check names the apt-get line it needs.  The
// recipe of `make run` is taken from `make -n` and run against the program
// already built, so nothing is built again.
#include <gtest/gtest.h>

#include <string>

#include "sessionTestSupport.h"
#include "tests/common/runText.h"
#include "tests/common/shellRun.h"
#include "tests/common/tempDir.h"

namespace {

const std::string kRoot = LUMETRA_SOURCE_DIR;

}  // namespace

TEST(Setup, MakeRunBuildsTheProgramAloneAndKeepsItsOutputDirectory)
{
    const TempDir dir("lumetra_setup");
    ASSERT_FALSE(dir.path().empty());
    const std::string results = dir.file("my results");
    const ShellRun plan
        = runShell("make -s -n -C '" + kRoot + "' run 'BUILD=" LUMETRA_BINARY_DIR "' 'RUN_DIR=" + results
            + "' 'RUN_ARGS=-f=tvkmIdentity_m4_32f -dMethod=Manual -dNumLoops=1' 2>&1");
    ASSERT_EQ(plan.status, 0) << plan.out;
    EXPECT_TRUE(contains(plan.out, "cmake --build " LUMETRA_BINARY_DIR " --target lumetra ")) << plan.out;

    // The last step, the run itself, as make would run it.
    const size_t run = plan.out.find("dir=");
    ASSERT_NE(run, std::string::npos) << plan.out;
    const ShellRun r = runShell("cd '" + kRoot + "' && " + plan.out.substr(run) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "-l" + results + ": open output files in " + results + "/\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "-f=tvkmIdentity_m4_32f: test function equal to 'tvkmIdentity_m4_32f'\n"))
        << r.out;
    EXPECT_TRUE(contains(readWholeFile(results + "/lumetra_sum.csv"), "\ntvkmIdentity_m4_32f,Timing,"));
    EXPECT_TRUE(contains(readWholeFile(results + "/lumetra.csv"), "\ntvkmIdentity_m4,32f,"));
    EXPECT_TRUE(contains(readWholeFile(results + "/lumetra.txt"), "| -OK         tvkmIdentity_m4_32f"));
}

TEST(Setup, MissingToolsAreNamedInOneAptGetLine)
{
    // Without a usable PATH nothing is found and nothing can be installed.
    const ShellRun r
        = runShell("env -i PATH=/nonexistent /bin/bash '" + kRoot + "/.ci/prerequisites' test 2>&1");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "\n  sudo apt-get install cmake g++ make")) << r.out;
}
