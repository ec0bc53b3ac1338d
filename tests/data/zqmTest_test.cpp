#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "support/bqException.h"
#include "support/bqTrace.h"
#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "tests/common/streamCapture.h"
#include "zqmTestSupport.h"

namespace {

using Names = std::vector<std::string>;

struct ParmRow {
    const char* name;
    int sources;
    Names parms;        // size, count, stride ("" = placeholder)
    bqParameter* size;  // the shared object appended for the size
    bool stride64;      // the stride entry is the 64f parameter
    int combinations;   // with the default values
};

class ZqmTestParms : public ZqmFixture { };

TEST_F(ZqmTestParms, NameChoosesParametersAndRowCount)
{
    const ParmRow rows[] = {
        {"tvkmAdd_vava_32f", 2, {"length", "count", "stride2"}, &gm_lengthParm, false, 64},
        {"tvkmAdd_vava_32f_P", 2, {"length", "count", "stride0"}, &gm_lengthParm, false, 64},
        {"tvkmAdd_mm_32f", 2, {"size", "", "stride2"}, &gm_sizeParm, false, 16},
        {"tvkmAdd_mm_32f_P", 2, {"size", "", ""}, &gm_sizeParm, false, 8},
        {"tvkmMul_mam_64f_L", 2, {"size", "count", "stride2"}, &gm_sizeParm, true, 64},
        {"tvkmCopy_ma_32f_SP", 1, {"size", "count", "stride2"}, &gm_sizeParm, false, 64},
        {"tvkmInvert_m4_32f", 1, {"widthHeight", "", ""}, &gm_widthHeightParm, false, 1},
        {"tvkmAdd_v3_32f", 2, {"length", "", ""}, &gm_lengthParm, false, 1},
        {"tvkmAffineTransform_m4v3_32f", 2, {"widthHeight", "", ""}, &gm_widthHeightParm, false, 1},
    };
    for (const ParmRow& row : rows) {
        SCOPED_TRACE(row.name);
        ProbeTest test(row.name, row.sources);
        ASSERT_TRUE(test.canStart());
        EXPECT_EQ(parmNames(test), row.parms);
        ASSERT_EQ(test.m_parmList.count(), 3);
        EXPECT_EQ(test.m_parmList.head()->value, row.size);
        bqParameter* stride = test.m_parmList.endMarker()->prev->value;
        if (!row.parms[2].empty()) {
            EXPECT_EQ(stride,
                row.stride64 ? static_cast<bqParameter*>(&gm_minStrideParm_64f)
                             : static_cast<bqParameter*>(&gm_minStrideParm_32f));
        }
        EXPECT_EQ(forEachCombination(test), row.combinations);
        test.flushStart();
    }
}

TEST_F(ZqmTestParms, DefaultValueLists)
{
    EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{3, 4, 5, 6, 10, 20, 80, 160}));
    EXPECT_EQ(values(gm_widthHeightParm), (std::vector<unsigned>{3, 4, 5, 6, 10, 20}));
    EXPECT_STREQ(gm_sizeParm.defaultString().c_str(), "3x3; 4x4; 5x5; 6x6; 10x10; 10x20; 20x10; 20x20");
    std::vector<int> counts;
    for (bool on = gm_countParm.firstValue(); on; on = gm_countParm.nextValue())
        counts.push_back(gm_countParm.m_value);
    EXPECT_EQ(counts, (std::vector<int>{2, 10, 50, 250}));
    EXPECT_EQ(values(gm_minStrideParm_32f), (std::vector<unsigned>{4, 8}));
    EXPECT_EQ(values(gm_minStrideParm_64f), (std::vector<unsigned>{8, 16}));
    EXPECT_STREQ(gm_minStrideParm_32f.m_description.c_str(), "minStride_for_32f");
}

