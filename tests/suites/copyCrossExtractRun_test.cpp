// Black-box runs of the copy, cross-product and extraction suites: one batch
// run of the three files (manual method, one loop) with its exit status,
// test and row counts and units; the hot mode; and a table of runs showing
// that the "length" a cross-product test narrows to 3 is the given one
// again for the vector test after it, also when the cross-product test
// ends by a caught signal (lumetra_crossfault, whose
// tvkmCrossProduct_vv_32f touches unmapped memory).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/suites/suiteProbe.h"
#include "tests/common/programRun.h"
#include "tests/common/runText.h"

namespace {

// The test functions whose title boxes a run shows, without the built-in
// information test.
int titledTests(const std::string& out)
{
    return occurrences(out, "| Function  : tvkm");
}

// Rows of a table per function, by its base, type and layout cells.
std::map<std::string, int> rowsPerFunction(const std::string& table)
{
    std::map<std::string, int> rows;
    for (const std::vector<std::string>& cells : tableRows(table, "tvkm"))
        ++rows[rowFunction(cells)];
    return rows;
}

const char kOneLoop[] = "-dMethod=Manual -dNumLoops=1 -LPERF";
const char* const kFiles[] = {"p_mcopy_qx", "p_mcrossprod_qx", "p_mextract_qx"};

// The parameter combinations of a test from its name: 8 sizes or lengths
// (a cross product has the one length 3), 4 counts with an array operand,
// 2 element strides unless the source layout is P without an array.
int combinations(const std::string& fn)
{
    const size_t a = fn.find('_'), b = fn.find('_', a + 1), c = fn.find('_', b + 1);
    const std::string descr = fn.substr(a + 1, b - a - 1);
    const std::string suffix = c == std::string::npos ? "" : fn.substr(c + 1);
    const bool array = contains(descr, "a");
    const bool srcP = !suffix.empty() && suffix[0] == 'P';
    const int sizes = contains(fn, "CrossProduct") ? 1 : 8;
    return sizes * (array ? 4 : 1) * (srcP && !array ? 1 : 2);
}

class ThreeSuitesRun : public SharedProgramRun<ThreeSuitesRun> {
public:
    static ProgramOutput sharedRun()
    {
        std::string args = kOneLoop;
        for (const char* f : kFiles)
            args += std::string(" -m=") + f;
        return runProgram({.args = args});
    }
};

TEST_F(ThreeSuitesRun, AllHundredFortyTestsSucceedWithExitStatusZero)
{
    EXPECT_EQ(s_run->status, 0) << s_run->out.substr(0, 4000);
    EXPECT_EQ(titledTests(s_run->out), 140);
    EXPECT_TRUE(contains(s_run->out, "| .Number of tests : 140 "))
        << s_run->out.substr(s_run->out.size() - 2000);
    EXPECT_TRUE(contains(s_run->out, "| .Successes       : 140 "))
        << s_run->out.substr(s_run->out.size() - 2000);
    EXPECT_TRUE(contains(s_run->csv, ",nLps=1,")) << "the manual method with one loop was not applied";
    const std::vector<std::vector<std::string>> sum = tableRows(s_run->sum, "tvkm");
    ASSERT_EQ(sum.size(), 140u);
    for (const std::vector<std::string>& cells : sum) {
        ASSERT_GE(cells.size(), 2u);
        EXPECT_EQ(cells[cells.size() - 2], "OK") << cells[0];
    }
}

TEST_F(ThreeSuitesRun, EveryCombinationGivesOneTableRowPerElement)
{
    std::map<std::string, int> want;
    int total = 0;
    for (const char* file : kFiles)
        for (zqmTest* t : testsOfFile<zqmTest>(file)) {
            want[t->m_funcName.c_str()] = combinations(t->m_funcName.c_str());
            total += combinations(t->m_funcName.c_str());
        }
    EXPECT_EQ(total, 6246);
    EXPECT_EQ(rowsPerFunction(s_run->csv), want);
    for (const std::vector<std::string>& cells : tableRows(s_run->csv, "tvkm")) {
        ASSERT_GE(cells.size(), 3u);
        EXPECT_EQ(cells[cells.size() - 3], "e") << rowFunction(cells);
    }
}

// In the hot mode only the hot lines of the two hot functions of these
// files are measured: count 250 with both strides, for the dot product
// also lengths 3 to 6.
TEST(ThreeSuitesHotRun, OnlyTheHotCrossAndDotProductsAreMeasured)
{
    std::string args = std::string(kOneLoop) + " -HONLY";
    for (const char* f : kFiles)
        args += std::string(" -m=") + f;
    ProgramOutput r = runProgram({.args = args});
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 4000);
    EXPECT_EQ(rowsPerFunction(r.csv),
        (std::map<std::string, int>{{"tvkmCrossProduct_vav_32f", 2}, {"tvkmDotProduct_vava_32f", 8}}))
        << r.csv;
}

