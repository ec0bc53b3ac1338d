// The copy suite's registrations (88 names in order, class, source file,
// info text), the parameters each form gets, the source count, and the
// worked examples: the objects each builds, its divisor, and the argument
// list its wrapper passes (the wrapper's result against a direct call with
// the list written out).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/common/runText.h"
#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

// The registration file name that testsOfFile, registeredTest and expectMatrixRegistrations filter
// on throughout this file.
const char kFile[] = "p_mcopy_qx";

// The names in registration order, from the suite's family rules.
std::vector<std::string> copyNames()
{
    std::vector<std::string> names;
    // The type loop sits outside the layout loop, so the three 32f identity names (plain, _P, _L)
    // come before the three 64f ones: six names in all.
    const char* types[] = {"32f", "64f"};
    for (const char* t : types)
        for (const char* lay : {"", "_P", "_L"})
            names.push_back(std::string("tvkmLoadIdentity_ma_") + t + lay);
    // Copy names end in a two-letter source-then-destination layout pair, giving 2 types × 2 kinds
    // × 9 pairs = 36 names such as tvkmCopy_va_32f_SS.
    for (const char* t : types)
        for (const char* kind : {"va", "ma"})
            for (const char* pair : {"SS", "SP", "SL", "LS", "PS", "LP", "LL", "PP", "PL"})
                names.push_back(std::string("tvkmCopy_") + kind + "_" + t + "_" + pair);
    // Each form holds the shape before '|' and the layout suffix after it, so "ma|_P" with 64f
    // yields tvkmTranspose_ma_64f_P. The base is the outermost loop, so every Transpose name
    // precedes every FrobNorm name: 2 × 2 × 5 = 20.
    for (const char* base : {"Transpose", "FrobNorm"})
        for (const char* t : types)
            for (const char* form : {"m|", "m|_P", "ma|", "ma|_P", "ma|_L"}) {
                const std::string f = form;
                names.push_back("tvkm" + std::string(base) + "_" + f.substr(0, f.find('|')) + "_" + t
                    + f.substr(f.find('|') + 1));
            }
    for (const char* t : types)
        for (const char* form : {"v|", "v|_P", "va|", "va|_P", "va|_L"}) {
            const std::string f = form;
            names.push_back("tvkmL2Norm_" + f.substr(0, f.find('|')) + "_" + t + f.substr(f.find('|') + 1));
        }
    // The dot product adds the vava shape to the norm's shapes, giving eight forms per type. With
    // the ten L2Norm names before it, the count is 6 + 36 + 20 + 10 + 16 = 88.
    for (const char* t : types)
        for (const char* form : {"vv|", "vv|_P", "vav|", "vav|_P", "vav|_L", "vava|", "vava|_P", "vava|_L"}) {
            const std::string f = form;
            names.push_back(
                "tvkmDotProduct_" + f.substr(0, f.find('|')) + "_" + t + f.substr(f.find('|') + 1));
        }
    return names;
}

TEST(CopySuiteRegistration, EightyEightTestsInOrderWithTheirClassAndSource)
{
    const std::vector<std::string> want = copyNames();
    // This guards the generator itself. A miscounted list stops here rather than being blamed on
    // the registrations.
    ASSERT_EQ(want.size(), 88u);
    // No source for the identity, two for a dot product, else one.
    expectMatrixRegistrations(kFile, want, "TimmCopy", [](zqmTest& t) {
        const std::string fn = t.m_funcName.c_str();
        EXPECT_EQ(t.useSrcCount(), contains(fn, "LoadIdentity") ? 0 : contains(fn, "DotProduct") ? 2 : 1);
        // Every form, the sourceless identity included, writes a destination, and none asks for a
        // work buffer.
        EXPECT_TRUE(t.useDst());
        EXPECT_FALSE(t.useBuffer());
    });
}

class CopySuiteParms : public SuiteFixture { };

