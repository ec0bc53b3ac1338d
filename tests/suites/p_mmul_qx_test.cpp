// The matrix-product suite: its 88 registrations, the parameters and
// operand shapes each form gets, the divisor per multiply-accumulate, the
// argument lists its wrappers hand the library, and one batch run of the
// file through the program.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/common/programRun.h"
#include "tests/common/runText.h"
#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

// The registration order: per type the four single shapes (standard, P),
// then the twelve array shapes (standard, P, L).
std::vector<std::string> productNames()
{
    // Per type, 4 single shapes × 2 layouts = 8, then 12 array shapes × 3 layouts = 36: 44 per
    // type, 88 in all. Unlike the Gaxpy list, the type is the outermost loop, so every 32f name
    // precedes every 64f one.
    const char* single[] = {"mm", "tm", "mt", "tt"};
    const char* array[]
        = {"mma", "tma", "mta", "tta", "mam", "tam", "mat", "tat", "mama", "tama", "mata", "tata"};
    std::vector<std::string> names;
    for (const char* type : {"32f", "64f"}) {
        for (const char* shape : single)
            for (const char* layout : {"", "_P"})
                names.push_back(std::string("tvkmMul_") + shape + "_" + type + layout);
        for (const char* shape : array)
            for (const char* layout : {"", "_P", "_L"})
                names.push_back(std::string("tvkmMul_") + shape + "_" + type + layout);
    }
    return names;
}

using ProductSuite = SuiteFixture;

TEST_F(ProductSuite, RegistersTheEightyEightFunctionsInOrderWithTheirClass)
{
    // "cpMac" is also the unit that the batch run below finds in every performance row.
    expectRegistrations("p_mmul_qx", productNames(), "zqmTest_Mul", "cpMac", 2);
}

