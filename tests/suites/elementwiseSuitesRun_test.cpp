// Batch runs of lumetra on the two element-wise suite files, as a user runs
// them: the manual method with one loop, stdin from /dev/null, output files
// in a scratch directory.  Clock values are never looked at; only the
// tests, their parameter combinations and the table columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"
#include "tests/suites/elementwiseSuites.h"
#include "tests/suites/suiteCheck.h"

namespace {

// What a function's name makes of its parameters.
struct Form {
    std::string base, type, layout;  // table cells: "tvkmAdd_vava", "32f", "-", "P" or "L"
    bool array, vector;
};

Form formOf(const std::string& fn)
{
    static const std::regex name(R"(^(tvkm[A-Za-z]+)_([a-z]+)_(32f|64f)(_P|_L)?$)");
    std::smatch m;
    Form f{};
    if (!std::regex_match(fn, m, name))
        return f;
    const std::string shape = m[2];
    f.base = m[1].str() + "_" + shape;
    f.type = m[3];
    f.layout = m[4].matched ? m[4].str().substr(1) : "-";
    f.array = shapeHasArray(shape);
    f.vector = shape.find_first_of("mt") == std::string::npos;
    return f;
}

class ElementwiseSuitesRun : public SharedProgramRun<ElementwiseSuitesRun> {
public:
    // One quick-mode run of both files, shared by the tests.
    static ProgramOutput sharedRun() { return runLumetra("-LPERF -s- -m=p_madd_qx -m=p_msub_qx"); }
};

TEST_F(ElementwiseSuitesRun, AllTestsSucceed)
{
    EXPECT_EQ(s_run->status, 0) << s_run->out.substr(0, 4000);
    EXPECT_NE(s_run->out.find("| .Number of tests : 246 "), std::string::npos);
    EXPECT_NE(s_run->out.find("| .Successes       : 246 "), std::string::npos);
    EXPECT_EQ(s_run->out.find("--TVK"), std::string::npos);
    const std::vector<std::string> rows = linesStartingWith(s_run->sum, "tvkm");
    EXPECT_EQ(rows.size(), 246u);
    static const std::regex row(
        R"(^tvkm(Add|Sub)_\w+,Timing,-,-,-,-,Timm(Add|Sub),[0-9]+,p_m(add|sub)_qx,OK,lumetra$)");
    for (const std::string& r : rows)
        EXPECT_TRUE(std::regex_match(r, row)) << r;
}

TEST_F(ElementwiseSuitesRun, QuickModeRunsEachFileInRegistrationOrder)
{
    EXPECT_EQ(titledFunctions(s_run->out, "tvkmAdd_"), expectedFunctions(addSuite()));
    EXPECT_EQ(titledFunctions(s_run->out, "tvkmSub_"), expectedFunctions(subSuite()));
}

TEST_F(ElementwiseSuitesRun, CombinationsAndParameterColumnsFollowTheName)
{
    // Table rows by function (the base and descriptor, type and layout cells).
    std::map<std::string, std::vector<std::vector<std::string>>> rowsOf;
    const std::vector<std::string> rows = linesStartingWith(s_run->csv, "tvkm");
    EXPECT_EQ(rows.size(), 13248u);
    for (const std::string& line : rows) {
        const std::vector<std::string> cells = cellsOf(line);
        ASSERT_GE(cells.size(), 14u) << line;
        rowsOf[rowFunction(cells)].push_back(cells);
    }
    static const std::regex sizeCell(R"(^(3x3|4x4|5x5|6x6|10x10|10x20|20x10|20x20)$)");
    static const std::regex lengthCell(R"(^(3|4|5|6|10|20|80|160)$)");
    static const std::regex countCell(R"(^(2|10|50|250)$)");
    for (const ElementwiseSuite* s : {&addSuite(), &subSuite()})
        for (const std::string& fn : expectedFunctions(*s)) {
            SCOPED_TRACE(fn);
            const Form f = formOf(fn);
            const bool stride = !(f.layout == "P" && !f.array);
            const std::vector<std::vector<std::string>>& mine = rowsOf[fn];
            EXPECT_EQ(int(mine.size()), f.array ? 64 : stride ? 16 : 8);
            const std::regex strideCell(f.type == "32f" ? "^(4|8)$" : "^(8|16)$");
            for (const std::vector<std::string>& c : mine) {
                EXPECT_TRUE(std::regex_match(c[3], f.vector ? lengthCell : sizeCell)) << c[3];
                if (f.array)
                    EXPECT_TRUE(std::regex_match(c[4], countCell)) << c[4];
                else
                    EXPECT_EQ(c[4], "-");
                if (stride)
                    EXPECT_TRUE(std::regex_match(c[5], strideCell)) << c[5];
                else
                    EXPECT_EQ(c[5], "-");
                EXPECT_EQ(c[6] + c[7] + c[8], "---");
                EXPECT_EQ(c[9], "nLps=1");
                EXPECT_EQ(c[11], "e");
            }
            // The parameter lines of the test's own text name the parameters.
            const std::string text = testBlock(s_run->out, fn);
            EXPECT_NE(text.find("| Test      : " + std::string(s->testClass) + " "), std::string::npos)
                << text;
            EXPECT_NE(text.find("| Source    : " + std::string(s->file) + " "), std::string::npos) << text;
            EXPECT_NE(text.find(f.vector ? "\n length = 3; 4; 5; 6; 10; 20; 80; 160\n"
                                         : "\n size = 3x3; 4x4; 5x5; 6x6; 10x10; 10x20; 20x10; 20x20\n"),
                std::string::npos)
                << text;
            EXPECT_EQ(
                text.find("\n for (count = 2; count <= 250; count *= 5)\n") != std::string::npos, f.array);
            EXPECT_EQ(text.find("\n stride2 = ") != std::string::npos, f.layout != "P");
            EXPECT_EQ(text.find("\n stride0 = ") != std::string::npos, f.layout == "P" && f.array);
        }
}

TEST(ElementwiseSuitesFilter, TheClassNameSelectsOneFile)
{
    struct Case {
        const char* className;
        const ElementwiseSuite* suite;
    } cases[] = {{"TimmAdd", &addSuite()}, {"TimmSub", &subSuite()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const ProgramOutput r = runLumetra(std::string("-LERR -t=") + c.className);
        EXPECT_EQ(r.status, 0);
        std::vector<std::string> ran;
        for (const std::string& row : linesStartingWith(r.sum, "tvkm"))
            ran.push_back(cellsOf(row)[0]);
        std::vector<std::string> want = expectedFunctions(*c.suite);
        std::sort(want.begin(), want.end());
        std::sort(ran.begin(), ran.end());
        EXPECT_EQ(ran, want);
    }
}

TEST(ElementwiseSuitesHot, MarkingModeMarksTheEightHotRowsOfAddVava32f)
{
    const ProgramOutput r = runLumetra("-LERR -H -f=tvkmAdd_vava_32f");
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> rows = linesStartingWith(r.csv, "tvkmAdd_vava,32f,-,");
    EXPECT_EQ(rows.size(), 64u);
    int hot = 0;
    for (const std::string& row : rows) {
        const std::vector<std::string> c = cellsOf(row);
        const bool small = c[3] == "3" || c[3] == "4" || c[3] == "5" || c[3] == "6";
        const bool isHot = row.size() > 4 && row.compare(row.size() - 4, 4, ",Hot") == 0;
        EXPECT_EQ(isHot, small && c[4] == "250") << row;
        hot += isHot;
    }
    EXPECT_EQ(hot, 8);
}

TEST(ElementwiseSuitesHot, HotOnlyModeTimesOnlyTheHotLinesOfAddVava32f)
{
    const ProgramOutput r = runLumetra("-LPERF -HO -m=p_madd_qx -m=p_msub_qx");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(titledFunctions(r.out, "tvkm"), std::vector<std::string>{"tvkmAdd_vava_32f"});
    EXPECT_EQ(occurrences(r.out, "\n  measuring is omitted: not hot line\n"), 56);
    const std::vector<std::string> rows = linesStartingWith(r.csv, "tvkm");
    EXPECT_EQ(rows.size(), 8u);
    for (const std::string& row : rows)
        EXPECT_TRUE(std::regex_match(row, std::regex(R"(^tvkmAdd_vava,32f,-,[3-6],250,[48],.*,Hot$)")))
            << row;
}

}  // namespace
