// End-to-end runs of lumetra (the destination-only 3D suite) and of the
// error-path program, as a user runs them: batch mode, stdin from
// /dev/null, output files in a scratch directory.  Clock values are never
// compared; only their presence and form.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"

namespace {

// The runs ask for the Manual method with 100 loops.  Where the session
// does not apply it, the auto method measures instead, and its accuracy
// warning says something about the machine's noise, not about the code
// under test: only then is it accepted beside success.
const char kManual[] = "-dMethod=Manual -dNumLoops=100 -LPERF";

bool manualApplied(const ProgramOutput& r)
{
    return contains(r.csv, ",nLps=100,");
}

bool timedWell(const std::string& word, bool manual)
{
    return word == "OK" || (!manual && word == "ACCURWRN");
}

// ---- the destination-only 3D suite ----

const std::vector<std::string> kDstFunctions = {
    "tvkmIdentity_m4_32f",
    "tvkmScaling_m4_32f",
    "tvkmTranslation_m4_32f",
    "tvkmRotationX_m4_32f",
    "tvkmRotationY_m4_32f",
    "tvkmRotationZ_m4_32f",
    "tvkmRotationYawPitchRoll_m4_32f",
    "tvkmPerspectiveRH_m4_32f",
    "tvkmPerspectiveLH_m4_32f",
    "tvkmPerspectiveFovRH_m4_32f",
    "tvkmPerspectiveFovLH_m4_32f",
    "tvkmPerspectiveOffCenterRH_m4_32f",
    "tvkmPerspectiveOffCenterLH_m4_32f",
    "tvkmOrthoRH_m4_32f",
    "tvkmOrthoLH_m4_32f",
    "tvkmOrthoOffCenterRH_m4_32f",
    "tvkmOrthoOffCenterLH_m4_32f",
};

class DstSuiteRun : public SharedProgramRun<DstSuiteRun> {
public:
    // One quick-mode run of the suite's own source file, shared by the tests.
    static ProgramOutput sharedRun()
    {
        return runProgram({.args = std::string(kManual) + " -s- -m=p_m3d_dst_qx"});
    }
};

TEST_F(DstSuiteRun, SucceedsAndWritesTheRunHeader)
{
    const ProgramOutput& r = *s_run;
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : {R"(^\| CPU      : .+)", R"(^\| OS       : .+\|$)", R"(^\| Computer : .+\|$)",
             R"(^\| Library  : tvkm, .+\|$)", R"(^\| Test     : Timing +\|$)"})
        EXPECT_TRUE(std::regex_search(r.out, std::regex(line, std::regex::multiline))) << line;
    EXPECT_LT(r.out.find("| Test     : Timing"), r.out.find("| Function  : tvkmIdentity_m4_32f"));
    // Every suite file registers the version hook; the line comes once.
    EXPECT_EQ(occurrences(r.out, "| Library  : tvkm, "), 1) << r.out;
    EXPECT_TRUE(contains(r.csv, "\nLibrary,tvkm, ")) << r.csv;
    // The session applies the Manual method now, so the tolerance for the
    // auto method's accuracy warning must not open again unnoticed.
    EXPECT_TRUE(contains(r.out, "\n Method = Manual\n")) << r.out;
    EXPECT_TRUE(manualApplied(r)) << r.csv;
}

TEST_F(DstSuiteRun, QuickModeRunsTheFileInRegistrationOrder)
{
    EXPECT_EQ(titledFunctions(s_run->out), kDstFunctions);
}

TEST_F(DstSuiteRun, EveryTestTimesOneFourByFourCombinationPerElement)
{
    const std::regex perf(R"(perf= *[0-9.eE+-]+/ +16= *[0-9.eE+-]+ clocks)");
    for (const std::string& fn : kDstFunctions) {
        SCOPED_TRACE(fn);
        const std::string block = testBlock(s_run->out, fn);
        EXPECT_TRUE(contains(block, "| Test      : zqm3d_Dst ")) << block;
        EXPECT_TRUE(contains(block, "| Source    : p_m3d_dst_qx ")) << block;
        EXPECT_TRUE(contains(block, "\n widthHeight = 4\n")) << block;
        EXPECT_EQ(
            std::distance(std::sregex_iterator(block.begin(), block.end(), perf), std::sregex_iterator()), 1)
            << block;
        EXPECT_FALSE(contains(block, "--TVK")) << block;
        EXPECT_PRED2(timedWell, resultWord(block, fn), manualApplied(*s_run)) << block;
        // The text log holds the same lines as the console.
        EXPECT_TRUE(contains(s_run->txt, block)) << block;
    }
}