TEST_F(ZqmTestParms, FixedSizeNarrowsForItsOwnTestOnly)
{
    ProbeTest fixed("tvkmInvert_m4_32f");
    fixed.canStart();
    EXPECT_EQ(values(gm_widthHeightParm), (std::vector<unsigned>{4}));
    EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{4}));
    fixed.flushStart();
    EXPECT_EQ(values(gm_widthHeightParm), (std::vector<unsigned>{3, 4, 5, 6, 10, 20}));
    EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{3, 4, 5, 6, 10, 20, 80, 160}));
    EXPECT_TRUE(gm_widthHeightParm.m_input);

    // The quiet start-and-stop pass of the parameter selection restores too,
    // including the input flag that the selection uses as its mark.
    gm_widthHeightParm.m_input = false;
    fixed.startAndStop();
    EXPECT_EQ(values(gm_widthHeightParm).size(), 6u);
    EXPECT_FALSE(gm_widthHeightParm.m_input);
    gm_widthHeightParm.m_input = true;

    ProbeTest next("tvkmInvert_ma_32f");
    next.m_quad = 1;
    next.canStart();
    EXPECT_EQ(forEachCombination(next), 6 * 4 * 2);
    next.flushStart();
}

// A test whose data building ends the test by an exception; it notes the
// "length" values it saw.
class ThrowingProbe : public ProbeTest {
public:
    using ProbeTest::ProbeTest;
    bool initData() override
    {
        for (bool on = gm_lengthParm.firstValue(); on; on = gm_lengthParm.nextValue())
            m_seenLengths.push_back(gm_lengthParm.value());
        throw bqException(bqString("data building failed"));
    }
    std::vector<unsigned> m_seenLengths;
};

TEST_F(ZqmTestParms, NarrowedSizesComeBackWhenATestEndsByAnException)
{
    gm_lengthParm.translate("7; 9");  // as an input left them
    ThrowingProbe fixed("tvkmAdd_v3_32f", 2);
    {
        OstrmCapture out(1);
        EXPECT_EQ(fixed.run(), BQ_RES_EXCPTFAIL);
        EXPECT_NE(out.text().find("data building failed"), std::string::npos) << out.text();
    }
    EXPECT_EQ(fixed.m_seenLengths, (std::vector<unsigned>{3}));
    EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{7, 9}));
    EXPECT_TRUE(gm_lengthParm.m_input);
    EXPECT_EQ(values(gm_widthHeightParm), (std::vector<unsigned>{3, 4, 5, 6, 10, 20}));
}

// A test class narrows a shared parameter for itself; the parameter comes
// back with its values and its place in them.
class LengthThreeTest : public ProbeTest {
public:
    using ProbeTest::ProbeTest;
    bool canStart() override
    {
        if (!ProbeTest::canStart())
            return false;
        narrowParm(gm_lengthParm, 3);
        return true;
    }
};

TEST_F(ZqmTestParms, ATestClassNarrowsASharedParameterForItselfOnly)
{
    ASSERT_TRUE(gm_lengthParm.firstValue());
    ASSERT_TRUE(gm_lengthParm.nextValue());  // at 4
    LengthThreeTest test("tvkmAdd_vava_32f", 2);
    ASSERT_TRUE(test.canStart());
    std::vector<unsigned> lengths;
    forEachCombination(test, [&] { lengths.push_back(gm_lengthParm.value()); });
    EXPECT_EQ(std::set<unsigned>(lengths.begin(), lengths.end()), (std::set<unsigned>{3}));
    EXPECT_FALSE(gm_lengthParm.m_input);
    test.flushStart();

    EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{3, 4, 5, 6, 10, 20, 80, 160}));
    EXPECT_TRUE(gm_lengthParm.m_input);
    EXPECT_EQ(gm_lengthParm.value(), 4u);
    ASSERT_TRUE(gm_lengthParm.nextValue());
    EXPECT_EQ(gm_lengthParm.value(), 5u);
}

TEST_F(ZqmTestParms, RestoreKeepsAValueListGivenByTheInputs)
{
    gm_lengthParm.translate("7; 9");
    ProbeTest fixed("tvkmAdd_v2_32f", 2);
    fixed.canStart();
    fixed.flushStart();
    EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{7, 9}));
}