// Single standard forms and array standard and _L forms take stride2. Single _P forms take no
// stride and array _P forms take stride0. Only array forms have a count.
TEST_F(ProductSuite, ParametersFollowTheForm)
{
    const struct {
        const char* function;
        std::vector<std::string> parameters;
    } cases[] = {
        {"tvkmMul_mm_32f", {"size", "", "stride2"}},
        {"tvkmMul_tt_64f", {"size", "", "stride2"}},
        {"tvkmMul_mt_32f_P", {"size", "", ""}},
        {"tvkmMul_mma_32f", {"size", "count", "stride2"}},
        {"tvkmMul_tata_64f_L", {"size", "count", "stride2"}},
        {"tvkmMul_mam_32f_P", {"size", "count", "stride0"}},
        {"tvkmMul_tama_64f_P", {"size", "count", "stride0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(parametersOf(test(c.function)), c.parameters);
    }
}

// Operand shapes and the multiply-accumulates per call.
TEST_F(ProductSuite, OperandShapesAndDivisorFollowTheTransposition)
{
    // The divisor is H × H × W per matrix when operand 1 is untransposed and W × W × H when it is
    // transposed, times the count for array forms. For example, mm at 10x20 gives 20 × 20 × 10 =
    // 4000, tm at 10x20 gives 10 × 10 × 20 = 2000, and tama at 20x20 count 250 gives 8000 × 250 =
    // 2000000.
    const struct {
        const char* function;
        const char* size;
        const char* count;
        int src2Width, src2Height, n;
        double divisor;
    } cases[] = {
        {"tvkmMul_mm_32f", "10x20", "2", 20, 10, 20, 4000},
        {"tvkmMul_tm_32f", "10x20", "2", 10, 20, 20, 2000},
        {"tvkmMul_mt_32f", "10x20", "2", 10, 20, 20, 4000},
        {"tvkmMul_tt_32f", "10x20", "2", 20, 10, 20, 2000},
        {"tvkmMul_mm_32f", "20x10", "2", 10, 20, 20, 2000},
        {"tvkmMul_tm_32f", "20x10", "2", 20, 10, 20, 4000},
        {"tvkmMul_mama_32f", "20x20", "250", 20, 20, 20, 2000000},
        {"tvkmMul_tama_64f_P", "20x20", "250", 20, 20, 20, 2000000},
        {"tvkmMul_mat_64f_L", "5x5", "10", 5, 5, 5, 1250},
        // 2^32 multiply-accumulates: a 32-bit product would wrap to 0.
        {"tvkmMul_mma_32f", "1024x1024", "4", 1024, 1024, 1024, 4294967296.0},
    };
    for (const auto& c : cases) {
        // The message carries size and count because mm and tm each appear at two sizes.
        SCOPED_TRACE(::testing::Message() << c.function << " " << c.size << " count " << c.count);
        zqmTest& t = test(c.function);
        SuiteCombination combination(t, c.size, c.count, "8");
        ASSERT_TRUE(combination.built());
        EXPECT_EQ(gm_pSrc1.m_width, gm_width);
        EXPECT_EQ(gm_pSrc1.m_height, gm_height);
        EXPECT_EQ(gm_pSrc2.m_width, c.src2Width);
        EXPECT_EQ(gm_pSrc2.m_height, c.src2Height);
        // The destination is n × n in every row, with n the larger of W and H: 20 for both 10x20
        // and 20x10.
        EXPECT_EQ(gm_pDst.m_width, c.n);
        EXPECT_EQ(gm_pDst.m_height, c.n);
        // Every object holds gm_count matrices, single operands included.
        EXPECT_EQ(gm_pSrc1.m_count, gm_count);
        EXPECT_EQ(gm_pSrc2.m_count, gm_count);
        EXPECT_EQ(gm_pDst.m_count, gm_count);
        EXPECT_EQ(t.getDivisor(), c.divisor);
    }
}

// A single form ignores the requested count: at "250" gm_count is still 1, and the divisor stays
// the 10 × 10 × 20 = 2000 of tm at 10x20.
TEST_F(ProductSuite, SingleFormsCountOneMatrix)
{
    zqmTest& t = test("tvkmMul_tm_64f");
    SuiteCombination combination(t, "10x20", "250", "8");
    ASSERT_TRUE(combination.built());
    EXPECT_EQ(gm_count, 1);
    EXPECT_EQ(t.getDivisor(), 2000);
}

// The worked argument lists: per type each of the eleven patterns, written
// out as the library call they stand for, at W 10, H 20 (operand 2 is
// 20 x 10 when both or neither operand is transposed, else 10 x 20).
#define PRODUCT_PATTERNS(T)                                                                                  \
    {"tvkmMul_mm_" #T,                                                                                       \
        [] {                                                                                                 \
            return tvkmMul_mm_##T(gm_pSrc1.m_pData##T, gm_src1Stride1, gm_src1Stride2, 10, 20,               \
                gm_pSrc2.m_pData##T, gm_src2Stride1, gm_src2Stride2, 20, 10, gm_pDst.m_pData##T,             \
                gm_dstStride1, gm_dstStride2);                                                               \
        }},                                                                                                  \
        {"tvkmMul_tt_" #T "_P",                                                                              \
            [] {                                                                                             \
                return tvkmMul_tt_##T##_P(gm_pSrc1.m_ptrArray##T, 0, 10, 20, gm_pSrc2.m_ptrArray##T, 0, 20,  \
                    10, gm_pDst.m_ptrArray##T, 0);                                                           \
            }},                                                                                              \
        {"tvkmMul_mma_" #T,                                                                                  \
            [] {                                                                                             \
                return tvkmMul_mma_##T(gm_pSrc1.m_pData##T, gm_src1Stride1, gm_src1Stride2, 10, 20,          \
                    gm_pSrc2.m_pData##T, gm_src2Stride0, gm_src2Stride1, gm_src2Stride2, 20, 10,             \
                    gm_pDst.m_pData##T, gm_dstStride0, gm_dstStride1, gm_dstStride2, gm_count);              \
            }},                                                                                              \
        {"tvkmMul_mma_" #T "_P",                                                                             \
            [] {                                                                                             \
                return tvkmMul_mma_##T##_P(gm_pSrc1.m_ptrArray##T, 0, 10, 20, gm_pSrc2.m_ptrArray##T, 0,     \
                    gm_src2Stride0, 20, 10, gm_pDst.m_ptrArray##T, 0, gm_dstStride0, gm_count);              \
            }},                                                                                              \
        {"tvkmMul_mta_" #T "_L",                                                                             \
            [] {                                                                                             \
                return tvkmMul_mta_##T##_L(gm_pSrc1.m_pData##T, gm_src1Stride1, gm_src1Stride2, 10, 20,      \
                    gm_pSrc2.m_ptrArray##T, 0, gm_src2Stride1, gm_src2Stride2, 10, 20,                       \
                    gm_pDst.m_ptrArray##T, 0, gm_dstStride1, gm_dstStride2, gm_count);                       \
            }},                                                                                              \
        {"tvkmMul_mam_" #T,                                                                                  \
            [] {                                                                                             \
                return tvkmMul_mam_##T(gm_pSrc1.m_pData##T, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2,  \
                    10, 20, gm_pSrc2.m_pData##T, gm_src2Stride1, gm_src2Stride2, 20, 10, gm_pDst.m_pData##T, \
                    gm_dstStride0, gm_dstStride1, gm_dstStride2, gm_count);                                  \
            }},                                                                                              \
        {"tvkmMul_tam_" #T "_P",                                                                             \
            [] {                                                                                             \
                return tvkmMul_tam_##T##_P(gm_pSrc1.m_ptrArray##T, 0, gm_src1Stride0, 10, 20,                \
                    gm_pSrc2.m_ptrArray##T, 0, 10, 20, gm_pDst.m_ptrArray##T, 0, gm_dstStride0, gm_count);   \
            }},                                                                                              \
        {"tvkmMul_mat_" #T "_L",                                                                             \
            [] {                                                                                             \
                return tvkmMul_mat_##T##_L(gm_pSrc1.m_ptrArray##T, 0, gm_src1Stride1, gm_src1Stride2, 10,    \
                    20, gm_pSrc2.m_pData##T, gm_src2Stride1, gm_src2Stride2, 10, 20, gm_pDst.m_ptrArray##T,  \
                    0, gm_dstStride1, gm_dstStride2, gm_count);                                              \
            }},                                                                                              \
        {"tvkmMul_tama_" #T,                                                                                 \
            [] {                                                                                             \
                return tvkmMul_tama_##T(gm_pSrc1.m_pData##T, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2, \
                    10, 20, gm_pSrc2.m_pData##T, gm_src2Stride0, gm_src2Stride1, gm_src2Stride2, 10, 20,     \
                    gm_pDst.m_pData##T, gm_dstStride0, gm_dstStride1, gm_dstStride2, gm_count);              \
            }},                                                                                              \
        {"tvkmMul_mama_" #T "_P", [] {                                                                       \
             return tvkmMul_mama_##T##_P(gm_pSrc1.m_ptrArray##T, 0, gm_src1Stride0, 10, 20,                  \
                 gm_pSrc2.m_ptrArray##T, 0, gm_src2Stride0, 20, 10, gm_pDst.m_ptrArray##T, 0, gm_dstStride0, \
                 gm_count);                                                                                  \
         }},                                                                                                 \
    {                                                                                                        \
        "tvkmMul_mama_" #T "_L", [] {                                                                        \
            return tvkmMul_mama_##T##_L(gm_pSrc1.m_ptrArray##T, 0, gm_src1Stride1, gm_src1Stride2, 10, 20,   \
                gm_pSrc2.m_ptrArray##T, 0, gm_src2Stride1, gm_src2Stride2, 20, 10, gm_pDst.m_ptrArray##T, 0, \
                gm_dstStride1, gm_dstStride2, gm_count);                                                     \
        }                                                                                                    \
    }

