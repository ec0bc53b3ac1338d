// The built program runs the processor-information test on its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"

TEST(CpuReportProgram, SelectedAloneItRunsAndSucceeds)
{
    const ProgramOutput r = runProgram({.args = "-B -f=__bqKelvoCpu", .ownFiles = false});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string stars(79, '*');
    EXPECT_EQ(occurrences(r.out, "    Kelvo(R) Processor Identification\n"), 1) << r.out;
    EXPECT_NE(r.out.find("\nVendor-ID      "), std::string::npos);
    // The report closes with its rule before the test's result line.
    size_t close = r.out.find(stars + "\n\n| -OK         __bqKelvoCpu ");
    EXPECT_NE(close, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| .Number of tests : 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| .Successes       : 1 "), std::string::npos) << r.out;
    // Performance-level lines stay out at the default output level.
    EXPECT_EQ(r.out.find("Largest Standard Function"), std::string::npos);
}
