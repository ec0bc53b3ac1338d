// The Gaxpy suite: its 16 registrations, the four operands it builds, the
// parameters and divisors per form, and the argument lists of the worked
// examples with their strides as numbers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

// Builds the expected names in registration order: per shape, per layout, then 32f before 64f. So
// mv gives tvkmGaxpy_mv_32f, tvkmGaxpy_mv_64f, tvkmGaxpy_mv_32f_P, tvkmGaxpy_mv_64f_P, and (2 + 3
// + 3) layouts × 2 types = 16.
std::vector<std::string> gaxpyNames()
{
    // The empty layout string is the standard form; mv alone has no "_L" entry.
    const struct {
        const char* shape;
        std::vector<const char*> layouts;
    } forms[] = {{"mv", {"", "_P"}}, {"mva", {"", "_P", "_L"}}, {"mvav", {"", "_P", "_L"}}};
    std::vector<std::string> names;
    for (const auto& f : forms)
        for (const char* layout : f.layouts)
            for (const char* type : {"32f", "64f"})
                names.push_back(std::string("tvkmGaxpy_") + f.shape + "_" + type + layout);
    return names;
}

using GaxpySuite = SuiteFixture;

TEST_F(GaxpySuite, RegistersTheSixteenFunctionsInOrderWithTheirClass)
{
    expectRegistrations("p_mgaxpy_qx", gaxpyNames(), "TimmGaxpy", "e", 3);
}