TEST_F(ProductSuite, WrappersPassTheArgumentListsOfTheElevenPatterns)
{
    // Eleven patterns per type give 22 cases. In each expansion, #T pastes the type into the name
    // string and ##T into the function and pointer member names.
    const struct {
        const char* function;
        std::function<TvkStatus()> direct;
    } cases[] = {PRODUCT_PATTERNS(32f), PRODUCT_PATTERNS(64f)};
    // The lambdas name gm_ stride variables rather than numbers, so the check is about which
    // stride lands in which slot. The sizes 10 and 20 and the offsets 0 are literals that hold
    // only because every case builds "10x20".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        zqmTest& t = test(c.function);
        // Element strides above the element size, so that no stride can
        // stand in for another unnoticed.
        SuiteCombination combination(
            t, "10x20", "2", std::string(c.function).find("32f") != std::string::npos ? "8" : "16");
        ASSERT_TRUE(combination.built());
        expectWrapperPassesTheArgumentsOf(t, c.direct);
    }
}

// ---- the file run through the program ----

class ProductSuiteRun : public SharedProgramRun<ProductSuiteRun> {
public:
    // Runs the program on p_mmul_qx alone; this fixture's tests read the result through s_run
    // instead of starting the program themselves.
    static ProgramOutput sharedRun()
    {
        return runProgram({.args = "-s- -m=p_mmul_qx -dMethod=Manual -dNumLoops=1"});
    }
};