TEST_F(DstSuiteRun, PerformanceTableHasOneRowPerFunction)
{
    const std::string& csv = s_run->csv;
    EXPECT_TRUE(contains(csv,
        "\nfunction,Parm1,Parm2,Parm3,Parm4,Parm5,Parm6,Parm7,Parm8,Comment,Clocks,per,"
        "Time (usec),MFlops\n"))
        << csv;
    const std::vector<std::string> rows = linesStartingWith(csv, "tvkm");
    ASSERT_EQ(rows.size(), kDstFunctions.size()) << csv;
    const std::string comment = manualApplied(*s_run) ? "nLps=100" : "nLps=[0-9]+( acc=[0-9.]+%)?";
    for (size_t k = 0; k < rows.size(); ++k) {
        const std::string base = kDstFunctions[k].substr(0, kDstFunctions[k].size() - 4);  // without "_32f"
        const std::regex row(
            "^" + base + ",32f,-,4x4,-,-,-,-,-," + comment + R"(,[0-9.eE+-]+,e,[0-9.eE+-]+,-$)");
        EXPECT_TRUE(std::regex_match(rows[k], row)) << rows[k];
    }
}

TEST_F(DstSuiteRun, SummaryTableHasOneRowPerTest)
{
    const std::string& sum = s_run->sum;
    EXPECT_TRUE(contains(sum,
        "\nFunction,Class,Control87,Status87,ControlSSX,StatusSSX,Test,Time (sec.),SrcName,"
        "Result,ExeName\n"))
        << sum;
    const std::vector<std::string> rows = linesStartingWith(sum, "tvkm");
    ASSERT_EQ(rows.size(), kDstFunctions.size()) << sum;
    for (size_t k = 0; k < rows.size(); ++k) {
        const std::regex row(
            "^" + kDstFunctions[k] + R"(,Timing,-,-,-,-,zqm3d_Dst,[0-9]+,p_m3d_dst_qx,([A-Z]+),lumetra$)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(rows[k], m, row)) << rows[k];
        EXPECT_PRED2(timedWell, m[1].str(), manualApplied(*s_run)) << rows[k];
    }
    EXPECT_TRUE(std::regex_search(sum, std::regex(R"(^\.\.\.Fails *,0$)", std::regex::multiline))) << sum;
    if (manualApplied(*s_run)) {
        EXPECT_TRUE(std::regex_search(sum, std::regex(R"(^\.Failures *,0$)", std::regex::multiline))) << sum;
    }
}

TEST(DstSuiteFilter, SourceFilterSelectsByFileNameOnly)
{
    struct Case {
        const char* filter;
        bool selected;
    } cases[] = {
        {"-m-dst_qx", false},     // NOT: the file is left out
        {"-m=p_m3d_dst", false},  // EQUAL wants the whole file name
        {"-mm3d_dst", true},      // a part of the name, without any directory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The name key keeps the runs to the 3D functions: other suite files
        // are not what a deselected file runs instead.
        ProgramOutput r = runProgram({.args = std::string(kManual) + " -f+_m4_32f " + c.filter});
        EXPECT_EQ(r.status, 0) << r.out;
        const std::vector<std::string> titled = titledFunctions(r.out);
        if (c.selected) {
            EXPECT_EQ(titled.size(), kDstFunctions.size()) << r.out;
            EXPECT_EQ(linesStartingWith(r.sum, "tvkm").size(), kDstFunctions.size()) << r.sum;
        } else {
            for (const std::string& fn : kDstFunctions)
                EXPECT_FALSE(contains(r.out, fn)) << fn;
            // Other suite files may be selected; none of this file's rows.
            EXPECT_FALSE(contains(r.sum, ",p_m3d_dst_qx,")) << r.sum;
        }
    }
}

// ---- warnings, errors and signals through the whole framework ----

class ErrorSuiteRun : public SharedProgramRun<ErrorSuiteRun> {
public:
    static ProgramOutput sharedRun()
    {
        return runProgram({.program = "lumetra_errorsuite", .args = std::string(kManual) + " -s-"});
    }
};

TEST_F(ErrorSuiteRun, AnErrorResultMakesTheExitStatusOne)
{
    EXPECT_EQ(s_run->status, 1) << s_run->out;
}

TEST_F(ErrorSuiteRun, EveryTestRunsAndReportsItsOwnResult)
{
    struct Case {
        const char* fn;
        const char* word;
        const char* line;  // the message line of the failure, "" for none
    } cases[] = {
        {"tvkmWarning_m4_32f", "FUNCWRN", "\n--TVK WARNING. status = 2 in tvkmWarning_m4_32f: "},
        {"tvkmError_m4_32f", "FUNCFAIL", "\n--TVK ERROR. status = -8 in tvkmError_m4_32f: "},
        {"tvkmFpe_m4_32f", "EXCPTFAIL",
            "\n--TVK. Signal: FP error, such as overflow, division by zero, invalid operation."},
        {"tvkmAfterFpe_v_32f", "OK", ""},
        {"tvkmSegv_m4_32f", "EXCPTFAIL", "\n--TVK. Signal: Illegal storage access."},
        {"tvkmAfterSegv_m_32f", "OK", ""},
    };
    std::vector<std::string> order;
    const std::vector<std::string> sumRows = linesStartingWith(s_run->sum, "tvkm");
    ASSERT_EQ(sumRows.size(), std::size(cases)) << s_run->sum;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.fn);
        order.push_back(c.fn);
        const std::string block = testBlock(s_run->out, c.fn);
        const std::string word = resultWord(block, c.fn);
        if (std::string(c.word) == "OK")
            EXPECT_PRED2(timedWell, word, manualApplied(*s_run)) << block;
        else
            EXPECT_EQ(word, c.word) << block;
        if (*c.line)
            EXPECT_TRUE(contains(block, c.line)) << block;
        else
            EXPECT_FALSE(contains(block, "--TVK")) << block;
        EXPECT_TRUE(std::regex_match(sumRows[k],
            std::regex("^" + std::string(c.fn) + ",Timing,.*,p_error_qx," + word + ",lumetra_errorsuite$")))
            << sumRows[k];
    }
    EXPECT_EQ(titledFunctions(s_run->out), order);
    EXPECT_TRUE(std::regex_search(s_run->sum, std::regex(R"(^\.\.\.Fails *,3$)", std::regex::multiline)))
        << s_run->sum;
    EXPECT_TRUE(
        std::regex_search(s_run->sum, std::regex(R"(^\.\.\.\.\.-EXCPTFAIL *,2$)", std::regex::multiline)))
        << s_run->sum;
}

