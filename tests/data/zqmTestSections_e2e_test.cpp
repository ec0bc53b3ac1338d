// The INI section of a function sets the shared matrix parameters of its
// own test, through the built program: every parameter form, the -d item
// that wins over it, the common section for everything else, the -I
// write-back read again, and -P.  A -d item or a common-section key of a
// shared parameter reaches every test that iterates it under that name,
// whatever else is selected.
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

bool isNameRow(const std::vector<std::string>& cells)
{
    return cells.size() > 9 && cells[9] == "parmNames";
}

// The values of one column per function of a performance table.
std::map<std::string, std::set<std::string>> valuesByFunction(const std::string& csv, Column column)
{
    std::map<std::string, std::set<std::string>> values;
    for (const std::vector<std::string>& cells : tableRows(csv, "tvkm"))
        if (cells.size() > static_cast<size_t>(column) && !isNameRow(cells))
            values[rowFunction(cells)].insert(cells[column]);
    return values;
}

// The parameter name of one column per function, from the name rows of -q+.
std::map<std::string, std::string> namesByFunction(const std::string& csv, Column column)
{
    std::map<std::string, std::string> names;
    for (const std::vector<std::string>& cells : tableRows(csv, "tvkm"))
        if (isNameRow(cells))
            names[rowFunction(cells)] = cells[column];
    return names;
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

// A shared parameter set to one value, by -d items or the INI file.
struct SharedItemCase {
    const char* what;
    std::string select;
    std::string items;  // -d options
    std::string ini;    // INI text read with -i
    const char* parm;   // the name that the value is given to
    const char* value;
};

const char* const kStrideTests = "-f=tvkmAdd_vav_32f_P -f=tvkmAdd_vava_32f -f=tvkmAdd_vava_32f_P";
const char* const kAdditions = "-m=p_madd_qx";

// Each function's column holds the value where the function iterates the
// parameter under the name given; its own defaults where it names the
// stride otherwise; "-" where it has no such parameter.
void expectValueUnderItsNameOnly(const ProgramOutput& run, const char* parm, const char* value)
{
    const Column column = std::string(parm) == "count" ? kCount : kStride;
    const std::map<std::string, std::string> names = namesByFunction(run.csv, column);
    std::map<std::string, std::set<std::string>> expected;
    int named = 0;
    for (const auto& [function, name] : names) {
        const bool is32f = function.find("_32f") != std::string::npos;
        if (name == parm) {
            expected[function] = {value};
            ++named;
        } else if (name == "-") {
            expected[function] = {"-"};
        } else {
            expected[function] = is32f ? std::set<std::string>{"4", "8"} : std::set<std::string>{"8", "16"};
        }
    }
    EXPECT_GT(named, 0) << run.csv;
    EXPECT_EQ(valuesByFunction(run.csv, column), expected) << run.csv;
}

TEST(SharedItems, ReachEveryTestThatIteratesTheParameterUnderThatName)
{
    const std::vector<SharedItemCase> cases = {
        {"one test", "-f=tvkmAdd_vava_32f", "-dstride2=16", "", "stride2", "16"},
        {"one test and one naming the stride otherwise after it", "-f=tvkmAdd_vv_32f -f=tvkmAdd_vava_32f_P",
            "-dstride2=4", "", "stride2", "4"},
        {"tests naming the stride otherwise before and after", kStrideTests, "-dstride2=16", "", "stride2",
            "16"},
        {"the other name among the same tests", kStrideTests, "-dstride0=16", "", "stride0", "16"},
        {"a suite file", kAdditions, "-dstride2=16", "", "stride2", "16"},
        {"a suite file, the other name", kAdditions, "-dstride0=16", "", "stride0", "16"},
        {"a suite file, a count", kAdditions, "-dcount=10", "", "count", "10"},
        {"the common section", kStrideTests, "", "[Lumetra]\nstride2=16\n", "stride2", "16"},
        {"the common section, the other name", kStrideTests, "", "[Lumetra]\nstride0=16\n", "stride0", "16"},
        {"the common section, a suite file", kAdditions, "", "[Lumetra]\nstride0=16\n", "stride0", "16"},
        {"a -d item wins over the common section", kStrideTests, "-dstride2=8", "[Lumetra]\nstride2=16\n",
            "stride2", "8"},
    };
    for (const SharedItemCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.select + " " + c.items + " " + c.ini);
        std::string args = std::string(kOneLoop) + " -q+ -dlength=3 -dsize=3x3 -dwidthHeight=3 " + c.items;
        if (std::string(c.parm) != "count")
            args += " -dcount=2";
        const ProgramOutput run = runProgram({.args = args + " " + c.select, .ini = c.ini});
        EXPECT_EQ(run.status, 0) << run.out;
        expectValueUnderItsNameOnly(run, c.parm, c.value);
    }
}

// The stride test sorted last names the stride "stride2": the test before
// it writes the defaults of its own name.
TEST(SharedItems, WrittenBackUnderEachTestsOwnNameReadAgainToTheSameCombinations)
{
    TempDir dir{"shared"};
    const std::string written = dir.file("w.ini");
    const std::string select = "-dlength=3 -dcount=2 -f=tvkmAdd_vav_32f_P -f=tvkmAdd_vava_32f";
    const ProgramOutput write = runProgram({.args = "'-I" + written + "' -dstride2=16 " + select});
    ASSERT_EQ(write.status, 0) << write.out;
    const std::string ini = readWholeFile(written);
    EXPECT_NE(ini.find("\n[tvkmAdd_vav_32f_P]\nlength=3\ncount=2\nstride0=4; 8\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\n[tvkmAdd_vava_32f]\nlength=3\ncount=2\nstride2=16\n"), std::string::npos) << ini;

    const ProgramOutput read = runProgram({.args = "'-i" + written + "' " + kOneLoop + " -q+ " + select});
    EXPECT_EQ(read.status, 0) << read.out;
    expectValueUnderItsNameOnly(read, "stride2", "16");
}

}  // namespace
