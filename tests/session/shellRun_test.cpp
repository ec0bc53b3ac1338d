// The shared runners of the end-to-end tests: a sanitizer report in a
// program's output, or the sanitizers' own exit status, fails the test even
// when the program's status is one the test expects (a leak used to end the
// error suite with status 1, "a test failed", and its tests passed).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/common/childRun.h"
#include "tests/common/shellRun.h"

TEST(ShellRun, SanitizerReportFailsTheTest)
{
    const char* const reports[] = {
        "echo '==12==ERROR: LeakSanitizer: detected memory leaks'; exit 1",
        "echo '==12==ERROR: AddressSanitizer: heap-use-after-free'; exit 1",
        "echo 'x.cpp:3:5: runtime error: signed integer overflow'; exit 0",
        "echo 'SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior x.cpp:3:5'",
        "exit 86",
    };
    for (const char* cmd : reports)
        EXPECT_NONFATAL_FAILURE(runShell(cmd), "sanitizer report");
}

TEST(ShellRun, CleanRunsPassWithTheirStatusAndTheSanitizersGetTheirExitCode)
{
    const ShellRun failed = runShell("echo 'Failures : 1'; exit 1");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "Failures : 1\n");

    const ShellRun env = runShell("echo \"$ASAN_OPTIONS|$LSAN_OPTIONS|$UBSAN_OPTIONS\"");
    EXPECT_EQ(env.status, 0);
    const std::string code = "exitcode=" + std::to_string(kSanitizerExitCode);
    size_t seen = 0;
    for (size_t at = env.out.find(code); at != std::string::npos; at = env.out.find(code, at + 1))
        ++seen;
    EXPECT_EQ(seen, 3u) << env.out;
}

TEST(ChildRun, SanitizerReportFailsTheTest)
{
    const char* const reports[] = {
        "echo '==12==ERROR: LeakSanitizer: detected memory leaks'; exit 1",
        "echo 'x.cpp:3:5: runtime error: signed integer overflow'; exit 0",
        "exit 86",
    };
    for (const char* cmd : reports) {
        ChildRun run("/", {"/bin/sh", "-c", cmd});
        EXPECT_NONFATAL_FAILURE(run.finish(), "sanitizer report");
    }
    ChildRun clean("/", {"/bin/sh", "-c", "echo \"$ASAN_OPTIONS\"; exit 1"});
    EXPECT_EQ(clean.finish(), 1);
    EXPECT_NE(clean.text().find("exitcode=" + std::to_string(kSanitizerExitCode)), std::string::npos)
        << clean.text();
}
