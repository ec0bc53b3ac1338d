// One batch run of the ten 3D and fixed-size suite files through lumetra,
// as a user makes it (manual method, one loop): quick mode runs each file
// in its registration order and the files in descending order of their
// names; every test ends OK with the combinations, divisors and units of
// its functions.  Clock values are never compared.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"
#include "tests/suites/suiteCheck.h"

namespace {

// lumetra with the given arguments in a scratch directory; an INI file of
// that text is read when one is given.
ProgramOutput lumetra(const std::string& args, const std::string& ini = "")
{
    return runLumetra("-LPERF " + args, {.ini = ini});
}

const char kTenFiles[] = "-mm3d_ -mp_maffine_qx -mp_mmul4x4_qx -mp_msquare_qx";

// Functions in run order, each with the source file its title box names.
std::vector<std::pair<std::string, std::string>> titles(const std::string& console)
{
    static const std::regex box(R"(\| Function  : (\S+) .*\n\| Test .*\n\| Source    : (\S+) )");
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = std::sregex_iterator(console.begin(), console.end(), box); it != std::sregex_iterator();
         ++it)
        if ((*it)[1].str().rfind("__bq", 0) != 0)
            out.push_back({(*it)[1], (*it)[2]});
    return out;
}

class M3dSuiteRun : public SharedProgramRun<M3dSuiteRun> {
public:
    static ProgramOutput sharedRun() { return lumetra(std::string("-s- ") + kTenFiles); }
};

TEST_F(M3dSuiteRun, AllNinetyFiveTestsEndOk)
{
    EXPECT_EQ(s_run->status, 0) << s_run->out;
    EXPECT_EQ(titles(s_run->out).size(), 95u);
    const std::regex result(R"(\| -([A-Z]+) +tvkm\S+ )");
    int ok = 0;
    for (auto it = std::sregex_iterator(s_run->out.begin(), s_run->out.end(), result);
         it != std::sregex_iterator(); ++it) {
        EXPECT_EQ((*it)[1].str(), "OK") << (*it)[0].str();
        ok += (*it)[1].str() == "OK";
    }
    EXPECT_EQ(ok, 95);
    EXPECT_EQ(s_run->out.find("--TVK"), std::string::npos) << s_run->out;
}

// The files one after another, names descending; within a file the
// registration order (checked by name in the registration test).
TEST_F(M3dSuiteRun, QuickModeRunsTheFilesInDescendingNameOrder)
{
    std::vector<std::string> files;
    std::map<std::string, std::vector<std::string>> functions;
    for (const auto& t : titles(s_run->out)) {
        if (files.empty() || files.back() != t.second)
            files.push_back(t.second);
        functions[t.second].push_back(t.first);
    }
    EXPECT_EQ(files,
        (std::vector<std::string>{"p_msquare_qx", "p_mmul4x4_qx", "p_maffine_qx", "p_m3d_src4_qx",
            "p_m3d_src3_qx", "p_m3d_src2_qx", "p_m3d_src1_qx", "p_m3d_project_qx", "p_m3d_isident_qx",
            "p_m3d_dst_qx"}));
    // Registration order, not name order, inside the files.
    EXPECT_EQ(functions["p_m3d_src2_qx"].at(9), "tvkmMulTranspose_m4_32f");
    EXPECT_EQ(functions["p_msquare_qx"].front(), "tvkmTrace_m_32f");
    EXPECT_EQ(functions["p_msquare_qx"].at(5), "tvkmTrace_m_64f");
    EXPECT_EQ(functions["p_m3d_dst_qx"].front(), "tvkmIdentity_m4_32f");
    EXPECT_EQ(functions["p_m3d_dst_qx"].back(), "tvkmOrthoOffCenterLH_m4_32f");
}