TEST_F(ProductSuiteRun, EveryTestSucceedsOnEveryCombinationPerMultiplyAccumulate)
{
    const ProgramOutput& r = *s_run;
    EXPECT_EQ(r.status, 0) << r.out;
    // Summary rows are picked by the "tvkmMul_" prefix. The columns read are 0 name, 6 class, 8
    // file and 9 result, so each row needs at least 10 cells.
    const auto sum = tableRows(r.sum, "tvkmMul_");
    std::vector<std::string> order;
    for (const auto& cells : sum) {
        ASSERT_GE(cells.size(), 10u);
        order.push_back(cells[0]);
        EXPECT_EQ(cells[6], "zqmTest_Mul") << cells[0];
        EXPECT_EQ(cells[8], "p_mmul_qx") << cells[0];
        EXPECT_EQ(cells[9], "OK") << cells[0];
    }
    // The summary keeps registration order, so it must equal productNames() exactly.
    EXPECT_EQ(order, productNames());
    const auto perf = tableRows(r.csv, "tvkmMul_");
    // 4800 performance rows are expected for the file's default combinations. Rows of 11 cells or
    // fewer are skipped, and every unit in cell 11 that remains must read cpMac.
    EXPECT_EQ(perf.size(), 4800u);
    std::set<std::string> units;
    for (const auto& cells : perf)
        if (cells.size() > 11)
            units.insert(cells[11]);
    EXPECT_EQ(units, std::set<std::string>{"cpMac"});
}

TEST(ProductSuiteModes, HotModeTimesOnlyTheHotProductOnItsHotLines)
{
    // Only tvkmMul_mam_32f is timed: four sizes from 3x3 to 6x6 at two strides make 8 rows, each
    // at count 250.
    const ProgramOutput r = runProgram({.args = "-HONLY -m=p_mmul_qx -dMethod=Manual -dNumLoops=1"});
    EXPECT_EQ(r.status, 0) << r.out;
    const auto perf = tableRows(r.csv, "tvkmMul_");
    EXPECT_EQ(perf.size(), 8u) << r.csv;  // 3x3 to 6x6, two strides
    const std::regex hotLine(R"(^[3-6]x[3-6]$)");
    for (const auto& cells : perf) {
        ASSERT_GE(cells.size(), 5u);
        EXPECT_EQ(rowFunction(cells), "tvkmMul_mam_32f");
        EXPECT_TRUE(std::regex_match(cells[3], hotLine)) << cells[3];
        // The regex alone would accept 3x5; matching the first and third characters keeps only
        // square sizes.
        EXPECT_EQ(cells[3][0], cells[3][2]);
        EXPECT_EQ(cells[4], "250");
    }
}

TEST(ProductSuiteModes, QuickModeKeepsRegistrationOrderAfterLaterNamedFiles)
{
    // Enumeration only: the list as it stands before any test runs.
    const ProgramOutput r = runProgram({.args = "-e -s-"});
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> files;
    std::vector<std::string> products;
    // Group 1 is the test name and group 3 its file, after a leading index and separated by tabs,
    // with an optional trailing tab.
    const std::regex entry(R"(^ +[0-9]+\t(\S+)\t(\S+)\t(\S+)\t?$)");
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        // rfind at position 0 matches only at the start, so names with the "__bq" prefix are
        // skipped.
        if (!std::regex_match(line, m, entry) || m[1].str().rfind("__bq", 0) == 0)
            continue;
        // A file is appended only when it differs from the previous one. A file whose tests were
        // split would therefore appear twice and could not equal its sorted copy, so the sort
        // check covers grouping as well as descending order.
        if (files.empty() || files.back() != m[3].str())
            files.push_back(m[3]);
        if (m[3] == "p_mmul_qx")
            products.push_back(m[1]);
    }
    // Within p_mmul_qx the enumeration keeps registration order.
    EXPECT_EQ(products, productNames());
    // Each file's tests stand together, files in descending name order.
    std::vector<std::string> sorted = files;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(files, sorted);
}

}  // namespace
