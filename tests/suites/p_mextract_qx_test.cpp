// The extraction suite's registrations (30 names in order, class, source),
// its parameters, and the worked examples: the source in the name's layout,
// the packed standard destination byte for byte, the divisor, and the
// argument list each wrapper passes (against a direct call written out).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

// The registration file name all lookups in this file filter on.
const char kFile[] = "p_mextract_qx";

std::vector<std::string> extractNames()
{
    std::vector<std::string> names;
    // Fifteen forms per type: v, m and t, each with an array variant (va, ma, ta) that also has an
    // _L layout. 2 × 15 = 30.
    for (const char* t : {"32f", "64f"})
        for (const char* form : {"v|", "v|_P", "va|", "va|_P", "va|_L", "m|", "m|_P", "t|", "t|_P", "ma|",
                 "ma|_P", "ma|_L", "ta|", "ta|_P", "ta|_L"}) {
            const std::string f = form;
            names.push_back("tvkmExtract_" + f.substr(0, f.find('|')) + "_" + t + f.substr(f.find('|') + 1));
        }
    return names;
}

TEST(ExtractSuiteRegistration, ThirtyTestsInOrderWithTheirClassAndSource)
{
    const std::vector<std::string> want = extractNames();
    ASSERT_EQ(want.size(), 30u);
    // No per-test check is passed, so only the names, their order, the class and the source are
    // compared.
    expectMatrixRegistrations(kFile, want, "zqmTest_Extract");
}

class ExtractSuiteParms : public SuiteFixture { };

TEST_F(ExtractSuiteParms, EachFormGetsItsSizeCountAndStrideParameters)
{
    for (zqmTest* t : testsOfFile<zqmTest>(kFile)) {
        const std::string fn = t->m_funcName.c_str();
        SCOPED_TRACE(fn);
        // "tvkmExtract_" is 12 characters, so descr is the shape, for example "ta". A two-letter
        // shape is an array form. The letter is 'P' only for _P names, so _L names expect the
        // standard parameters.
        const std::string descr = fn.substr(12, fn.find('_', 12) - 12);
        EXPECT_EQ(parametersOf(*t),
            expectedParmNames(
                descr[0] == 'v', descr.size() == 2, fn.substr(fn.size() - 2) == "_P" ? 'P' : 'S'));
    }
}

struct Object {
    int width, height, count, stride0, stride1, stride2;  // -1: not fixed by the example
};

struct Example {
    const char* fn;
    const char* size;
    const char* length;
    const char* count;
    const char* stride;
    Object src;
    Object dst;
    // The packed destination's block size in bytes.
    size_t dstBytes;
    double divisor;
    std::function<TvkStatus()> direct;
};

// width, height and count are always checked. A -1 in the example skips that one stride.
void expectObject(const zqmMatrice& m, const Object& o)
{
    EXPECT_EQ(m.m_width, o.width);
    EXPECT_EQ(m.m_height, o.height);
    EXPECT_EQ(m.m_count, o.count);
    for (auto [got, want] :
        {std::pair{m.m_stride0, o.stride0}, {m.m_stride1, o.stride1}, {m.m_stride2, o.stride2}})
        if (want >= 0) {
            EXPECT_EQ(got, want);
        }
}

class ExtractSuiteExamples : public SuiteFixture { };

