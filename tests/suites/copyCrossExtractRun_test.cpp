// Black-box runs of the copy, cross-product and extraction suites: one batch
// run of the three files (manual method, one loop) with its exit status,
// test and row counts and units; the hot mode; and a table of runs showing
// that the "length" a cross-product test narrows to 3 is the given one
// again for the vector test after it, also when the cross-product test
// ends by a caught signal (lumetra_crossfault, whose
// tvkmCrossProduct_vv_32f touches unmapped memory).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "matrixSuiteProbe.h"
#include "tests/suites/programRun.h"

namespace {

const char kOneLoop[] = "-dMethod=Manual -dNumLoops=1 -LPERF";
const char* const kFiles[] = {"p_mcopy_qx", "p_mcrossprod_qx", "p_mextract_qx"};

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The parameter combinations of a test from its name: 8 sizes or lengths
// (a cross product has the one length 3), 4 counts with an array operand,
// 2 element strides unless the source layout is P without an array.
int combinations(const std::string& fn)
{
    const size_t a = fn.find('_'), b = fn.find('_', a + 1), c = fn.find('_', b + 1);
    const std::string descr = fn.substr(a + 1, b - a - 1);
    const std::string suffix = c == std::string::npos ? "" : fn.substr(c + 1);
    const bool array = has(descr, "a");
    const bool srcP = !suffix.empty() && suffix[0] == 'P';
    const int sizes = has(fn, "CrossProduct") ? 1 : 8;
    return sizes * (array ? 4 : 1) * (srcP && !array ? 1 : 2);
}

// The table's function and type columns: "tvkmCopy_va,32f" for every
// layout form of tvkmCopy_va_32f.
std::string tableKey(const std::string& fn)
{
    const size_t b = fn.find('_', fn.find('_') + 1);
    return fn.substr(0, b) + "," + fn.substr(b + 1, 3);
}

class ThreeSuitesRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string args = kOneLoop;
        for (const char* f : kFiles)
            args += std::string(" -m=") + f;
        s_run = new ProgramRun(runProgram("lumetra", args));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static ProgramRun* s_run;
};
ProgramRun* ThreeSuitesRun::s_run = nullptr;

TEST_F(ThreeSuitesRun, AllHundredFortyTestsSucceedWithExitStatusZero)
{
    EXPECT_EQ(s_run->status, 0) << s_run->out.substr(0, 4000);
    EXPECT_EQ(titledFunctions(s_run->out).size(), 140u);
    EXPECT_TRUE(has(s_run->out, "| .Number of tests : 140 ")) << s_run->out.substr(s_run->out.size() - 2000);
    EXPECT_TRUE(has(s_run->out, "| .Successes       : 140 ")) << s_run->out.substr(s_run->out.size() - 2000);
    EXPECT_TRUE(has(s_run->csv, ",nLps=1,")) << "the manual method with one loop was not applied";
    const std::vector<std::string> sum = rowsStartingWith(s_run->sum, "tvkm");
    ASSERT_EQ(sum.size(), 140u);
    for (const std::string& row : sum)
        EXPECT_TRUE(has(row, ",OK,lumetra")) << row;
}

TEST_F(ThreeSuitesRun, EveryCombinationGivesOneTableRowPerElement)
{
    std::map<std::string, int> want;
    int total = 0;
    for (const char* file : kFiles)
        for (zqmTest* t : suiteTests(file)) {
            want[tableKey(t->m_funcName.c_str())] += combinations(t->m_funcName.c_str());
            total += combinations(t->m_funcName.c_str());
        }
    EXPECT_EQ(total, 6246);
    std::map<std::string, int> got;
    for (const std::string& row : rowsStartingWith(s_run->csv, "tvkm")) {
        const size_t second = row.find(',', row.find(',') + 1);
        ++got[row.substr(0, second)];
        EXPECT_TRUE(has(row, ",e,")) << row;
    }
    EXPECT_EQ(got, want);
}

