// Shared by the tests of the decomposition, inversion and eigen suites:
// the registered tests of one suite file, a batch run of lumetra in a
// scratch directory, and what the tests read of its output.
// Clock values are never compared.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/common/programRun.h"
#include "tests/common/runText.h"
#include "tests/suites/suiteProbe.h"

// Names, class, source file and entry points of every test of the file,
// each a square matrix test.
inline void expectRegistered(
    const std::string& file, const std::string& testClass, const std::vector<std::string>& names)
{
    expectMatrixRegistrations(file, names, testClass, [](zqmTest& m) { EXPECT_TRUE(m.isQuadMatrice()); });
}

// lumetra as the suites' tests run it (see programRun.h): the manual
// method with one loop unless args choose another, ended after fifteen
// minutes (a run of whole suites under the sanitizers, side by side with
// other tests, takes minutes); call names another program, an environment
// or an INI file.
inline ProgramOutput runLumetra(const std::string& args, ProgramCall call = {})
{
    call.args = "-dMethod=Manual -dNumLoops=1 " + args;
    call.timeout = 900;
    return runProgram(call);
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
        const std::string block = testBlock(out, fn);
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
    const std::string prefix = rowPrefix(fn);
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