TEST_F(ExtractSuiteExamples, GeometryDivisorsAndArgumentListsOfTheWorkedExamples)
{
    // Source rows are padded to 64 bytes while the destination is packed. For m_32f at 10x20 the
    // 40-byte source rows round to 64 (stride0 20 × 64 = 1280), but destination rows are exactly
    // 40 bytes, 800 bytes in all.
    const Example examples[] = {
        {"tvkmExtract_m_32f", "10x20", "", "", "4", {10, 20, 1, 1280, 64, 4}, {10, 20, 1, 800, 40, 4}, 800,
            200,
            [] {
                return tvkmExtract_m_32f(gm_pSrc.m_pData32f, gm_srcStride1, gm_srcStride2, gm_pDst.m_pData32f,
                    gm_width, gm_height);
            }},
        {"tvkmExtract_t_64f", "10x20", "", "", "8", {20, 10, 1, -1, 192, 8}, {10, 20, 1, 1600, 80, 8}, 1600,
            200,
            [] {
                // A t form's source is the given size transposed (20 wide, 10 high), while the
                // destination keeps 10x20: 10 × 8 × 20 = 1600 bytes.
                return tvkmExtract_t_64f(gm_pSrc.m_pData64f, gm_srcStride1, gm_srcStride2, gm_pDst.m_pData64f,
                    gm_width, gm_height);
            }},
        {"tvkmExtract_v_32f", "", "5", "", "4", {5, 1, 1, -1, -1, 4}, {5, 1, 1, 20, 20, 4}, 20, 5,
            [] {
                return tvkmExtract_v_32f(gm_pSrc.m_pData32f, gm_srcStride2, gm_pDst.m_pData32f, gm_length);
            }},
        {"tvkmExtract_va_64f_L", "", "3", "250", "8", {3, 1, 250, -1, -1, 8}, {3, 1, 250, 24, 24, 8}, 6000,
            750,
            [] {
                // Three 8-byte elements make 24-byte rows, so 250 vectors take 6000 bytes.
                return tvkmExtract_va_64f_L(
                    gm_pSrc.m_ptrArray64f, 0, gm_srcStride2, gm_pDst.m_pData64f, gm_length, gm_count);
            }},
        {"tvkmExtract_ma_32f_P", "20x10", "", "10", "4", {20, 10, 10, 4, 20 * 64, 64},
            {20, 10, 10, 800, 80, 4}, 8000, 2000,
            [] {
                // The P source has stride0 4, and count 10 × 4 = 40 rounds up to a stride2 of 64.
                // The packed destination takes 20 × 4 × 10 × 10 = 8000 bytes.
                return tvkmExtract_ma_32f_P(gm_pSrc.m_ptrArray32f, 0, gm_srcStride0, gm_pDst.m_pData32f,
                    gm_width, gm_height, gm_count);
            }},
        {"tvkmExtract_ma_32f_L", "20x10", "", "2", "4", {20, 10, 2, -1, 128, 4}, {20, 10, 2, 800, 80, 4},
            1600, 400,
            [] {
                return tvkmExtract_ma_32f_L(gm_pSrc.m_ptrArray32f, 0, gm_srcStride1, gm_srcStride2,
                    gm_pDst.m_pData32f, gm_width, gm_height, gm_count);
            }},
        // The element stride shapes the source only.
        {"tvkmExtract_ta_32f", "10x20", "", "2", "8", {20, 10, 2, 10 * 192, 192, 8}, {10, 20, 2, 800, 40, 4},
            1600, 400,
            [] {
                // The 8-byte stride widens the source rows to 192, yet the destination packs
                // 4-byte floats: 40-byte rows, 1600 bytes for both matrices.
                return tvkmExtract_ta_32f(gm_pSrc.m_pData32f, gm_srcStride0, gm_srcStride1, gm_srcStride2,
                    gm_pDst.m_pData32f, gm_width, gm_height, gm_count);
            }},
        {"tvkmExtract_ta_64f_P", "10x20", "", "2", "8", {20, 10, 2, 8, 20 * 64, 64}, {10, 20, 2, 1600, 80, 8},
            3200, 400,
            [] {
                return tvkmExtract_ta_64f_P(gm_pSrc.m_ptrArray64f, 0, gm_srcStride0, gm_pDst.m_pData64f,
                    gm_width, gm_height, gm_count);
            }},
    };
    for (const Example& ex : examples) {
        SCOPED_TRACE(ex.fn);
        zqmTest* t = registeredTest(ex.fn, kFile);
        ASSERT_NE(t, nullptr);
        SuiteCombination combination(*t, *ex.size ? ex.size : ex.length, ex.count, ex.stride);
        ASSERT_TRUE(combination.built());
        expectObject(gm_pSrc, ex.src);
        expectObject(gm_pDst, ex.dst);
        // Whatever the source's layout, the destination is in standard layout.
        EXPECT_EQ(gm_pDst.m_layout, zqmLayoutStd);
        // The block size is row bytes × height × count, for example 80 × 10 × 10 = 8000 for
        // ma_32f_P.
        EXPECT_EQ(blockBytes(gm_pDst).size(), ex.dstBytes);
        // Extraction never fills the second source.
        EXPECT_TRUE(gm_pSrc1.m_pData32f == nullptr && gm_pSrc1.m_pData64f == nullptr);
        EXPECT_EQ(t->getDivisor(), ex.divisor);
        expectWrapperPassesTheArgumentsOf(*t, ex.direct);
    }
}

}  // namespace
