// Runs the matrix-test base's own small suite (minisuite/p_mmini_qx.cpp)
// as a program, through the session, the engine and the stand-in library,
// and checks the performance table and the console output it gives.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"
#include "tests/common/tempDir.h"

namespace {

using Row = std::vector<std::string>;

class ZqmMiniSuite : public ::testing::Test {
protected:
    // Runs the suite program in the scratch directory; returns its output.
    static std::string runSuite(const std::string& args, int& status)
    {
        const ProgramOutput run
            = runProgram({.program = ZQM_MINISUITE, .args = args, .dir = s_dir, .ownFiles = false});
        status = run.status;
        return run.out;
    }

    static void SetUpTestSuite()
    {
        s_tmp = std::make_unique<TempDir>("zqm_minisuite");
        s_dir = s_tmp->path();
        ASSERT_FALSE(s_dir.empty());
        // -H adds the "Interest" column, -q+ the parameter-name rows.  The
        // manual method with one loop keeps the run short (clocks are not
        // looked at), also in sanitizer builds.
        s_out = runSuite("-B -H -q+ -dMethod=Manual -dNumLoops=1 -r" + s_dir + "/perf.csv", s_status);

        for (const Row& cells : tableRows(readWholeFile(s_dir + "/perf.csv"), "")) {
            if (cells.size() < 15 || cells[0] == "function")
                continue;
            const std::string key = rowFunction(cells);
            if (cells[9] == "parmNames")
                s_names[key] = cells;
            else
                s_rows[key].push_back(cells);
        }
    }
    static void TearDownTestSuite() { s_tmp.reset(); }

    static std::set<std::string> column(const std::string& key, int index)
    {
        std::set<std::string> values;
        for (const Row& r : s_rows[key])
            values.insert(r[index]);
        return values;
    }

    static std::unique_ptr<TempDir> s_tmp;
    static std::string s_dir;
    static std::string s_out;
    static int s_status;
    static std::map<std::string, std::vector<Row>> s_rows;
    static std::map<std::string, Row> s_names;
};

std::unique_ptr<TempDir> ZqmMiniSuite::s_tmp;
std::string ZqmMiniSuite::s_dir;
std::string ZqmMiniSuite::s_out;
int ZqmMiniSuite::s_status = -1;
std::map<std::string, std::vector<Row>> ZqmMiniSuite::s_rows;
std::map<std::string, Row> ZqmMiniSuite::s_names;

// Cells: 0-2 function, 3 size, 4 count, 5 stride, 11 "per", 14 "Interest".
TEST_F(ZqmMiniSuite, RunSucceedsWithOneRowPerCombination)
{
    EXPECT_EQ(s_status, 0) << s_out;
    EXPECT_NE(s_out.find(".Failures        : 0"), std::string::npos) << s_out;
    std::string tail = s_out.substr(s_out.size() > 3000 ? s_out.size() - 3000 : 0);
    EXPECT_EQ(s_rows["tvkmIdentity_m4_32f"].size(), 1u) << tail;
    EXPECT_EQ(s_rows["tvkmMul_mata_32f"].size(), 64u) << tail;
    EXPECT_EQ(s_rows["tvkmMul_mata_64f_L"].size(), 48u) << tail;
    for (auto const& [key, rows] : s_rows)
        for (const Row& r : rows)
            EXPECT_EQ(r[11], "e") << key;
}

TEST_F(ZqmMiniSuite, ParameterCellsAndNames)
{
    const Row& fixed = s_rows["tvkmIdentity_m4_32f"].at(0);
    EXPECT_EQ(fixed[3], "4x4");
    EXPECT_EQ(fixed[4], "-");
    EXPECT_EQ(fixed[5], "-");
    EXPECT_EQ(s_names["tvkmIdentity_m4_32f"].at(3), "size");

    EXPECT_EQ(column("tvkmMul_mata_32f", 3),
        (std::set<std::string>{"3x3", "4x4", "5x5", "6x6", "10x10", "10x20", "20x10", "20x20"}));
    EXPECT_EQ(column("tvkmMul_mata_32f", 4), (std::set<std::string>{"2", "10", "50", "250"}));
    EXPECT_EQ(column("tvkmMul_mata_32f", 5), (std::set<std::string>{"4", "8"}));
    const Row& names = s_names["tvkmMul_mata_64f_L"];
    EXPECT_EQ(names.at(3), "size");
    EXPECT_EQ(names.at(4), "count");
    EXPECT_EQ(names.at(5), "stride2");
    EXPECT_EQ(column("tvkmMul_mata_64f_L", 5), (std::set<std::string>{"8", "16"}));
}

// The fixed-size test runs first (name order) and narrows "widthHeight" to 4;
// the square test after it sees the whole list again.
TEST_F(ZqmMiniSuite, NarrowedSizeIsRestoredForTheNextTest)
{
    EXPECT_EQ(column("tvkmMul_mata_64f_L", 3),
        (std::set<std::string>{"3x3", "4x4", "5x5", "6x6", "10x10", "20x20"}));
    size_t identity = s_out.find("| Function  : tvkmIdentity_m4_32f");
    size_t square = s_out.find("| Function  : tvkmMul_mata_64f_L");
    ASSERT_NE(identity, std::string::npos);
    EXPECT_LT(identity, square);
}

TEST_F(ZqmMiniSuite, HotRowsAreSmallSquaresAtCount250)
{
    int hot = 0;
    for (const Row& r : s_rows["tvkmMul_mata_32f"]) {
        if (r[14] != "Hot")
            continue;
        ++hot;
        EXPECT_EQ(r[4], "250");
        EXPECT_TRUE(r[3] == "3x3" || r[3] == "4x4" || r[3] == "5x5" || r[3] == "6x6") << r[3];
    }
    EXPECT_EQ(hot, 8);
    for (const Row& r : s_rows["tvkmMul_mata_64f_L"])
        EXPECT_NE(r[14], "Hot");
}

// At output level PERF the set-up shows both matrices; one small
// combination (-d items) keeps the output short.
TEST_F(ZqmMiniSuite, DecompositionSetUpGivesTheWorkedExample)
{
    int status = -1;
    std::string out = runSuite(
        "-B -LPERF -dMethod=Manual -dNumLoops=1 -ftvkmMul_mata_64f_L -dwidthHeight=3 -dcount=2", status);
    EXPECT_EQ(status, 0) << out;
    std::regex example(
        " decompMatrix:\n +1 +2 +4\n +2 +13 +23\n +4 +23 +77\n\n +1 +2 +4\n +2 +13 +23\n +4 +23 +77\n");
    EXPECT_TRUE(std::regex_search(out, example)) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("@@@@@@@@@@@@\n triangleMatrix:\n +1 +0 +0\n +2 +3 +0\n")))
        << out;
}

}  // namespace
