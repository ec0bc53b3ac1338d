// The Saxpy and linear-combination suite: its 38 registrations, the
// parameters and divisors per form, the argument lists of the worked
// examples with their strides as numbers, and the scales, which are
// single-precision values also in the 64f forms.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

std::vector<std::string> saxpyNames()
{
    const struct {
        const char* family;
        std::vector<const char*> shapes;
    } families[] = {{"Saxpy", {"vv", "vva", "vav", "vava"}}, {"LComb", {"vv", "vav", "vava"}}};
    std::vector<std::string> names;
    for (const auto& f : families)
        for (const char* type : {"32f", "64f"})
            for (const char* shape : f.shapes)
                for (const char* layout : {"", "_P", "_L"})
                    if (std::string(shape) != "vv" || std::string(layout) != "_L")
                        names.push_back(std::string("tvkm") + f.family + "_" + shape + "_" + type + layout);
    return names;
}

using SaxpySuite = SuiteFixture;

TEST_F(SaxpySuite, RegistersTheThirtyEightFunctionsInOrderWithTheirClass)
{
    expectRegistrations("p_msaxpy_qx", saxpyNames(), "TimmSaxpy", "e", 2);
}

TEST_F(SaxpySuite, ParametersFollowTheForm)
{
    const struct {
        const char* function;
        std::vector<std::string> parameters;
    } cases[] = {
        {"tvkmSaxpy_vv_32f", {"length", "", "stride2"}},
        {"tvkmSaxpy_vv_64f_P", {"length", "", ""}},
        {"tvkmLComb_vv_32f_P", {"length", "", ""}},
        {"tvkmSaxpy_vva_32f_L", {"length", "count", "stride2"}},
        {"tvkmLComb_vav_64f_P", {"length", "count", "stride0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(parametersOf(test(c.function)), c.parameters);
    }
}

TEST_F(SaxpySuite, DivisorIsLengthTimesCount)
{
    const struct {
        const char* function;
        const char* length;
        const char* count;
        double divisor;
    } cases[] = {
        {"tvkmSaxpy_vva_32f", "10", "2", 20},
        {"tvkmSaxpy_vv_64f", "20", "250", 20},
        {"tvkmLComb_vav_32f_P", "5", "50", 250},
        {"tvkmLComb_vava_64f", "160", "250", 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        SuiteCombination combination(test(c.function), c.length, c.count, "8");
        ASSERT_TRUE(combination.built());
        EXPECT_EQ(test(c.function).getDivisor(), c.divisor);
    }
}

// The scales as the wrappers pass them: the single-precision literals, in
// the 64f forms widened.
const double kSaxpy64 = static_cast<double>(2.1f);
const double kFirst64 = static_cast<double>(0.6f);
const double kSecond64 = static_cast<double>(3.3f);

TEST(SaxpyScales, WidenedSinglePrecisionValues)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(2.1f), 0x40066666u);
    EXPECT_EQ(std::bit_cast<uint32_t>(0.6f), 0x3F19999Au);
    EXPECT_EQ(std::bit_cast<uint32_t>(3.3f), 0x40533333u);
    EXPECT_EQ(std::bit_cast<uint64_t>(kSaxpy64), 0x4000CCCCC0000000u);
    EXPECT_EQ(std::bit_cast<uint64_t>(kFirst64), 0x3FE3333340000000u);
    EXPECT_EQ(std::bit_cast<uint64_t>(kSecond64), 0x400A666660000000u);
}

// The worked examples with every stride as the number the base gives it.
// The 64f wrappers must give bit for bit what the widened scales give.
TEST_F(SaxpySuite, WrappersPassTheWorkedArgumentLists)
{
    const struct {
        const char* function;
        const char* length;
        const char* count;
        const char* stride;
        std::function<TvkStatus()> direct;
    } cases[] = {
        {"tvkmSaxpy_vva_32f", "10", "2", "4",
            [] {
                return tvkmSaxpy_vva_32f(gm_pSrc1.m_pData32f, 4, gm_pSrc2.m_pData32f, 64, 4,
                    gm_pDst.m_pData32f, 64, 4, 10, 2, 2.1f);
            }},
        {"tvkmSaxpy_vva_32f_P", "10", "2", "4",
            [] {
                return tvkmSaxpy_vva_32f_P(gm_pSrc1.m_ptrArray32f, 0, gm_pSrc2.m_ptrArray32f, 0, 4,
                    gm_pDst.m_ptrArray32f, 0, 4, 10, 2, 2.1f);
            }},
        {"tvkmSaxpy_vva_32f_L", "10", "2", "4",
            [] {
                return tvkmSaxpy_vva_32f_L(gm_pSrc1.m_pData32f, 4, gm_pSrc2.m_ptrArray32f, 0, 4,
                    gm_pDst.m_ptrArray32f, 0, 4, 10, 2, 2.1f);
            }},
        {"tvkmSaxpy_vv_64f", "20", "2", "8",
            [] {
                return tvkmSaxpy_vv_64f(
                    gm_pSrc1.m_pData64f, 8, gm_pSrc2.m_pData64f, 8, gm_pDst.m_pData64f, 8, 20, kSaxpy64);
            }},
        {"tvkmSaxpy_vav_64f_L", "20", "10", "16",
            [] {
                return tvkmSaxpy_vav_64f_L(gm_pSrc1.m_ptrArray64f, 0, 16, gm_pSrc2.m_pData64f, 16,
                    gm_pDst.m_ptrArray64f, 0, 16, 20, 10, kSaxpy64);
            }},
        {"tvkmSaxpy_vav_32f", "10", "2", "4",
            [] {
                return tvkmSaxpy_vav_32f(gm_pSrc1.m_pData32f, 64, 4, gm_pSrc2.m_pData32f, 4,
                    gm_pDst.m_pData32f, 64, 4, 10, 2, 2.1f);
            }},
        {"tvkmSaxpy_vava_64f", "10", "2", "8",
            [] {
                return tvkmSaxpy_vava_64f(gm_pSrc1.m_pData64f, 128, 8, gm_pSrc2.m_pData64f, 128, 8,
                    gm_pDst.m_pData64f, 128, 8, 10, 2, kSaxpy64);
            }},
        {"tvkmSaxpy_vava_32f_P", "10", "2", "4",
            [] {
                return tvkmSaxpy_vava_32f_P(gm_pSrc1.m_ptrArray32f, 0, 4, gm_pSrc2.m_ptrArray32f, 0, 4,
                    gm_pDst.m_ptrArray32f, 0, 4, 10, 2, 2.1f);
            }},
        {"tvkmSaxpy_vv_32f_P", "10", "2", "4",
            [] {
                return tvkmSaxpy_vv_32f_P(
                    gm_pSrc1.m_ptrArray32f, 0, gm_pSrc2.m_ptrArray32f, 0, gm_pDst.m_ptrArray32f, 0, 10, 2.1f);
            }},
        {"tvkmLComb_vav_32f", "10", "2", "4",
            [] {
                return tvkmLComb_vav_32f(gm_pSrc1.m_pData32f, 64, 4, gm_pSrc2.m_pData32f, 4,
                    gm_pDst.m_pData32f, 64, 4, 10, 2, 0.6f, 3.3f);
            }},
        {"tvkmLComb_vav_32f_P", "5", "50", "8",
            [] {
                return tvkmLComb_vav_32f_P(gm_pSrc1.m_ptrArray32f, 0, 8, gm_pSrc2.m_ptrArray32f, 0,
                    gm_pDst.m_ptrArray32f, 0, 8, 5, 50, 0.6f, 3.3f);
            }},
        {"tvkmLComb_vava_64f_L", "20", "10", "16",
            [] {
                return tvkmLComb_vava_64f_L(gm_pSrc1.m_ptrArray64f, 0, 16, gm_pSrc2.m_ptrArray64f, 0, 16,
                    gm_pDst.m_ptrArray64f, 0, 16, 20, 10, kFirst64, kSecond64);
            }},
        {"tvkmLComb_vv_64f_P", "20", "2", "8",
            [] {
                return tvkmLComb_vv_64f_P(gm_pSrc1.m_ptrArray64f, 0, gm_pSrc2.m_ptrArray64f, 0,
                    gm_pDst.m_ptrArray64f, 0, 20, kFirst64, kSecond64);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        zqmTest& t = test(c.function);
        SuiteCombination combination(t, c.length, c.count, c.stride);
        ASSERT_TRUE(combination.built());
        expectWrapperPassesTheArgumentsOf(t, c.direct);
    }
}

// The decimal doubles would give other results: the comparison above sees
// the difference between the widened and the nearest scale.
TEST_F(SaxpySuite, NearestDoubleScalesGiveOtherResults)
{
    zqmTest& t = test("tvkmLComb_vv_64f");
    SuiteCombination combination(t, "20", "2", "8");
    ASSERT_TRUE(combination.built());
    ASSERT_EQ(t.m_funcCall(), 0);
    const std::vector<double> byWrapper = elementsOf(gm_pDst);
    ASSERT_EQ(
        tvkmLComb_vv_64f(gm_pSrc1.m_pData64f, 8, gm_pSrc2.m_pData64f, 8, gm_pDst.m_pData64f, 8, 20, 0.6, 3.3),
        0);
    EXPECT_NE(byWrapper, elementsOf(gm_pDst));
}

}  // namespace