// Size, count and element stride by the name's shape; the stride parameter
// follows the source letter of a copy.
TEST_F(CopySuiteParms, EachFormGetsItsSizeCountAndStrideParameters)
{
    for (zqmTest* t : testsOfFile<zqmTest>(kFile)) {
        const std::string fn = t->m_funcName.c_str();
        SCOPED_TRACE(fn);
        // descr is the text between the first two underscores, that is, the shape.
        // tvkmCopy_ma_64f_PL gives "ma".
        const std::string descr
            = fn.substr(fn.find('_') + 1, fn.find('_', fn.find('_') + 1) - fn.find('_') - 1);
        // The last underscore-separated piece is either the type, meaning there is no layout
        // suffix and so a standard source, or a suffix whose first letter is the source layout.
        // "PL" gives 'P', "L" gives 'L' and "64f" gives 'S'.
        const std::string suffix = fn.substr(fn.rfind('_') + 1);
        const char src = suffix == "32f" || suffix == "64f" ? 'S' : suffix[0];
        // A shape starting with 'v' is a vector form and one containing 'a' is an array form. So
        // tvkmCopy_ma_64f_PL expects expectedParmNames(false, true, 'P').
        EXPECT_EQ(parametersOf(*t), expectedParmNames(descr[0] == 'v', contains(descr, "a"), src));
    }
}

// ---- worked examples ----

struct Geometry {
    // The global object read back once the combination is built.
    const zqmMatrice* object;
    // A vector has height 1, and a form built without a count has count 1.
    int width, height, count;
    int stride0, stride1, stride2;  // -1: not fixed by the example
};

struct Example {
    const char* fn;
    // size, length, count and stride are the parameter texts handed to SuiteCombination. At most
    // one of size and length is non-empty, and size wins when it is set.
    const char* size;
    const char* length;
    const char* count;
    const char* stride;
    std::vector<Geometry> objects;
    // Objects the form must leave without data, checked through both typed pointers.
    std::vector<const zqmMatrice*> absent;
    // The expected getDivisor. In these examples it is width × height (or length) × count of the
    // given parameters: 10x20 with count 2 gives 400, and length 80 with count 250 gives 20000.
    double divisor;
    std::function<TvkStatus()> direct;  // the call with the argument list written out
};

