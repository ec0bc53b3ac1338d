// Shared by the tests of the decomposition, inversion and eigen suites:
// the registered tests of one suite file, a batch run of lumetra in a
// scratch directory, and the parts of its output that the tests read.
// Clock values are never compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/common/shellRun.h"
#include "tests/suites/suiteProbe.h"

// Names, class, source file and entry points of every test of the file,
// each a square matrix test.
inline void expectRegistered(
    const std::string& file, const std::string& testClass, const std::vector<std::string>& names)
{
    expectMatrixRegistrations(file, names, testClass, [](zqmTest& m) { EXPECT_TRUE(m.isQuadMatrice()); });
}

struct LumetraRun {
    std::string out;  // console
    int status = -1;
    std::string csv;  // performance table
};

// A program of the build directory in batch mode, manual method with one
// loop unless args choose another, in a scratch directory that also takes
// its output files; env is put before the command (VAR=value ...).
inline LumetraRun runProgramIn(const std::string& program, const std::string& env, const std::string& args)
{
    LumetraRun run;
    char dir[] = "/tmp/lumetra_suiteXXXXXX";
    if (!mkdtemp(dir))
        return run;
    const ShellRun shell = runShell("cd '" + std::string(dir) + "' && " + env + " timeout 300 '"
        + LUMETRA_BINARY_DIR + "/" + program + "' -B -o -r -u '-l" + dir + "' -dMethod=Manual -dNumLoops=1 "
        + args + " </dev/null 2>&1");
    run.out = shell.out;
    run.status = shell.status;
    std::ifstream in(std::string(dir) + "/" + program + ".csv");
    std::stringstream text;
    text << in.rdbuf();
    run.csv = text.str();
    (void)!system(("rm -rf '" + std::string(dir) + "'").c_str());
    return run;
}

inline LumetraRun runLumetra(const std::string& args)
{
    return runProgramIn("lumetra", "", args);
}

inline int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size()))
        ++n;
    return n;
}

// The console text of one test, from its title line to its result line.
inline std::string blockOf(const std::string& out, const std::string& fn)
{
    const size_t start = out.find("| Function  : " + fn + " ");
    if (start == std::string::npos)
        return "";
    const size_t end = out.find(" " + fn + " ", out.find('\n', start));
    return out.substr(start, end == std::string::npos ? std::string::npos : out.find('\n', end) - start);
}

// Rows of the performance table for one function name: its first cells
// are the name up to the type, the type and the layout ("-" for none).
inline int tableRowCount(const std::string& csv, const std::string& fn)
{
    const size_t cut = fn.find("_32f") != std::string::npos ? fn.find("_32f") : fn.find("_64f");
    const std::string rest = fn.substr(cut + 1);
    const std::string prefix
        = fn.substr(0, cut) + "," + rest.substr(0, 3) + "," + (rest.size() > 4 ? rest.substr(4) : "-") + ",";
    std::istringstream in(csv);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

// The parameters that the matrix-test base gives a square test: the
// square size always, "count" with an array operand, the stride parameter
// ("stride0" in the P layout, where only arrays have one; else "stride2").
struct SquareParms {
    bool count;
    const char* stride;  // nullptr: none
};
inline SquareParms squareParms(const std::string& fn)
{
    const bool array = fn.find("a_") != std::string::npos;
    const bool p = fn.size() > 2 && fn.compare(fn.size() - 2, 2, "_P") == 0;
    const bool fixed = fn.find("_m4_") != std::string::npos;
    if (fixed)
        return {false, nullptr};
    if (p)
        return {array, array ? "stride0" : nullptr};
    return {array, "stride2"};
}

// Each test's block shows exactly the parameters of its form.
inline void expectSquareParameters(const std::string& out, const std::vector<std::string>& names)
{
    for (const std::string& fn : names) {
        SCOPED_TRACE(fn);
        const std::string block = blockOf(out, fn);
        const SquareParms parms = squareParms(fn);
        EXPECT_NE(block.find("\n widthHeight = "), std::string::npos) << block;
        EXPECT_EQ(std::regex_search(block, std::regex("\n (for \\()?count = ")), parms.count) << block;
        EXPECT_EQ(block.find("\n stride2 = ") != std::string::npos, parms.stride && parms.stride[6] == '2')
            << block;
        EXPECT_EQ(block.find("\n stride0 = ") != std::string::npos, parms.stride && parms.stride[6] == '0')
            << block;
    }
}

// Default combinations of a square test: 6 sizes x 4 counts x 2 strides,
// less what the form lacks; a fixed-size form has one.
inline int defaultCombinations(const std::string& fn)
{
    if (fn.find("_m4_") != std::string::npos)
        return 1;
    const SquareParms parms = squareParms(fn);
    return 6 * (parms.count ? 4 : 1) * (parms.stride ? 2 : 1);
}

// The table row of every combination of a test run with the default
// parameters, with "-" in the count and stride columns that its form lacks.
inline void expectDefaultRows(const std::string& csv, const std::string& fn)
{
    const size_t cut = fn.find("_32f") != std::string::npos ? fn.find("_32f") : fn.find("_64f");
    const std::string rest = fn.substr(cut + 1);
    const std::string prefix
        = fn.substr(0, cut) + "," + rest.substr(0, 3) + "," + (rest.size() > 4 ? rest.substr(4) : "-") + ",";
    const SquareParms parms = squareParms(fn);
    const std::regex row(prefix + "[0-9]+x[0-9]+," + (parms.count ? "[0-9]+" : "-") + ","
        + (parms.stride ? "[0-9]+" : "-") + ",.*");
    int n = 0;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) {
            ++n;
            EXPECT_TRUE(std::regex_match(line, row)) << line;
        }
    EXPECT_EQ(n, defaultCombinations(fn));
}
