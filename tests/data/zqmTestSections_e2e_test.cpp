// The INI section of a function sets the shared matrix parameters of its
// own test, through the built program: every parameter form, the -d item
// that wins over it, the common section for everything else, the -I
// write-back read again, and -P.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/common/fileText.h"
#include "tests/common/programRun.h"
#include "tests/common/runText.h"
#include "tests/common/tempDir.h"

namespace {

const char* const kOneLoop = "-dMethod=Manual -dNumLoops=1";

// Performance-table columns of the parameters.
enum Column { kSize = 3, kCount = 4, kStride = 5 };

// The values of one column per function of a performance table.
std::map<std::string, std::set<std::string>> valuesByFunction(const std::string& csv, Column column)
{
    std::map<std::string, std::set<std::string>> values;
    for (const std::vector<std::string>& cells : tableRows(csv, "tvkm"))
        if (cells.size() > static_cast<size_t>(column))
            values[rowFunction(cells)].insert(cells[column]);
    return values;
}

class FunctionSections : public ::testing::Test {
protected:
    // Runs the program with the INI file given (read with -i) and more options.
    ProgramOutput runWithIni(const std::string& ini, const std::string& args)
    {
        return runProgram({.args = std::string(kOneLoop) + " " + args, .ini = ini});
    }

    TempDir m_dir{"sections"};
};

struct SectionCase {
    const char* what;
    const char* ini;
    const char* args;
    Column column;
    std::map<std::string, std::set<std::string>> expected;
};

const std::set<std::string> kDefaultLengths{"3", "4", "5", "6", "10", "20", "80", "160"};

TEST_F(FunctionSections, SetTheParametersOfTheirOwnTestOnly)
{
    const std::vector<SectionCase> cases = {
        {"length", "[tvkmAdd_vv_32f]\nlength=5\n", "-f=tvkmAdd_vv_32f", kSize, {{"tvkmAdd_vv_32f", {"5"}}}},
        {"size", "[tvkmMul_mm_32f]\nsize=4x4; 10x20\n", "-f=tvkmMul_mm_32f", kSize,
            {{"tvkmMul_mm_32f", {"4x4", "10x20"}}}},
        {"widthHeight", "[tvkmTrace_m_32f]\nwidthHeight=7\n", "-f=tvkmTrace_m_32f", kSize,
            {{"tvkmTrace_m_32f", {"7x7"}}}},
        {"count", "[tvkmAdd_vava_32f]\ncount=3\n", "-f=tvkmAdd_vava_32f", kCount, {{"tvkmAdd_vava_32f", {"3"}}}},
        {"stride", "[tvkmAdd_mm_32f]\nstride2=8\n", "-f=tvkmAdd_mm_32f", kStride, {{"tvkmAdd_mm_32f", {"8"}}}},
        {"a -d item wins over the section", "[tvkmAdd_vv_32f]\nlength=5\n", "-f=tvkmAdd_vv_32f -dlength=6", kSize,
            {{"tvkmAdd_vv_32f", {"6"}}}},
        {"the common section serves a test without a key of its own",
            "[Lumetra]\nlength=4\n[tvkmAdd_vava_32f]\nlength=5\n", "-f=tvkmAdd_vava_32f -f=tvkmAdd_vc_32f", kSize,
            {{"tvkmAdd_vava_32f", {"5"}}, {"tvkmAdd_vc_32f", {"4"}}}},
        // tvkmAdd_vava_32f runs first: the next test has the shared lengths back.
        {"a test without a section is unaffected by another's", "[tvkmAdd_vava_32f]\nlength=5\n",
            "-f=tvkmAdd_vava_32f -f=tvkmAdd_vc_32f", kSize,
            {{"tvkmAdd_vava_32f", {"5"}}, {"tvkmAdd_vc_32f", kDefaultLengths}}},
        {"a fixed-size test keeps its size", "[tvkmLen_v4_32f]\nlength=7\n", "-f=tvkmLen_v4_32f", kSize,
            {{"tvkmLen_v4_32f", {"4"}}}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramOutput run = runWithIni(c.ini, c.args);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(valuesByFunction(run.csv, c.column), c.expected) << run.csv;
    }
}

TEST_F(FunctionSections, WrittenBackSectionReadsAgainToTheSameCombinations)
{
    const std::string written = m_dir.file("w.ini");
    const ProgramOutput write = runProgram({.args = "'-I" + written + "' -dlength=5 -f=tvkmAdd_vv_32f"});
    ASSERT_EQ(write.status, 0) << write.out;
    const std::string ini = readWholeFile(written);
    EXPECT_NE(ini.find("\n[tvkmAdd_vv_32f]\nlength=5\nstride2=4; 8\n"), std::string::npos) << ini;

    // Only the test's own section holds the length now.
    std::string ownOnly = ini;
    ownOnly.replace(ownOnly.find("\nlength=5\n"), 10, "\n");
    std::ofstream(written) << ownOnly;
    const ProgramOutput read = runProgram({.args = "'-i" + written + "' " + kOneLoop + " -f=tvkmAdd_vv_32f"});
    EXPECT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(tableRows(read.csv, "tvkm").size(), 2u) << read.csv;
    EXPECT_EQ(valuesByFunction(read.csv, kSize), (std::map<std::string, std::set<std::string>>{
                                                     {"tvkmAdd_vv_32f", {"5"}}}));
}

TEST_F(FunctionSections, PressingRunsOnlyTheFunctionsWithASectionEachWithItsOwnValues)
{
    const ProgramOutput run = runWithIni("[tvkmAdd_vv_32f]\nlength=5\n[tvkmTrace_m_32f]\nwidthHeight=7\n",
        "-P -f=tvkmAdd_vv_32f -f=tvkmAdd_vc_32f -f=tvkmTrace_m_32f");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(valuesByFunction(run.csv, kSize), (std::map<std::string, std::set<std::string>>{
                                                    {"tvkmAdd_vv_32f", {"5"}}, {"tvkmTrace_m_32f", {"7x7"}}}))
        << run.csv;
}

}  // namespace