std::vector<Example> examples()
{
    // Standard and L rows are width × element stride rounded up to 64, and stride0 is height times
    // that: 20 × 4 = 80 rounds to 128, so stride0 is 20 × 128. In P objects stride0 is the element
    // stride and stride2 is count × stride rounded up to 64: 50 × 16 = 800 gives 832. stride1 is
    // width × stride2. The matrix destinations here are 20 by 20 whether the size reads 10x20 or
    // 20x10.
    return {
        {"tvkmLoadIdentity_ma_32f", "10x20", "", "2", "4", {{&gm_pDst, 20, 20, 2, 20 * 128, 128, 4}},
            {&gm_pSrc, &gm_pSrc1}, 400,
            [] {
                // With no source, the identity passes only the destination's data pointer and its
                // three strides, then the sizes.
                return tvkmLoadIdentity_ma_32f(gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride1,
                    gm_dstStride2, gm_width, gm_height, gm_count);
            }},
        {"tvkmLoadIdentity_ma_64f_P", "10x20", "", "2", "8", {{&gm_pDst, 20, 20, 2, 8, 20 * 64, 64}},
            {&gm_pSrc}, 400,
            [] {
                // A P object is passed as its pointer array, an offset of 0 and stride0, in place
                // of the three strides.
                return tvkmLoadIdentity_ma_64f_P(
                    gm_pDst.m_ptrArray64f, 0, gm_dstStride0, gm_width, gm_height, gm_count);
            }},
        {"tvkmCopy_ma_32f_SL", "20x10", "", "2", "8",
            {{&gm_pSrc, 20, 10, 2, 10 * 192, 192, 8}, {&gm_pDst, 20, 20, 2, 20 * 192, 192, 8}}, {}, 400,
            [] {
                // An L object is passed as its pointer array and 0, then stride1 and stride2. Here
                // only the destination is L.
                return tvkmCopy_ma_32f_SL(gm_pSrc.m_pData32f, gm_srcStride0, gm_srcStride1, gm_srcStride2,
                    gm_pDst.m_ptrArray32f, 0, gm_dstStride1, gm_dstStride2, gm_width, gm_height, gm_count);
            }},
        {"tvkmCopy_va_32f_SS", "", "80", "250", "4",
            {{&gm_pSrc, 80, 1, 250, 320, 320, 4}, {&gm_pDst, 80, 1, 250, 320, 320, 4}}, {}, 20000,
            [] {
                // Vector forms skip stride1, since every vector has height 1.
                return tvkmCopy_va_32f_SS(gm_pSrc.m_pData32f, gm_srcStride0, gm_srcStride2,
                    gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride2, gm_length, gm_count);
            }},
        {"tvkmCopy_ma_64f_PL", "10x20", "", "2", "8",
            {{&gm_pSrc, 10, 20, 2, 8, 640, 64}, {&gm_pDst, 20, 20, 2, -1, 192, 8}}, {}, 400,
            [] {
                // The L destination's stride0 is -1 in the table above because it is not passed
                // and so not checked.
                return tvkmCopy_ma_64f_PL(gm_pSrc.m_ptrArray64f, 0, gm_srcStride0, gm_pDst.m_ptrArray64f, 0,
                    gm_dstStride1, gm_dstStride2, gm_width, gm_height, gm_count);
            }},
        {"tvkmCopy_va_32f_SP", "", "5", "10", "4",
            {{&gm_pSrc, 5, 1, 10, 64, 64, 4}, {&gm_pDst, 5, 1, 10, 4, 5 * 64, 64}}, {}, 50,
            [] {
                return tvkmCopy_va_32f_SP(gm_pSrc.m_pData32f, gm_srcStride0, gm_srcStride2,
                    gm_pDst.m_ptrArray32f, 0, gm_dstStride0, gm_length, gm_count);
            }},
        {"tvkmTranspose_m_32f", "10x20", "", "", "4",
            {{&gm_pSrc, 10, 20, 1, 20 * 64, 64, 4}, {&gm_pDst, 20, 20, 1, 20 * 128, 128, 4}}, {}, 200,
            [] {
                return tvkmTranspose_m_32f(gm_pSrc.m_pData32f, gm_srcStride1, gm_srcStride2, gm_width,
                    gm_height, gm_pDst.m_pData32f, gm_dstStride1, gm_dstStride2);
            }},
        {"tvkmTranspose_ma_64f_L", "20x10", "", "10", "16",
            {{&gm_pSrc, 20, 10, 10, 10 * 320, 320, 16}, {&gm_pDst, 20, 20, 10, 20 * 320, 320, 16}}, {}, 2000,
            [] {
                return tvkmTranspose_ma_64f_L(gm_pSrc.m_ptrArray64f, 0, gm_srcStride1, gm_srcStride2,
                    gm_width, gm_height, gm_pDst.m_ptrArray64f, 0, gm_dstStride1, gm_dstStride2, gm_count);
            }},
        {"tvkmFrobNorm_ma_64f_P", "10x20", "", "2", "8",
            {{&gm_pSrc, 10, 20, 2, 8, 640, 64}, {&gm_pDst, 20, 20, 2, 8, 20 * 64, 64}}, {}, 400,
            [] {
                // Only the source goes through pointers. The destination is passed as plain data
                // with no stride.
                return tvkmFrobNorm_ma_64f_P(gm_pSrc.m_ptrArray64f, 0, gm_srcStride0, gm_width, gm_height,
                    gm_pDst.m_pData64f, gm_count);
            }},
        {"tvkmFrobNorm_m_32f", "20x20", "", "", "4",
            {{&gm_pSrc, 20, 20, 1, 20 * 128, 128, 4}, {&gm_pDst, 20, 20, 1, 20 * 128, 128, 4}}, {}, 400,
            [] {
                return tvkmFrobNorm_m_32f(gm_pSrc.m_pData32f, gm_srcStride1, gm_srcStride2, gm_width,
                    gm_height, gm_pDst.m_pData32f);
            }},
        {"tvkmL2Norm_va_64f", "", "160", "250", "8",
            {{&gm_pSrc, 160, 1, 250, 1280, 1280, 8}, {&gm_pDst, 160, 1, 250, 1280, 1280, 8}}, {&gm_pSrc1},
            40000,
            [] {
                return tvkmL2Norm_va_64f(gm_pSrc.m_pData64f, gm_srcStride0, gm_srcStride2, gm_pDst.m_pData64f,
                    gm_length, gm_count);
            }},
        {"tvkmL2Norm_v_32f_P", "", "6", "", "", {{&gm_pSrc, 6, 1, 1, 4, 6 * 64, 64}}, {}, 6,
            [] { return tvkmL2Norm_v_32f_P(gm_pSrc.m_ptrArray32f, 0, gm_pDst.m_pData32f, gm_length); }},
        {"tvkmDotProduct_vv_64f", "", "10", "", "16",
            {{&gm_pSrc1, 10, 1, 1, 192, 192, 16}, {&gm_pSrc2, 10, 1, 1, 192, 192, 16}}, {&gm_pSrc}, 10,
            [] {
                // The dot product reads gm_pSrc1 and gm_pSrc2, which is why gm_pSrc is listed as
                // absent, and it passes no destination stride.
                return tvkmDotProduct_vv_64f(gm_pSrc1.m_pData64f, gm_src1Stride2, gm_pSrc2.m_pData64f,
                    gm_src2Stride2, gm_pDst.m_pData64f, gm_length);
            }},
        {"tvkmDotProduct_vav_32f_L", "", "4", "10", "8",
            {{&gm_pSrc1, 4, 1, 10, 64, 64, 8}, {&gm_pSrc2, 4, 1, 1, 64, 64, 8}}, {&gm_pSrc}, 40,
            [] {
                // In vav only the first source is an array, so gm_pSrc1 holds 10 vectors and
                // gm_pSrc2 holds one, and the divisor is 4 × 10 = 40.
                return tvkmDotProduct_vav_32f_L(gm_pSrc1.m_ptrArray32f, 0, gm_src1Stride2,
                    gm_pSrc2.m_pData32f, gm_src2Stride2, gm_pDst.m_pData32f, gm_length, gm_count);
            }},
        {"tvkmDotProduct_vava_64f_P", "", "3", "50", "16",
            {{&gm_pSrc1, 3, 1, 50, 16, 3 * 832, 832}, {&gm_pSrc2, 3, 1, 50, 16, 3 * 832, 832}}, {}, 150,
            [] {
                return tvkmDotProduct_vava_64f_P(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride0,
                    gm_pSrc2.m_ptrArray64f, 0, gm_src2Stride0, gm_pDst.m_pData64f, gm_length, gm_count);
            }},
    };
}