// ---- the narrowed "length" on every way out of a cross-product test ----

struct LengthRun {
    const char* what;
    const char* args;
    const char* ini;
    const char* crossTest;      // the last cross-product test of the run
    const char* crossWord;      // its result
    int crossRows;              // its table rows (length 3 x two strides)
    const char* vectorTest;     // the vector test after it
    const char* vectorLengths;  // the length list that test shows
    int vectorRows;
};

const char kDefaultLengths[] = "\n length = 3; 4; 5; 6; 10; 20; 80; 160\n";

const LengthRun kLengthRuns[] = {
    {"defaults, ended normally", "-f=tvkmCrossProduct_vv_64f -f=tvkmL2Norm_v_64f", "",
        "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmL2Norm_v_64f", kDefaultLengths, 16},
    {"defaults, ended by a signal", "-f=tvkmCrossProduct_vv_32f -f=tvkmL2Norm_v_32f", "",
        "tvkmCrossProduct_vv_32f", "EXCPTFAIL", 0, "tvkmL2Norm_v_32f", kDefaultLengths, 16},
    {"command line, ended normally", "-dlength=10 -f=tvkmCrossProduct_vv_64f -f=tvkmL2Norm_v_64f", "",
        "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmL2Norm_v_64f", "\n length = 10\n", 2},
    {"command line, ended by a signal", "-dlength=10 -f=tvkmCrossProduct_vv_32f -f=tvkmL2Norm_v_32f", "",
        "tvkmCrossProduct_vv_32f", "EXCPTFAIL", 0, "tvkmL2Norm_v_32f", "\n length = 10\n", 2},
    {"INI file, ended normally", "-f=tvkmCrossProduct_vv_64f -f=tvkmDotProduct_vv_64f",
        "[Lumetra]\nlength=10; 20\n", "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmDotProduct_vv_64f",
        "\n length = 10; 20\n", 4},
    {"INI file, ended by a signal", "-f=tvkmCrossProduct_vv_32f -f=tvkmDotProduct_vv_32f",
        "[Lumetra]\nlength=10; 20\n", "tvkmCrossProduct_vv_32f", "EXCPTFAIL", 0, "tvkmDotProduct_vv_32f",
        "\n length = 10; 20\n", 4},
    {"INI section of the cross-product function", "-f=tvkmCrossProduct_vv_64f -f=tvkmL2Norm_v_64f",
        "[tvkmCrossProduct_vv_64f]\nlength=10\n", "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmL2Norm_v_64f",
        kDefaultLengths, 16},
    {"a signal, then a cross-product test that ends normally",
        "-dlength=10 -f=tvkmCrossProduct_vv_32f -f=tvkmCrossProduct_vv_64f -f=tvkmL2Norm_v_64f", "",
        "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmL2Norm_v_64f", "\n length = 10\n", 2},
};

TEST(CrossSuiteLengthRuns, TheVectorTestAfterACrossProductTestGetsTheGivenLengthsBack)
{
    for (const LengthRun& c : kLengthRuns) {
        SCOPED_TRACE(c.what);
        ProgramOutput r = runProgram(
            {.program = "lumetra_crossfault", .args = std::string(kOneLoop) + " " + c.args, .ini = c.ini});
        const bool signalled = contains(c.args, "vv_32f");
        EXPECT_EQ(r.status, signalled ? 1 : 0) << r.out;
        if (signalled) {
            EXPECT_EQ(resultWord(r.out, "tvkmCrossProduct_vv_32f"), "EXCPTFAIL") << r.out;
        }
        const std::string cross = testBlock(r.out, c.crossTest);
        EXPECT_TRUE(contains(cross, "\n length = 3\n")) << cross;
        EXPECT_EQ(resultWord(cross, c.crossTest), c.crossWord) << cross;
        EXPECT_EQ(rowsPerFunction(r.csv)[c.crossTest], c.crossRows) << r.csv;
        const std::string next = testBlock(r.out, c.vectorTest);
        EXPECT_TRUE(contains(next, c.vectorLengths)) << next;
        EXPECT_EQ(resultWord(next, c.vectorTest), "OK") << next;
        EXPECT_EQ(rowsPerFunction(r.csv)[c.vectorTest], c.vectorRows) << r.csv;
        // The vector test runs after the cross-product test.
        EXPECT_LT(r.out.find("| Function  : " + std::string(c.crossTest)),
            r.out.find("| Function  : " + std::string(c.vectorTest)));
    }
}

}  // namespace