// Rows per function, their size cell, divisor and unit (the console's
// "perf= clocks / divisor" figure).
TEST_F(M3dSuiteRun, CombinationsSizesDivisorsAndUnits)
{
    struct Case {
        const char* fn;
        int rows;
        std::vector<std::string>
            sizes;  // the size cell of the rows, in order (one entry: every row; none: below)
        std::vector<std::string> divisors;  // the console's divisors, in order (one entry: every line)
        const char* unit;
    } cases[] = {
        {"tvkmIsIdentity_m4_32f", 1, {"4x4"}, {"16"}, "e"},
        {"tvkmProject_m4v3_32f", 1, {"4x4"}, {"16"}, "e"},
        {"tvkmUnproject_m4v3a_32f", 4, {"4x4"}, {"32", "160", "800", "4e+03"}, "e"},
        {"tvkmAffineTransform3DH_mva_32f", 8, {"4x4"},
            {"32", "32", "160", "160", "800", "800", "4e+03", "4e+03"}, "e"},
        {"tvkmMul_mm4x4_32f", 1, {"4x4"}, {"64"}, "cpMac"},
        {"tvkmLen_v3_32f", 1, {"3"}, {"3"}, "e"},
        {"tvkmRotationAxis_v3m4_32f", 1, {"4x4"}, {"16"}, "e"},
        {"tvkmDotProduct_v2_32f", 1, {"2"}, {"2"}, "e"},
        {"tvkmAffineTransform_m4v2a_32f", 4, {"4x4"}, {"32", "160", "800", "4e+03"}, "e"},
        {"tvkmAffineTransformNormal_m4v3_32f", 1, {"4x4"}, {"16"}, "e"},
        {"tvkmCrossProduct_v4_32f", 1, {"4"}, {"4"}, "e"},
        {"tvkmLookAtLH_m4_32f", 1, {"4x4"}, {"16"}, "e"},
        {"tvkmInterpolationCatmullRom_v3_32f", 1, {"3"}, {"3"}, "e"},
        {"tvkmTrace_m_32f", 12,
            {"3x3", "3x3", "4x4", "4x4", "5x5", "5x5", "6x6", "6x6", "10x10", "10x10", "20x20", "20x20"},
            {"9", "9", "16", "16", "25", "25", "36", "36", "100", "100", "400", "400"}, "e"},
        {"tvkmTrace_m_64f_P", 6, {"3x3", "4x4", "5x5", "6x6", "10x10", "20x20"},
            {"9", "16", "25", "36", "100", "400"}, "e"},
        {"tvkmTrace_ma_32f_L", 48, {}, {}, "e"},
        {"tvkmTrace_ma_64f_P", 48, {}, {}, "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn);
        const auto rows = functionRows(s_run->csv, c.fn);
        ASSERT_EQ(int(rows.size()), c.rows) << s_run->csv;
        for (size_t k = 0; k < rows.size(); ++k) {
            ASSERT_GT(rows[k].size(), 11u);
            if (c.sizes.size() == 1) {
                EXPECT_EQ(rows[k][3], c.sizes[0]);
            } else if (!c.sizes.empty()) {
                EXPECT_EQ(rows[k][3], c.sizes[k]);
            }
            EXPECT_EQ(rows[k][11], c.unit);
        }
        const std::string block = testBlock(s_run->out, c.fn);
        ASSERT_FALSE(block.empty());
        std::vector<std::string> divisors;
        static const std::regex perf(R"(perf= *\S+/ +(\S+)= )");
        for (auto it = std::sregex_iterator(block.begin(), block.end(), perf); it != std::sregex_iterator();
             ++it)
            divisors.push_back((*it)[1]);
        EXPECT_EQ(int(divisors.size()), c.rows) << block;
        if (!c.divisors.empty()) {
            EXPECT_EQ(divisors, c.divisors) << block;
        }
    }
    // The array traces: every square size with every count and stride.
    for (const char* fn : {"tvkmTrace_ma_32f_L", "tvkmTrace_ma_64f_P"}) {
        const auto rows = functionRows(s_run->csv, fn);
        ASSERT_EQ(rows.size(), 48u);
        size_t k = 0;
        for (const char* size : {"3x3", "4x4", "5x5", "6x6", "10x10", "20x20"})
            for (const char* count : {"2", "10", "50", "250"})
                for (int stride = 0; stride < 2; ++stride, ++k) {
                    EXPECT_EQ(rows[k][3], size) << fn << " row " << k;
                    EXPECT_EQ(rows[k][4], count) << fn << " row " << k;
                }
    }
}

// Neither a -d value nor a key of the test's INI section replaces the
// single size 4x4 of the affine and 4x4 product tests: no row may name a
// size that was not timed.
TEST(M3dSuiteInput, AnInputSizeDoesNotReplaceTheFixedFourByFour)
{
    const struct {
        const char* what;
        std::string args, ini;
    } cases[] = {
        {"command line", "-dsize=10x10", ""},
        {"INI sections", "",
            "[tvkmAffineTransform3DH_mva_32f]\nsize=10x10\n[tvkmMul_mm4x4_32f]\nsize=10x10\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramOutput r = lumetra("-s- -mp_maffine_qx -mp_mmul4x4_qx " + c.args, c.ini);
        EXPECT_EQ(r.status, 0) << r.out;
        for (const char* fn : {"tvkmAffineTransform3DH_mva_32f", "tvkmMul_mm4x4_32f"}) {
            const auto rows = functionRows(r.csv, fn);
            EXPECT_EQ(rows.size(), std::string(fn).find("Affine") != std::string::npos ? 8u : 1u) << fn;
            for (const auto& row : rows)
                EXPECT_EQ(row[3], "4x4") << fn;
        }
        EXPECT_FALSE(std::regex_search(r.out, std::regex(R"((\n|^) ?size ?= ?10x10)"))) << r.out;
    }
}

// A fixed-size test narrows the shared size lists only while it runs: the
// trace after it (name order) steps through every square size again.
TEST(M3dSuiteInput, AfterAFixedSizeTestTheNextSeesTheConfiguredLists)
{
    const ProgramOutput r = lumetra("-f=tvkmLen_v3_32f -f=tvkmTrace_m_32f_P");
    EXPECT_EQ(r.status, 0) << r.out;
    const auto order = titles(r.out);
    ASSERT_EQ(order.size(), 2u) << r.out;
    EXPECT_EQ(order[0].first, "tvkmLen_v3_32f");
    EXPECT_NE(r.out.find("\n widthHeight = 3; 4; 5; 6; 10; 20\n"), std::string::npos) << r.out;
    EXPECT_EQ(functionRows(r.csv, "tvkmTrace_m_32f_P").size(), 6u);
}

// The fixed-size tests, and the P forms of one matrix, have no stride
// parameter of their own: their data is laid out at the element stride the
// shared parameter stands on.  After a test that steps "stride2" through
// the single input value 8, every data object of the tests after it (the
// work buffer aside) has its elements 8 bytes apart; with no such test
// before them they are packed.  Every test still ends OK.
TEST(M3dSuiteInput, TestsWithoutAStrideParameterPlaceElementsAtTheSharedStride)
{
    const char* const fixed[] = {"tvkmLen_v4_32f", "tvkmTranspose_m4_32f", "tvkmHermite_v3_32f",
        "tvkmProject_m4v3_32f", "tvkmAffineTransform_m4v3a_32f", "tvkmInvert_m4_32f", "tvkmTrace_m_32f_P"};
    std::string only;
    for (const char* fn : fixed)
        only += std::string(" -f=") + fn;
    const struct {
        const char* what;
        std::string args;
        const char* stride;
    } cases[] = {
        {"after a stride test", "-f=tvkmAdd_vv_32f" + only, "=8"},
        {"alone", only.substr(1), "=4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramOutput r = lumetra("-dstride2=8 -dlength=3 -dcount=2 -dwidthHeight=3 -LDATA " + c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        for (const char* fn : fixed) {
            SCOPED_TRACE(fn);
            const std::string block = testBlock(r.out, fn);
            ASSERT_FALSE(block.empty()) << r.out;
            EXPECT_EQ(resultWord(block, fn), "OK") << block;
            static const std::regex object(R"(======== Object \d+: (m\S+ \S+ .*)\n)");
            int objects = 0;
            for (auto it = std::sregex_iterator(block.begin(), block.end(), object);
                 it != std::sregex_iterator(); ++it, ++objects) {
                const std::string info = (*it)[1];
                EXPECT_TRUE(
                    std::regex_search(info, std::regex(R"( stride[02])" + std::string(c.stride) + "$")))
                    << info;
            }
            EXPECT_GE(objects, 4) << block;  // before and after the calls
        }
    }
}

}  // namespace
