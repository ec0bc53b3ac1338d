// Batch runs of lumetra on the two element-wise suite files, as a user runs
// them: the manual method with one loop, stdin from /dev/null, output files
// in a scratch directory.  Clock values are never looked at; only the
// tests, their parameter combinations and the table columns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/shellRun.h"
#include "tests/suites/elementwiseSuites.h"

namespace {

struct LumetraRun {
    int status = -1;
    std::string console, table, summary;  // stdout + stderr, <title>.csv, <title>_sum.csv
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

LumetraRun runLumetra(const std::string& args)
{
    LumetraRun run;
    char dir[] = "/tmp/lumetra_elementwiseXXXXXX";
    if (!mkdtemp(dir))
        return run;
    const ShellRun shell = runShell("cd '" + std::string(dir) + "' && '" + LUMETRA_BINARY_DIR
        + "/lumetra' -B -o -r -u '-l" + dir + "' -dMethod=Manual -dNumLoops=1 " + args + " </dev/null 2>&1");
    run.status = shell.status;
    run.console = shell.out;
    run.table = slurp(std::string(dir) + "/lumetra.csv");
    run.summary = slurp(std::string(dir) + "/lumetra_sum.csv");
    (void)!system(("rm -rf '" + std::string(dir) + "'").c_str());
    return run;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

// The functions whose title boxes the console shows, in run order.
std::vector<std::string> titled(const std::string& console, const std::string& prefix)
{
    static const std::regex title(R"(^\| Function  : (\S+) +.*\|$)");
    std::vector<std::string> out;
    std::smatch m;
    for (const std::string& line : linesStartingWith(console, "| Function  : "))
        if (std::regex_match(line, m, title) && m[1].str().rfind(prefix, 0) == 0)
            out.push_back(m[1]);
    return out;
}

// The console text of one test, from its title to the next title.
std::string block(const std::string& console, const std::string& fn)
{
    const size_t start = console.find("| Function  : " + fn + " ");
    if (start == std::string::npos)
        return "";
    const size_t end = console.find("| Function  : ", start + 1);
    return console.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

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

class ElementwiseSuitesRun : public ::testing::Test {
protected:
    // One quick-mode run of both files, shared by the tests.
    static void SetUpTestSuite()
    {
        s_run = new LumetraRun(runLumetra("-LPERF -s- -m=p_madd_qx -m=p_msub_qx"));
    }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static LumetraRun* s_run;
};
LumetraRun* ElementwiseSuitesRun::s_run = nullptr;

TEST_F(ElementwiseSuitesRun, AllTestsSucceed)
{
    EXPECT_EQ(s_run->status, 0) << s_run->console.substr(0, 4000);
    EXPECT_NE(s_run->console.find("| .Number of tests : 246 "), std::string::npos);
    EXPECT_NE(s_run->console.find("| .Successes       : 246 "), std::string::npos);
    EXPECT_EQ(s_run->console.find("--TVK"), std::string::npos);
    const std::vector<std::string> rows = linesStartingWith(s_run->summary, "tvkm");
    EXPECT_EQ(rows.size(), 246u);
    static const std::regex row(
        R"(^tvkm(Add|Sub)_\w+,Timing,-,-,-,-,Timm(Add|Sub),[0-9]+,p_m(add|sub)_qx,OK,lumetra$)");
    for (const std::string& r : rows)
        EXPECT_TRUE(std::regex_match(r, row)) << r;
}

TEST_F(ElementwiseSuitesRun, QuickModeRunsEachFileInRegistrationOrder)
{
    EXPECT_EQ(titled(s_run->console, "tvkmAdd_"), expectedFunctions(addSuite()));
    EXPECT_EQ(titled(s_run->console, "tvkmSub_"), expectedFunctions(subSuite()));
}

TEST_F(ElementwiseSuitesRun, CombinationsAndParameterColumnsFollowTheName)
{
    // Table rows by function (the base and descriptor, type and layout cells).
    std::map<std::string, std::vector<std::vector<std::string>>> rowsOf;
    const std::vector<std::string> rows = linesStartingWith(s_run->table, "tvkm");
    EXPECT_EQ(rows.size(), 13248u);
    for (const std::string& line : rows) {
        const std::vector<std::string> cells = split(line);
        ASSERT_GE(cells.size(), 14u) << line;
        rowsOf[cells[0] + "_" + cells[1] + (cells[2] == "-" ? "" : "_" + cells[2])].push_back(cells);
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
            const std::string text = block(s_run->console, fn);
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
        const LumetraRun r = runLumetra(std::string("-LERR -t=") + c.className);
        EXPECT_EQ(r.status, 0);
        std::vector<std::string> ran;
        for (const std::string& row : linesStartingWith(r.summary, "tvkm"))
            ran.push_back(split(row)[0]);
        std::vector<std::string> want = expectedFunctions(*c.suite);
        std::sort(want.begin(), want.end());
        std::sort(ran.begin(), ran.end());
        EXPECT_EQ(ran, want);
    }
}

TEST(ElementwiseSuitesHot, MarkingModeMarksTheEightHotRowsOfAddVava32f)
{
    const LumetraRun r = runLumetra("-LERR -H -f=tvkmAdd_vava_32f");
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> rows = linesStartingWith(r.table, "tvkmAdd_vava,32f,-,");
    EXPECT_EQ(rows.size(), 64u);
    int hot = 0;
    for (const std::string& row : rows) {
        const std::vector<std::string> c = split(row);
        const bool small = c[3] == "3" || c[3] == "4" || c[3] == "5" || c[3] == "6";
        const bool isHot = row.size() > 4 && row.compare(row.size() - 4, 4, ",Hot") == 0;
        EXPECT_EQ(isHot, small && c[4] == "250") << row;
        hot += isHot;
    }
    EXPECT_EQ(hot, 8);
}

TEST(ElementwiseSuitesHot, HotOnlyModeTimesOnlyTheHotLinesOfAddVava32f)
{
    const LumetraRun r = runLumetra("-LPERF -HO -m=p_madd_qx -m=p_msub_qx");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(titled(r.console, "tvkm"), std::vector<std::string>{"tvkmAdd_vava_32f"});
    EXPECT_EQ(occurrences(r.console, "\n  measuring is omitted: not hot line\n"), 56);
    const std::vector<std::string> rows = linesStartingWith(r.table, "tvkm");
    EXPECT_EQ(rows.size(), 8u);
    for (const std::string& row : rows)
        EXPECT_TRUE(std::regex_match(row, std::regex(R"(^tvkmAdd_vava,32f,-,[3-6],250,[48],.*,Hot$)")))
            << row;
}

}  // namespace