// In the hot mode only the hot lines of the two hot functions of these
// files are measured: count 250 with both strides, for the dot product
// also lengths 3 to 6.
TEST(ThreeSuitesHotRun, OnlyTheHotCrossAndDotProductsAreMeasured)
{
    std::string args = std::string(kOneLoop) + " -HONLY";
    for (const char* f : kFiles)
        args += std::string(" -m=") + f;
    ProgramRun r = runProgram("lumetra", args);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 4000);
    std::map<std::string, int> measured;
    for (const std::string& row : rowsStartingWith(r.csv, "tvkm"))
        ++measured[row.substr(0, row.find(',', row.find(',') + 1))];
    EXPECT_EQ(measured, (std::map<std::string, int>{{"tvkmCrossProduct_vav,32f", 2}, {"tvkmDotProduct_vava,32f", 8}}))
        << r.csv;
}

// ---- the narrowed "length" on every way out of a cross-product test ----

struct LengthRun {
    const char* what;
    const char* args;
    const char* ini;
    const char* crossTest;     // the last cross-product test of the run
    const char* crossWord;     // its result
    int crossRows;             // its table rows (length 3 x two strides)
    const char* vectorTest;    // the vector test after it
    const char* vectorLengths; // the length list that test shows
    int vectorRows;
};

const char kDefaultLengths[] = "\n length = 3; 4; 5; 6; 10; 20; 80; 160\n";

const LengthRun kLengthRuns[] = {
    {"defaults, ended normally", "-f=tvkmCrossProduct_vv_64f -f=tvkmL2Norm_v_64f", "", "tvkmCrossProduct_vv_64f", "OK",
     2, "tvkmL2Norm_v_64f", kDefaultLengths, 16},
    {"defaults, ended by a signal", "-f=tvkmCrossProduct_vv_32f -f=tvkmL2Norm_v_32f", "", "tvkmCrossProduct_vv_32f",
     "EXCPTFAIL", 0, "tvkmL2Norm_v_32f", kDefaultLengths, 16},
    {"command line, ended normally", "-dlength=10 -f=tvkmCrossProduct_vv_64f -f=tvkmL2Norm_v_64f", "",
     "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmL2Norm_v_64f", "\n length = 10\n", 2},
    {"command line, ended by a signal", "-dlength=10 -f=tvkmCrossProduct_vv_32f -f=tvkmL2Norm_v_32f", "",
     "tvkmCrossProduct_vv_32f", "EXCPTFAIL", 0, "tvkmL2Norm_v_32f", "\n length = 10\n", 2},
    {"INI file, ended normally", "-f=tvkmCrossProduct_vv_64f -f=tvkmDotProduct_vv_64f", "[Lumetra]\nlength=10; 20\n",
     "tvkmCrossProduct_vv_64f", "OK", 2, "tvkmDotProduct_vv_64f", "\n length = 10; 20\n", 4},
    {"INI file, ended by a signal", "-f=tvkmCrossProduct_vv_32f -f=tvkmDotProduct_vv_32f", "[Lumetra]\nlength=10; 20\n",
     "tvkmCrossProduct_vv_32f", "EXCPTFAIL", 0, "tvkmDotProduct_vv_32f", "\n length = 10; 20\n", 4},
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
        ProgramRun r = runProgram("lumetra_crossfault", std::string(kOneLoop) + " " + c.args, c.ini);
        const bool signalled = has(c.args, "vv_32f");
        EXPECT_EQ(r.status, signalled ? 1 : 0) << r.out;
        if (signalled) {
            EXPECT_EQ(resultWord(r.out, "tvkmCrossProduct_vv_32f"), "EXCPTFAIL") << r.out;
        }
        const std::string cross = testBlock(r.out, c.crossTest);
        EXPECT_TRUE(has(cross, "\n length = 3\n")) << cross;
        EXPECT_EQ(resultWord(cross, c.crossTest), c.crossWord) << cross;
        EXPECT_EQ(int(rowsStartingWith(r.csv, tableKey(c.crossTest) + ",").size()), c.crossRows) << r.csv;
        const std::string next = testBlock(r.out, c.vectorTest);
        EXPECT_TRUE(has(next, c.vectorLengths)) << next;
        EXPECT_EQ(resultWord(next, c.vectorTest), "OK") << next;
        EXPECT_EQ(int(rowsStartingWith(r.csv, tableKey(c.vectorTest) + ",").size()), c.vectorRows) << r.csv;
        // The vector test runs after the cross-product test.
        EXPECT_LT(r.out.find("| Function  : " + std::string(c.crossTest)),
                  r.out.find("| Function  : " + std::string(c.vectorTest)));
    }
}

}  // namespace