// Standard and _L forms take stride2, the single _P form takes no stride and array _P forms take
// stride0; only mv lacks a count, shown by the empty middle entry.
TEST_F(GaxpySuite, ParametersFollowTheForm)
{
    const struct {
        const char* function;
        std::vector<std::string> parameters;
    } cases[] = {
        {"tvkmGaxpy_mv_32f", {"size", "", "stride2"}},
        {"tvkmGaxpy_mv_64f_P", {"size", "", ""}},
        {"tvkmGaxpy_mva_32f_L", {"size", "count", "stride2"}},
        {"tvkmGaxpy_mvav_64f_P", {"size", "count", "stride0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(parametersOf(test(c.function)), c.parameters);
    }
}

// The divisors equal width × height × destination count: 20 × 10 × 2 = 400 for mva, 20 × 10 × 1 =
// 200 for mv even at count 250, and 10 × 10 × 50 = 5000 for mvav_64f_L.
TEST_F(GaxpySuite, OneMatrixThreeVectorsAndThePerElementDivisor)
{
    const struct {
        const char* function;
        const char* size;
        const char* count;
        int x[2], y[2], d[2];  // elements, vectors
        double divisor;
    } cases[] = {
        {"tvkmGaxpy_mva_32f", "20x10", "2", {20, 2}, {10, 2}, {10, 2}, 400},
        {"tvkmGaxpy_mvav_32f", "20x10", "2", {20, 2}, {10, 1}, {10, 2}, 400},
        {"tvkmGaxpy_mv_32f", "20x10", "250", {20, 1}, {10, 1}, {10, 1}, 200},
        {"tvkmGaxpy_mvav_64f_L", "10x10", "50", {10, 50}, {10, 1}, {10, 50}, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        SuiteCombination combination(test(c.function), c.size, c.count, "8");
        ASSERT_TRUE(combination.built());
        EXPECT_EQ(gm_pSrc1.m_width, gm_width);
        EXPECT_EQ(gm_pSrc1.m_height, gm_height);
        // The matrix is single in every form, even when the vectors hold several.
        EXPECT_EQ(gm_pSrc1.m_count, 1);
        const zqmMatrice* vectors[] = {&gm_pSrc2, &gm_pSrc3, &gm_pDst};
        // At 20x10 the first vector has the width's 20 elements and the other two the height's 10;
        // mva makes both sources arrays, mvav keeps the third single, mv keeps all single.
        const int* shapes[] = {c.x, c.y, c.d};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(vectors[i]->m_width, shapes[i][0]) << "vector " << i;
            EXPECT_EQ(vectors[i]->m_height, 1) << "vector " << i;
            EXPECT_EQ(vectors[i]->m_count, shapes[i][1]) << "vector " << i;
        }
        EXPECT_EQ(test(c.function).getDivisor(), c.divisor);
    }
}

// The worked examples with every stride as the number the base gives it.
TEST_F(GaxpySuite, WrappersPassTheWorkedArgumentLists)
{
    const struct {
        const char* function;
        const char* size;
        const char* count;
        const char* stride;
        std::function<TvkStatus()> direct;
    } cases[] = {
        {"tvkmGaxpy_mva_32f", "20x10", "2", "4",
            [] {
                // The case's 20, 10, 4 and 2 appear literally; 128 is both the matrix row stride
                // and stride0 of the 20-element vector array, and 64 is stride0 of the 10-element
                // arrays.
                return tvkmGaxpy_mva_32f(gm_pSrc1.m_pData32f, 128, 4, 20, 10, gm_pSrc2.m_pData32f, 128, 4, 20,
                    gm_pSrc3.m_pData32f, 64, 4, 10, gm_pDst.m_pData32f, 64, 4, 2);
            }},
        {"tvkmGaxpy_mva_32f_P", "20x10", "2", "4",
            [] {
                // Each pointer array gets offset 0; the case's stride "4" follows the offset only
                // for vector arrays, never for the matrix.
                return tvkmGaxpy_mva_32f_P(gm_pSrc1.m_ptrArray32f, 0, 20, 10, gm_pSrc2.m_ptrArray32f, 0, 4,
                    20, gm_pSrc3.m_ptrArray32f, 0, 4, 10, gm_pDst.m_ptrArray32f, 0, 4, 2);
            }},
        {"tvkmGaxpy_mva_32f_L", "20x10", "2", "4",
            [] {
                return tvkmGaxpy_mva_32f_L(gm_pSrc1.m_pData32f, 128, 4, 20, 10, gm_pSrc2.m_ptrArray32f, 0, 4,
                    20, gm_pSrc3.m_ptrArray32f, 0, 4, 10, gm_pDst.m_ptrArray32f, 0, 4, 2);
            }},
        {"tvkmGaxpy_mv_32f", "20x10", "2", "4",
            [] {
                return tvkmGaxpy_mv_32f(gm_pSrc1.m_pData32f, 128, 4, 20, 10, gm_pSrc2.m_pData32f, 4, 20,
                    gm_pSrc3.m_pData32f, 4, 10, gm_pDst.m_pData32f, 4);
            }},
        {"tvkmGaxpy_mv_32f_P", "20x10", "2", "4",
            [] {
                return tvkmGaxpy_mv_32f_P(gm_pSrc1.m_ptrArray32f, 0, 20, 10, gm_pSrc2.m_ptrArray32f, 0, 20,
                    gm_pSrc3.m_ptrArray32f, 0, 10, gm_pDst.m_ptrArray32f, 0);
            }},
        {"tvkmGaxpy_mvav_32f", "20x10", "2", "4",
            [] {
                return tvkmGaxpy_mvav_32f(gm_pSrc1.m_pData32f, 128, 4, 20, 10, gm_pSrc2.m_pData32f, 128, 4,
                    20, gm_pSrc3.m_pData32f, 4, 10, gm_pDst.m_pData32f, 64, 4, 2);
            }},
        {"tvkmGaxpy_mvav_64f_P", "20x10", "2", "8",
            [] {
                return tvkmGaxpy_mvav_64f_P(gm_pSrc1.m_ptrArray64f, 0, 20, 10, gm_pSrc2.m_ptrArray64f, 0, 8,
                    20, gm_pSrc3.m_ptrArray64f, 0, 10, gm_pDst.m_ptrArray64f, 0, 8, 2);
            }},
        {"tvkmGaxpy_mvav_64f_L", "10x10", "50", "16",
            [] {
                // At stride "16" and order 10 the row stride is 192; this _L form keeps the matrix
                // and the single third vector as plain data.
                return tvkmGaxpy_mvav_64f_L(gm_pSrc1.m_pData64f, 192, 16, 10, 10, gm_pSrc2.m_ptrArray64f, 0,
                    16, 10, gm_pSrc3.m_pData64f, 16, 10, gm_pDst.m_ptrArray64f, 0, 16, 50);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        zqmTest& t = test(c.function);
        SuiteCombination combination(t, c.size, c.count, c.stride);
        ASSERT_TRUE(combination.built());
        // The lambda reads the gm_ pointers of this case's combination, so the comparison runs
        // here, after built().
        expectWrapperPassesTheArgumentsOf(t, c.direct);
    }
}

}  // namespace