TEST_F(ErrorSuiteRun, TestsAfterASignalGetTheirFullParameterLists)
{
    // Both signals hit fixed-size tests, which narrow the shared size lists
    // to 4 while they run; the tests after them see the whole lists again.
    struct Case {
        const char* fn;
        const char* list;
        int combinations;  // sizes x the two element strides
    } cases[] = {
        {"tvkmAfterFpe_v_32f", "\n length = 3; 4; 5; 6; 10; 20; 80; 160\n", 16},
        {"tvkmAfterSegv_m_32f", "\n widthHeight = 3; 4; 5; 6; 10; 20\n", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        const std::string block = testBlock(s_run->out, c.fn);
        EXPECT_TRUE(contains(block, c.list)) << block;
        EXPECT_EQ(occurrences(block, " clocks\n"), c.combinations) << block;
        EXPECT_EQ(
            int(linesStartingWith(s_run->csv, std::string(c.fn).substr(0, std::string(c.fn).size() - 4) + ",")
                    .size()),
            c.combinations)
            << s_run->csv;
    }
}

TEST(ErrorSuiteLevels, WarningsCountAsSuccessWhenOnlyErrorsAreShown)
{
    ProgramOutput r = runProgram(
        {.program = "lumetra_errorsuite", .args = "-dMethod=Manual -dNumLoops=100 -LERR -s- -f+tvkmWarning"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_PRED2(timedWell, resultWord(r.out, "tvkmWarning_m4_32f"), manualApplied(r)) << r.out;
    EXPECT_FALSE(contains(r.out, "--TVK WARNING.")) << r.out;
}

}  // namespace