TEST_F(ZqmTestParms, InputCannotShrinkAFixedSize)
{
    g_istrm.dataList().set("widthHeight", "3");
    g_istrm.dataList().set("length", "2");
    ProbeTest fixed("tvkmInvert_m4_32f");
    fixed.canStart();
    {
        OstrmCapture out(1);
        fixed.parmsFromIstrm();
    }
    int n = forEachCombination(fixed, [&] {
        ASSERT_TRUE(fixed.initData());
        EXPECT_EQ(gm_width, 4);
        EXPECT_EQ(gm_height, 4);
        EXPECT_EQ(gm_pSrc.m_width, 4);
        EXPECT_EQ(gm_pSrc.m_height, 4);
        fixed.flushData();
    });
    EXPECT_EQ(n, 1);
    fixed.flushStart();

    // The same input reaches a test without a fixed size.
    ProbeTest free("tvkmInvert_ma_32f");
    free.m_quad = 1;
    free.canStart();
    {
        OstrmCapture out(1);
        free.parmsFromIstrm();
    }
    EXPECT_EQ(values(gm_widthHeightParm), (std::vector<unsigned>{3}));
    free.flushStart();
}

TEST_F(ZqmTestParms, StrideNameFollowsTheLayout)
{
    ProbeTest pointer("tvkmAdd_vava_64f_P", 2);
    pointer.canStart();
    EXPECT_STREQ(gm_minStrideParm_32f.m_name.c_str(), "stride0");
    EXPECT_STREQ(gm_minStrideParm_64f.m_name.c_str(), "stride0");
    pointer.flushStart();
    ProbeTest standard("tvkmAdd_vava_64f", 2);
    standard.canStart();
    EXPECT_STREQ(gm_minStrideParm_64f.m_name.c_str(), "stride2");
    EXPECT_STREQ(gm_minStrideParm_64f.m_description.c_str(), "minStride_for_64f");
    standard.flushStart();
}

