// The matrix-vector, Gaxpy and Saxpy suite files run through the program
// as a user runs them (batch mode, the manual method with one loop), and
// the test list they make with the matrix-product file: quick-mode order,
// sorted order and the class-name condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"

namespace {

const char kThreeFiles[] = "-m=p_mmulvc_qx -m=p_mgaxpy_qx -m=p_msaxpy_qx";

class VectorSuitesRun : public SharedProgramRun<VectorSuitesRun> {
public:
    static ProgramOutput sharedRun()
    {
        return runProgram({.args = std::string("-s- -q+ ") + kThreeFiles + " -dMethod=Manual -dNumLoops=1"});
    }
};

TEST_F(VectorSuitesRun, EveryTestOfTheThreeFilesSucceeds)
{
    const ProgramOutput& r = *s_run;
    EXPECT_EQ(r.status, 0) << r.out;
    std::map<std::string, int> testsPerFile;
    for (const auto& cells : tableRows(r.sum, "tvkm")) {
        ASSERT_GE(cells.size(), 10u);
        ++testsPerFile[cells[8]];
        EXPECT_EQ(cells[9], "OK") << cells[0];
    }
    const std::map<std::string, int> expected
        = {{"p_mmulvc_qx", 86}, {"p_mgaxpy_qx", 16}, {"p_msaxpy_qx", 38}};
    EXPECT_EQ(testsPerFile, expected);
}

TEST_F(VectorSuitesRun, RowsAndUnitsPerFamily)
{
    // Base name -> rows, unit.
    std::map<std::string, int> rows;
    std::map<std::string, std::set<std::string>> units;
    for (const auto& cells : tableRows(s_run->csv, "tvkm")) {
        ASSERT_GT(cells.size(), 11u);
        if (cells[9] == "parmNames")
            continue;
        ++rows[cells[0].substr(0, cells[0].find('_'))];
        units[cells[0].substr(0, cells[0].find('_'))].insert(cells[11]);
    }
    // 4,464 matrix-vector and by-constant rows, 816 Gaxpy, 2,016 Saxpy
    // and linear combination.
    const std::map<std::string, int> expectedRows
        = {{"tvkmMul", 4464}, {"tvkmGaxpy", 816}, {"tvkmSaxpy", 1200}, {"tvkmLComb", 816}};
    EXPECT_EQ(rows, expectedRows);
    const std::map<std::string, std::set<std::string>> expectedUnits
        = {{"tvkmMul", {"cpMac"}}, {"tvkmGaxpy", {"e"}}, {"tvkmSaxpy", {"e"}}, {"tvkmLComb", {"e"}}};
    EXPECT_EQ(units, expectedUnits);
}

TEST_F(VectorSuitesRun, LengthStandsForSizeInTheAllVectorForms)
{
    // The parameter-name rows: the first parameter of every test.
    const std::set<std::string> allVector
        = {"tvkmMul_vc", "tvkmMul_vac", "tvkmMul_vaca", "tvkmMul_vca", "tvkmSaxpy_vv", "tvkmSaxpy_vva",
            "tvkmSaxpy_vav", "tvkmSaxpy_vava", "tvkmLComb_vv", "tvkmLComb_vav", "tvkmLComb_vava"};
    int named = 0;
    for (const auto& cells : tableRows(s_run->csv, "tvkm")) {
        ASSERT_GT(cells.size(), 9u);
        if (cells[9] != "parmNames")
            continue;
        ++named;
        EXPECT_EQ(cells[3], allVector.count(cells[0]) ? "length" : "size") << rowFunction(cells);
    }
    EXPECT_EQ(named, 140);
}

// The list as the program enumerates it: (function, class, file).
struct Entry {
    std::string function, testClass, file;
};

std::vector<Entry> enumerate(const std::string& args)
{
    const ProgramOutput r = runProgram({.args = "-e " + args});
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<Entry> entries;
    const std::regex entry(R"(^ +[0-9]+\t(\S+)\t(\S+)\t(\S+)\t?$)");
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry) && m[1].str().rfind("__bq", 0) != 0)
            entries.push_back({m[1], m[2], m[3]});
    }
    return entries;
}

bool isProductFile(const std::string& file)
{
    return file == "p_msaxpy_qx" || file == "p_mmulvc_qx" || file == "p_mmul_qx" || file == "p_mgaxpy_qx";
}

TEST(VectorSuitesList, QuickModeRunsTheFilesInDescendingNameOrder)
{
    std::vector<std::pair<std::string, int>> blocks;  // file, tests in a row
    for (const Entry& e : enumerate("-s-"))
        if (isProductFile(e.file)) {
            if (blocks.empty() || blocks.back().first != e.file)
                blocks.push_back({e.file, 0});
            ++blocks.back().second;
        }
    const std::vector<std::pair<std::string, int>> expected
        = {{"p_msaxpy_qx", 38}, {"p_mmulvc_qx", 86}, {"p_mmul_qx", 88}, {"p_mgaxpy_qx", 16}};
    EXPECT_EQ(blocks, expected);
}

TEST(VectorSuitesList, SortedProductsOfBothFilesInterleaveByName)
{
    std::vector<std::string> order;
    std::set<std::string> files;
    // The fixed 4x4 product (tvkmMul_mm4x4_32f) has a file of its own.
    for (const Entry& e : enumerate(""))
        if (e.function.rfind("tvkmMul_", 0) == 0 && e.file != "p_mmul4x4_qx") {
            order.push_back(e.function);
            files.insert(e.file);
        }
    EXPECT_EQ(order.size(), 174u);
    EXPECT_EQ(files, (std::set<std::string>{"p_mmul_qx", "p_mmulvc_qx"}));
    auto at = [&](const char* fn) { return std::find(order.begin(), order.end(), fn) - order.begin(); };
    // "mc" (vector file) before "mm" (product file) before "mv" (vector file).
    EXPECT_LT(at("tvkmMul_mc_32f"), at("tvkmMul_mm_32f"));
    EXPECT_LT(at("tvkmMul_mm_32f"), at("tvkmMul_mv_32f"));
    EXPECT_LT(at("tvkmMul_mv_32f"), at("tvkmMul_tm_32f"));
}

TEST(VectorSuitesList, ClassConditionsContainingOrEqualToTheProductClass)
{
    const struct {
        const char* condition;
        size_t tests;
        // A containing condition also takes the fixed 4x4 product's class,
        // zqmTest_Mul4x4 (one test).
    } cases[] = {{"-tzqmTest_Mul", 174 + 1}, {"-t=zqmTest_Mul", 88}, {"-t=zqmTest_Mul_mv", 86}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(enumerate(c.condition).size(), c.tests);
    }
}

TEST(VectorSuitesModes, HotModeTimesOnlyTheHotMatrixVectorProduct)
{
    const ProgramOutput r
        = runProgram({.args = std::string("-HONLY ") + kThreeFiles + " -dMethod=Manual -dNumLoops=1"});
    EXPECT_EQ(r.status, 0) << r.out;
    const auto perf = tableRows(r.csv, "tvkm");
    EXPECT_EQ(perf.size(), 8u) << r.csv;  // 3x3 to 6x6, two strides
    for (const auto& cells : perf) {
        ASSERT_GE(cells.size(), 5u);
        EXPECT_EQ(rowFunction(cells), "tvkmMul_mva_32f");
        EXPECT_TRUE(std::regex_match(cells[3], std::regex(R"(^([3-6])x\1$)"))) << cells[3];
        EXPECT_EQ(cells[4], "250");
    }
}

}  // namespace