class CopySuiteExamples : public SuiteFixture { };

TEST_F(CopySuiteExamples, ObjectsDivisorsAndArgumentListsOfTheWorkedExamples)
{
    for (const Example& ex : examples()) {
        SCOPED_TRACE(ex.fn);
        zqmTest* t = registeredTest(ex.fn, kFile);
        ASSERT_NE(t, nullptr);
        // Builds the global objects for this single combination. Size is passed when it is
        // non-empty, otherwise length.
        SuiteCombination combination(*t, *ex.size ? ex.size : ex.length, ex.count, ex.stride);
        ASSERT_TRUE(combination.built());
        for (const Geometry& g : ex.objects) {
            EXPECT_EQ(g.object->m_width, g.width);
            EXPECT_EQ(g.object->m_height, g.height);
            EXPECT_EQ(g.object->m_count, g.count);
            // A -1 in the table skips only this stride0 check.
            if (g.stride0 >= 0) {
                EXPECT_EQ(g.object->m_stride0, g.stride0);
            }
            EXPECT_EQ(g.object->m_stride1, g.stride1);
            EXPECT_EQ(g.object->m_stride2, g.stride2);
        }
        // An absent object must have neither a 32f nor a 64f data block.
        for (const zqmMatrice* m : ex.absent)
            EXPECT_TRUE(m->m_pData32f == nullptr && m->m_pData64f == nullptr);
        EXPECT_EQ(t->getDivisor(), ex.divisor);
        // Runs the registered wrapper and compares its result with ex.direct, which reads the same
        // globals the combination just built.
        expectWrapperPassesTheArgumentsOf(*t, ex.direct);
    }
}

}  // namespace
