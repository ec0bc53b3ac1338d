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
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/programRun.h"

namespace {

// Runs program (a file of the build directory) in a fresh scratch directory
// that also receives its output files, and collects what it wrote.
using ProgramRun = ProgramOutput;
ProgramRun runProgram(const std::string& program, const std::string& args)
{
    return runBuiltProgram(program, args);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The functions whose test title boxes the console shows, in run order,
// without the built-in information tests.
std::vector<std::string> titledFunctions(const std::string& out)
{
    static const std::regex title(R"(^\| Function  : (\S+) +.*\|$)");
    std::vector<std::string> names;
    std::smatch m;
    for (const std::string& line : lines(out))
        if (std::regex_match(line, m, title) && m[1].str().rfind("__bq", 0) != 0)
            names.push_back(m[1]);
    return names;
}

// The console text of one test: from its title line to its result line.
std::string testBlock(const std::string& out, const std::string& fn)
{
    const size_t start = out.find("| Function  : " + fn + " ");
    if (start == std::string::npos)
        return "";
    const std::regex result("\\| -[A-Z]+ +" + fn + " ");
    std::smatch m;
    const std::string rest = out.substr(start);
    if (!std::regex_search(rest, m, result))
        return rest;
    const size_t end = rest.find('\n', m.position(0));
    return rest.substr(0, end == std::string::npos ? rest.size() : end + 1);
}

// The result word of the test's result line ("OK", "FUNCFAIL", ...).
std::string resultWord(const std::string& out, const std::string& fn)
{
    const std::regex result("\\| -([A-Z]+) +" + fn + " +.*\\|");
    std::smatch m;
    return std::regex_search(out, m, result) ? m[1].str() : "";
}

// Rows of a table whose first cell begins with prefix.
std::vector<std::string> rowsStartingWith(const std::string& table, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : lines(table))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}

// The runs ask for the Manual method with 100 loops.  Where the session
// does not apply it, the auto method measures instead, and its accuracy
// warning says something about the machine's noise, not about the code
// under test: only then is it accepted beside success.
const char kManual[] = "-dMethod=Manual -dNumLoops=100 -LPERF";

bool manualApplied(const ProgramRun& r)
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

class DstSuiteRun : public ::testing::Test {
protected:
    // One quick-mode run of the suite's own source file, shared by the tests.
    static void SetUpTestSuite()
    {
        s_run = new ProgramRun(runProgram("lumetra", std::string(kManual) + " -s- -m=p_m3d_dst_qx"));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static ProgramRun* s_run;
};
ProgramRun* DstSuiteRun::s_run = nullptr;

TEST_F(DstSuiteRun, SucceedsAndWritesTheRunHeader)
{
    const ProgramRun& r = *s_run;
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : {R"(^\| CPU      : .+)", R"(^\| OS       : .+\|$)", R"(^\| Computer : .+\|$)",
             R"(^\| Library  : tvkm, .+\|$)", R"(^\| Test     : Timing +\|$)"})
        EXPECT_TRUE(std::regex_search(r.out, std::regex(line, std::regex::multiline))) << line;
    EXPECT_LT(r.out.find("| Test     : Timing"), r.out.find("| Function  : tvkmIdentity_m4_32f"));
    // Every suite file registers the version hook; the line comes once.
    EXPECT_EQ(countOf(r.out, "| Library  : tvkm, "), 1) << r.out;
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
    const std::vector<std::string> rows = rowsStartingWith(csv, "tvkm");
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
    const std::vector<std::string> rows = rowsStartingWith(sum, "tvkm");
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
        ProgramRun r = runProgram("lumetra", std::string(kManual) + " -f+_m4_32f " + c.filter);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::vector<std::string> titled = titledFunctions(r.out);
        if (c.selected) {
            EXPECT_EQ(titled.size(), kDstFunctions.size()) << r.out;
            EXPECT_EQ(rowsStartingWith(r.sum, "tvkm").size(), kDstFunctions.size()) << r.sum;
        } else {
            for (const std::string& fn : kDstFunctions)
                EXPECT_FALSE(contains(r.out, fn)) << fn;
            // Other suite files may be selected; none of this file's rows.
            EXPECT_FALSE(contains(r.sum, ",p_m3d_dst_qx,")) << r.sum;
        }
    }
}

// ---- warnings, errors and signals through the whole framework ----

class ErrorSuiteRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_run = new ProgramRun(runProgram("lumetra_errorsuite", std::string(kManual) + " -s-"));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static ProgramRun* s_run;
};
ProgramRun* ErrorSuiteRun::s_run = nullptr;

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
    const std::vector<std::string> sumRows = rowsStartingWith(s_run->sum, "tvkm");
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
        EXPECT_EQ(countOf(block, " clocks\n"), c.combinations) << block;
        EXPECT_EQ(
            int(rowsStartingWith(s_run->csv, std::string(c.fn).substr(0, std::string(c.fn).size() - 4) + ",")
                    .size()),
            c.combinations)
            << s_run->csv;
    }
}

TEST(ErrorSuiteLevels, WarningsCountAsSuccessWhenOnlyErrorsAreShown)
{
    ProgramRun r
        = runProgram("lumetra_errorsuite", "-dMethod=Manual -dNumLoops=100 -LERR -s- -f+tvkmWarning");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_PRED2(timedWell, resultWord(r.out, "tvkmWarning_m4_32f"), manualApplied(r)) << r.out;
    EXPECT_FALSE(contains(r.out, "--TVK WARNING.")) << r.out;
}

}  // namespace
