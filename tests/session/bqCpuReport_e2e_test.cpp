// The built program runs the processor-information test on its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/common/shellRun.h"
#include "tests/common/tempDir.h"

namespace {

struct ProgramOutput {
    std::string out;
    int status = -1;
};

ProgramOutput runLumetra(const std::string& args)
{
    // A scratch directory of its own: the program may leave files behind.
    const TempDir dir;
    ProgramOutput result;
    if (dir.path().empty())
        return result;
    std::string cmd
        = "cd '" + dir.path() + "' && '" LUMETRA_BINARY_DIR "/lumetra' " + args + " </dev/null 2>&1";
    const ShellRun shell = runShell(cmd);
    result.out = shell.out;
    result.status = shell.status;
    return result;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST(CpuReportProgram, SelectedAloneItRunsAndSucceeds)
{
    ProgramOutput r = runLumetra("-B -f=__bqKelvoCpu");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string stars(79, '*');
    EXPECT_EQ(count(r.out, "    Kelvo(R) Processor Identification\n"), 1u) << r.out;
    EXPECT_NE(r.out.find("\nVendor-ID      "), std::string::npos);
    // The report closes with its rule before the test's result line.
    size_t close = r.out.find(stars + "\n\n| -OK         __bqKelvoCpu ");
    EXPECT_NE(close, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| .Number of tests : 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| .Successes       : 1 "), std::string::npos) << r.out;
    // Performance-level lines stay out at the default output level.
    EXPECT_EQ(r.out.find("Largest Standard Function"), std::string::npos);
}