TEST_F(ZqmTestParms, StrideBelowTheElementSizeIsRefused)
{
    struct Row {
        zqmStrideItr* parm;
        const char* text;
        bool accepted;
    };
    const Row rows[] = {
        {&gm_minStrideParm_32f, "2", false},
        {&gm_minStrideParm_32f, "4; 3", false},
        {&gm_minStrideParm_32f, "4294967295", false},
        {&gm_minStrideParm_32f, "0; 4; 5; 12", true},
        {&gm_minStrideParm_64f, "4", false},
        {&gm_minStrideParm_64f, "8; 12", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        zqmInitTestParameters();
        std::vector<unsigned> before = values(*row.parm);
        if (row.accepted) {
            EXPECT_NO_THROW(row.parm->translate(row.text));
            EXPECT_NE(values(*row.parm), before);
        } else {
            EXPECT_THROW(row.parm->translate(row.text), bqException);
            EXPECT_EQ(values(*row.parm), before);
        }
    }

    // Through the input: one error line, the value list stays.
    zqmInitTestParameters();
    g_istrm.dataList().set("stride2", "1");
    ProbeTest test("tvkmAdd_mm_32f", 2);
    test.canStart();
    OstrmCapture out(7);
    test.parmsFromIstrm();
    EXPECT_NE(out.text().find("-Invalid value of stride2 = 1\n"), std::string::npos) << out.text();
    EXPECT_EQ(values(gm_minStrideParm_32f), (std::vector<unsigned>{4, 8}));
    test.flushStart();
}

// Sizes and counts below 1 leave nothing to lay out: refused with the
// error line, the old values kept, instead of a memory error per test.
TEST_F(ZqmTestParms, SizesAndCountsBelowOneAreRefused)
{
    struct Row {
        bqParameter* parm;
        const char* text;
        const char* error;  // "" when accepted
    };
    const Row rows[] = {
        {&gm_lengthParm, "0", "Invalid value of length = 0"},
        {&gm_lengthParm, "3; 0", "Invalid value of length = 0"},
        {&gm_lengthParm, "5abc", "Invalid value of length = 5abc"},
        {&gm_lengthParm, "1; 0x10", ""},
        {&gm_widthHeightParm, "0", "Invalid value of widthHeight = 0"},
        {&gm_widthHeightParm, "4; 0x0", "Invalid value of widthHeight = 0x0"},
        {&gm_widthHeightParm, "1", ""},
        {&gm_countParm, "0", "Invalid value of count = 0"},
        {&gm_countParm, "-1; 2", "Invalid value of count = -1"},
        {&gm_countParm, "0; 250; +50", "Invalid value of count = 0"},
        {&gm_countParm, "-2; -250; *5", "Invalid value of count = -2"},
        {&gm_countParm, "250; 0; -50", "Invalid value of count = 0"},
        {&gm_countParm, "1; 250; *5", ""},
        {&gm_countParm, "1", ""},
        {&gm_sizeParm, "3x3x3", "Invalid value of size = 3x3x3"},
        {&gm_sizeParm, "0x0", "Invalid value of size = 0x0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.parm->m_name.c_str()) + " = " + row.text);
        zqmInitTestParameters();
        const std::string before = row.parm->defaultString().c_str();
        std::string error;
        try {
            row.parm->translate(row.text);
        } catch (bqException const& e) {
            error = e.info();
        }
        EXPECT_EQ(error, row.error);
        if (*row.error != '\0') {
            EXPECT_EQ(row.parm->defaultString().c_str(), before);
        }
    }
    zqmInitTestParameters();
}

class ZqmTestData : public ZqmFixture { };

TEST_F(ZqmTestData, VectorArraysOfTwoSources)
{
    ProbeTest test("tvkmAdd_vava_32f", 2);
    test.canStart();
    int n = forEachCombination(test, [&] {
        ASSERT_TRUE(test.initData());
        for (zqmMatrice* m : {&gm_pSrc1, &gm_pSrc2, &gm_pDst}) {
            EXPECT_EQ(m->m_width, gm_length);
            EXPECT_EQ(m->m_height, 1);
            EXPECT_EQ(m->m_count, gm_count);
            EXPECT_NE(m->m_pData32f, nullptr);
        }
        EXPECT_EQ(gm_pSrc.m_pData, nullptr);
        EXPECT_EQ(gm_pSrc3.m_pData, nullptr);
        EXPECT_EQ(gm_src1Stride2, static_cast<unsigned>(gm_minStride));
        EXPECT_EQ(gm_dstStride0, static_cast<unsigned>(gm_pDst.m_stride0));
        EXPECT_EQ(gm_srcStride0 + gm_srcStride1 + gm_srcStride2, 0u);
        EXPECT_EQ(test.getDivisor(), double(gm_length) * gm_count);
        test.flushData();
        EXPECT_EQ(gm_pSrc1.m_pData, nullptr);
        EXPECT_EQ(gm_pDst.m_pData, nullptr);
    });
    EXPECT_EQ(n, 64);
    test.flushStart();
}

TEST_F(ZqmTestData, PointerLayoutStridesSeparateTheMatrices)
{
    ProbeTest test("tvkmAdd_vava_32f_P", 2);
    test.canStart();
    forEachCombination(test, [&] {
        ASSERT_TRUE(test.initData());
        unsigned rounded = (unsigned(gm_count) * unsigned(gm_minStride) + 63) / 64 * 64;
        EXPECT_EQ(gm_src1Stride0, unsigned(gm_minStride));
        EXPECT_EQ(gm_src1Stride2, rounded);
        EXPECT_EQ(gm_dstStride2, rounded);
        ASSERT_NE(gm_pSrc1.m_ptrArray32f, nullptr);
        test.flushData();
    });
    test.flushStart();
}

TEST_F(ZqmTestData, ShapesOfTransposedConstantAndDestination)
{
    gm_sizeParm.translate("10x20");
    ProbeTest test("tvkmAdd_tm_32f", 2);
    test.canStart();
    forEachCombination(test, [&] {
        ASSERT_TRUE(test.initData());
        EXPECT_EQ(gm_width, 10);
        EXPECT_EQ(gm_height, 20);
        EXPECT_EQ(gm_count, 1);
        EXPECT_EQ(gm_pSrc1.m_width, 20);  // transposed: H x W
        EXPECT_EQ(gm_pSrc1.m_height, 10);
        EXPECT_EQ(gm_pSrc2.m_width, 10);
        EXPECT_EQ(gm_pSrc2.m_height, 20);
        EXPECT_EQ(gm_pDst.m_width, 20);  // always max(W, H) square
        EXPECT_EQ(gm_pDst.m_height, 20);
        test.flushData();
    });
    test.flushStart();

    ProbeTest constant("tvkmAdd_vca_64f_P", 2);
    constant.canStart();
    forEachCombination(constant, [&] {
        ASSERT_TRUE(constant.initData());
        EXPECT_EQ(gm_pSrc1.m_layout, zqmLayoutP);
        EXPECT_EQ(gm_pSrc2.m_layout, zqmLayoutStd);
        EXPECT_EQ(gm_pSrc2.m_width, 1);
        EXPECT_EQ(gm_pSrc2.m_count, gm_count);
        EXPECT_NE(gm_pSrc2.m_pData64f, nullptr);
        EXPECT_EQ(gm_pDst.m_layout, zqmLayoutP);
        constant.flushData();
    });
    constant.flushStart();
}

TEST_F(ZqmTestData, CountIsOneWithoutArrays)
{
    ProbeTest test("tvkmAdd_mm_32f", 2);
    test.canStart();
    forEachCombination(test, [&] {
        gm_countParm.firstValue();
        gm_countParm.nextValue();  // 10, left over by some other test
        ASSERT_TRUE(test.initData());
        EXPECT_EQ(gm_count, 1);
        EXPECT_EQ(gm_pDst.m_count, 1);
        test.flushData();
    });
    test.flushStart();
}

// A test without a stride parameter of its own (a fixed size, or one
// matrix or vector in the P layout) places its elements at the current value
// of its type's stride parameter: the element size while no test has stepped
// it, else the value the last test left it on.  Each block still holds every
// element at that stride.
TEST_F(ZqmTestData, TestWithoutStrideParameterTakesTheSharedStride)
{
    struct Row {
        const char* state;
        std::function<void()> leave;  // what the tests before left
        unsigned stride32, stride64;  // element strides of the data
    };
    const Row rows[] = {
        {"never stepped", [] {}, 4, 8},
        {"stopped on the second value",
            [] {
                gm_minStrideParm_32f.firstValue();
                gm_minStrideParm_32f.nextValue();
                gm_minStrideParm_64f.firstValue();
                gm_minStrideParm_64f.nextValue();
            },
            8, 16},
        {"a whole run of a stride test with input values",
            [] {
                const std::pair<const char*, zqmStrideItr*> before[]
                    = {{"tvkmAdd_vv_32f", &gm_minStrideParm_32f}, {"tvkmAdd_vv_64f", &gm_minStrideParm_64f}};
                for (const auto& [name, parm] : before) {
                    ProbeTest test(name, 2);
                    test.canStart();
                    parm->translate(parm == &gm_minStrideParm_32f ? "12; 20" : "24; 40");
                    forEachCombination(test);
                    test.flushStart();
                }
            },
            12, 24},
    };
    struct Probe {
        const char* name;
        zqmMatrice* source;
        unsigned* elementStride;  // the source's published element stride
    };
    const Probe probes[] = {
        {"tvkmLen_v4_32f", &gm_pSrc, &gm_srcStride2},
        {"tvkmTranspose_m4_32f", &gm_pSrc, &gm_srcStride2},
        {"tvkmInvert_m4_32f", &gm_pSrc, &gm_srcStride2},
        {"tvkmAffineTransform_m4v3a_32f", &gm_pSrc2, &gm_src2Stride2},
        {"tvkmAdd_mm_32f_P", &gm_pSrc1, &gm_src1Stride0},
        {"tvkmAdd_mm_64f_P", &gm_pSrc1, &gm_src1Stride0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        zqmInitTestParameters();
        row.leave();
        for (const Probe& probe : probes) {
            SCOPED_TRACE(probe.name);
            ProbeTest test(probe.name, probe.source == &gm_pSrc ? 1 : 2);
            test.canStart();
            forEachCombination(test, [&] {
                ASSERT_TRUE(test.initData());
                const bool is64 = std::string(probe.name).find("64f") != std::string::npos;
                const unsigned stride = is64 ? row.stride64 : row.stride32;
                EXPECT_EQ(*probe.elementStride, stride);
                const zqmMatrice& m = *probe.source;
                const long long item = is64 ? 8 : 4;
                // The last element lies in the block, in every layout.
                const long long last = (long long)(m.m_count - 1) * m.m_stride0
                    + (long long)(m.m_height - 1) * m.m_stride1 + (long long)(m.m_width - 1) * m.m_stride2;
                EXPECT_LE(last + item, m.m_length * item);
                test.flushData();
            });
            test.flushStart();
        }
    }
}

TEST_F(ZqmTestData, NoObjectsMeansNoDataAndZeroStrides)
{
    ProbeTest test("tvkmAdd_mm_32f", 0);
    test.m_dst = false;
    test.canStart();
    gm_srcStride1 = gm_dstStride2 = 99;
    forEachCombination(test, [&] {
        ASSERT_TRUE(test.initData());
        for (zqmMatrice* m : {&gm_pSrc, &gm_pSrc1, &gm_pSrc2, &gm_pSrc3, &gm_pDst})
            EXPECT_EQ(m->m_pData, nullptr);
        EXPECT_EQ(gm_srcStride1, 0u);
        EXPECT_EQ(gm_dstStride2, 0u);
        test.flushData();
    });
    test.flushStart();
}

TEST_F(ZqmTestData, WorkBufferDefaultLength)
{
    ProbeTest test("tvkmInvert_ma_64f");
    test.m_buffer = true;
    gm_sizeParm.translate("3x5");
    gm_countParm.translate("2");
    test.canStart();
    forEachCombination(test, [&] {
        ASSERT_TRUE(test.initData());
        EXPECT_EQ(gm_pBuffer.m_length, 2 * 2 * 5 * 5);
        EXPECT_NE(gm_pBuffer.m_p64f, nullptr);
        test.flushData();
    });
    test.flushStart();

    test.m_bufferSize = 7;
    test.beginTest();  // empties the parameter list, as the engine does
    test.canStart();
    forEachCombination(test, [&] {
        ASSERT_TRUE(test.initData());
        EXPECT_EQ(gm_pBuffer.m_length, 7);
        test.flushData();
        EXPECT_EQ(gm_pBuffer.m_pData, nullptr);
    });
    test.flushStart();
}

// Sizes whose data would not fit are refused with the memory error; they
// never wrap around to a small block.
TEST_F(ZqmTestData, OversizedCombinationsAreMemoryErrors)
{
    struct Row {
        const char* name;
        const char* parm;
        const char* value;
        bool buffer;
    };
    const Row rows[] = {
        {"tvkmAdd_vv_32f", "length", "4294967295", false}, {"tvkmAdd_vv_32f", "length", "2147483648", false},
        {"tvkmAdd_mm_32f", "size", "70000x70000", false}, {"tvkmAdd_mama_32f", "count", "2000000000", false},
        {"tvkmAdd_vava_32f_P", "count", "1000000000", false},
        {"tvkmInvert_m_32f", "size", "20x20", true},  // buffer with count below
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.parm + "=" + row.value);
        zqmInitTestParameters();
        ProbeTest test(row.name, 2);
        if (row.buffer) {
            test.m_sources = 0;
            test.m_dst = false;
            test.m_buffer = true;
        }
        g_istrm.dataList().clear();
        g_istrm.dataList().set(row.parm, row.value);
        test.canStart();
        {
            OstrmCapture quiet(1);
            test.parmsFromIstrm();
        }
        // The buffer row: a count the size-only name does not iterate.
        if (row.buffer) {
            test.m_useCount = true;
            gm_countParm.translate("100000000");
            gm_countParm.firstValue();
        }
        test.m_firstIteration = true;
        ASSERT_TRUE(test.canContinue());
        OstrmCapture out(1);
        EXPECT_FALSE(test.initData());
        EXPECT_NE(out.text().find("-- Memory error: can't allocate "), std::string::npos) << out.text();
        test.flushData();
        test.flushStart();
    }
}

TEST_F(ZqmTestData, DivisorIsNotTruncatedTo32Bits)
{
    ProbeTest test("tvkmAdd_mama_32f", 2);
    gm_width = 20;
    gm_height = 20;
    gm_count = 250;
    EXPECT_EQ(test.getDivisor(), 100000.0);
    gm_width = 65536;
    gm_height = 65536;
    gm_count = 2;
    EXPECT_EQ(test.getDivisor(), 8589934592.0);
    EXPECT_STREQ(test.getUnit().c_str(), "e");
}

TEST_F(ZqmTestData, InitDataTracesItsSteps)
{
    ProbeTest test("tvkmAdd_mm_32f", 2);
    test.canStart();
    test.m_firstIteration = true;
    ASSERT_TRUE(test.canContinue());
    OstrmCapture out(msgTrace);
    g_trace.setIndent(bqString());
    ASSERT_TRUE(test.initData());
    std::string text = out.text();
    size_t at = 0;
    for (const char* step : {"setMatriceParms", "initMatrices", "createMatrices", "setStrides"}) {
        size_t pos = text.find(step, at);
        EXPECT_NE(pos, std::string::npos) << step << "\n" << text;
        at = pos == std::string::npos ? at : pos;
    }
    test.flushData();
    test.flushStart();
}

TEST_F(ZqmTestData, SortOrderOfMatrixNames)
{
    ProbeTest a("tvkmAdd_mm_64f"), b("tvkmAdd_mm_32f_P"), c("tvkmAdd_mm_32f"), d("tvkmAdd_tm_32f");
    EXPECT_LT(c.compareFunc(&b), 0);
    EXPECT_LT(b.compareFunc(&a), 0);
    EXPECT_LT(a.compareFunc(&d), 0);
    EXPECT_EQ(c.compareFunc(&c), 0);
}

// Tests of the three kinds, some of one base name: a plain test, primitive
// tests and matrix tests.  The fixed 4x4 product and a matrix product are
// a pair where each test compared after the other.
TEST(ZqmTestOrder, TestsOfEveryKindSortAsOneOrder)
{
    bqTest plain(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr), "tvkmAdd", "p.cpp", "Plain");
    zqTest addPrimitive(nullptr, nullptr, nullptr, nullptr, "tvkmAdd_32f", "p.cpp", "Primitive//ZQ_REG");
    zqTest mul4x4(nullptr, nullptr, nullptr, nullptr, "tvkmMul_mm4x4_32f", "p.cpp", "Primitive//ZQ_REG");
    ProbeTest addMatrix("tvkmAdd_mm_32f"), mv("tvkmMul_mv_32f"), mama("tvkmMul_mama_32f"),
        mava("tvkmMul_mava_64f_P");
    const std::vector<bqTest*> tests = {&mava, &mul4x4, &mama, &addMatrix, &mv, &plain, &addPrimitive};
    EXPECT_EQ(listOrder::notOppositeBothWays(tests), std::vector<std::string>{});

    const std::vector<bqTest*> sorted = listOrder::sortedAsTheSession(tests);
    EXPECT_EQ(listOrder::outOfOrder(sorted), std::vector<std::string>{});
    // By base name; within one, the plain test, the primitive, the matrix
    // tests.  The 4x4 product's base name holds its operands.
    const std::vector<std::string> expected = {"tvkmAdd", "tvkmAdd_32f", "tvkmAdd_mm_32f", "tvkmMul_mv_32f",
        "tvkmMul_mama_32f", "tvkmMul_mava_64f_P", "tvkmMul_mm4x4_32f"};
    EXPECT_EQ(listOrder::namesOf(sorted), expected);
}

}  // namespace
