/*
 * Drives `zqTest` through a probe subclass and its static `checkStatus`. `checkStatus` turns a
 * library status into a result and prints an error or warning line when the output level allows
 * it. It also raises the shared `bqTest::m_currentResult` but never lowers it. The fixture swaps
 * the core status-text function for a fake and resets the shared statics around each case. Output
 * is captured through `OstrmCapture`/`CstrmCapture`, so each case compares exact text; other cases
 * cover `run` start-up state, table columns, float detection, registration text, name ordering,
 * memory dumps and cache-parameter wrapping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/bqCacheIteratorSize.h"
#include "data/zqTest.h"
#include "data/zqVector.h"
#include "data/zqmMatrice.h"
#include "engine/bqTest.h"
#include "image/zqImage.h"
#include "support/bqCpu.h"
#include "support/bqMalloc.h"
#include "tests/common/streamCapture.h"

namespace {

const char* fakeStatusText(TvkStatus status)
{
    // Only -8 and 3 have texts here; every other status returns nullptr, which drives the
    // empty-text path.
    return status == -8 ? "Null pointer" : status == 3 ? "Not converged" : nullptr;
}

class ProbeTest : public zqTest {
public:
    // The four leading constructor arguments are null. The default info uses the ZQ_REG form, and
    // a flops value of -1 is what makes `isFloatFunction` false.
    explicit ProbeTest(const char* name, const char* info = "ProbeTest//ZQ_REG", double flops = -1)
            : zqTest(nullptr, nullptr, nullptr, nullptr, name, "dir/p_probe_qx.cpp", info), m_flops(flops)
    {
    }
    // Records the seed and the errors-only flag exactly as `run` has left them when it asks to
    // start, then declines the start by returning false.
    bool canStart() override
    {
        m_seenSeed = zqVector::m_seed;
        m_seenErrorsOnly = m_checkErrorsOnly;
        return false;
    }
    double getFlops() override { return m_flops; }

    double m_flops;
    unsigned m_seenSeed = 0;
    // Starts as true so a case can see that `run` cleared the flag.
    bool m_seenErrorsOnly = true;
};

class ZqTestStatus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // `tvk_GetStatusString` is a global function pointer, so the real one is saved here and
        // put back in `TearDown`.
        m_savedText = tvk_GetStatusString;
        tvk_GetStatusString = fakeStatusText;
        // `checkStatus` raises this shared result and the errors-only flag changes its behaviour,
        // so both start cleared.
        bqTest::m_currentResult = BQ_RES_UNDEFINED;
        zqTest::m_checkErrorsOnly = false;
    }
    void TearDown() override
    {
        tvk_GetStatusString = m_savedText;
        bqTest::m_currentResult = BQ_RES_UNDEFINED;
        zqTest::m_checkErrorsOnly = false;
    }
    const char* (*m_savedText)(TvkStatus);
};

TEST_F(ZqTestStatus, LinesResultsAndOutputLevels)
{
    // Each row gives the output level, status, name, expected printed line, return value and
    // resulting shared result. In these rows, levels with bit 1 set print errors and levels with
    // bit 2 set print warnings. Status 0 returns OK, prints nothing and leaves the shared result
    // undefined. A warning that is not printed (level 1, status 3) still returns FUNCWRN but sets
    // the shared result only to OK. An empty name drops the " in name" part.
    struct Row {
        OutputLevel level;
        TvkStatus status;
        const char* name;
        const char* line;
        bqResult code;
        bqResult current;
    } rows[] = {
        {1, 0, "tvkmAdd_mm_32f", "", BQ_RES_OK, BQ_RES_UNDEFINED},
        {7, 0, "tvkmAdd_mm_32f", "", BQ_RES_OK, BQ_RES_UNDEFINED},
        {1, -8, "tvkmInvert_ma_32f", "--TVK ERROR. status = -8 in tvkmInvert_ma_32f: Null pointer\n",
            BQ_RES_FUNCFAIL, BQ_RES_FUNCFAIL},
        {1, 3, "tvkmEigen_m_64f", "", BQ_RES_FUNCWRN, BQ_RES_OK},
        {2, 3, "tvkmEigen_m_64f", "--TVK WARNING. status = 3 in tvkmEigen_m_64f: Not converged\n",
            BQ_RES_FUNCWRN, BQ_RES_FUNCWRN},
        {3, 3, "", "--TVK WARNING. status = 3: Not converged\n", BQ_RES_FUNCWRN, BQ_RES_FUNCWRN},
        // A status the core library has no text for prints an empty text.
        {7, -1, "f", "--TVK ERROR. status = -1 in f: \n", BQ_RES_FUNCFAIL, BQ_RES_FUNCFAIL},
        {2, -8, "", "", BQ_RES_FUNCFAIL, BQ_RES_FUNCFAIL},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level << " status " << r.status);
        // Reset on every row so each row's shared result comes from its own status alone.
        bqTest::m_currentResult = BQ_RES_UNDEFINED;
        OstrmCapture out(r.level);
        EXPECT_EQ(zqTest::checkStatus(r.status, r.name), r.code);
        EXPECT_EQ(out.text(), r.line);
        EXPECT_EQ(bqTest::m_currentResult, r.current);
    }
}

TEST_F(ZqTestStatus, NoCoreLibraryMeansAnEmptyText)
{
    // With no core library function at all, the text after the colon is empty.
    tvk_GetStatusString = nullptr;
    OstrmCapture out(7);
    EXPECT_EQ(zqTest::checkStatus(-2, "g"), BQ_RES_FUNCFAIL);
    EXPECT_EQ(out.text(), "--TVK ERROR. status = -2 in g: \n");
}

TEST_F(ZqTestStatus, ResultOnlyRisesAndWarningsCanBeIgnored)
{
    OstrmCapture out(7);
    bqTest::m_currentResult = BQ_RES_FUNCFAIL;
    // The shared result already holds FUNCFAIL, and a warning does not lower it, though the call
    // itself still returns FUNCWRN.
    EXPECT_EQ(zqTest::checkStatus(3, "f"), BQ_RES_FUNCWRN);
    EXPECT_EQ(bqTest::m_currentResult, BQ_RES_FUNCFAIL);

    bqTest::m_currentResult = BQ_RES_UNDEFINED;
    // In errors-only mode a warning returns OK, prints nothing and leaves the shared result alone,
    // while an error still fails.
    zqTest::m_checkErrorsOnly = true;
    std::string before = out.text();
    EXPECT_EQ(zqTest::checkStatus(3, "f"), BQ_RES_OK);
    EXPECT_EQ(out.text(), before);
    EXPECT_EQ(bqTest::m_currentResult, BQ_RES_UNDEFINED);
    EXPECT_EQ(zqTest::checkStatus(-8, "f"), BQ_RES_FUNCFAIL);
}

TEST_F(ZqTestStatus, OwnNameIsTheDefault)
{
    ProbeTest t("tvkmInvert_ma_32f");
    OstrmCapture out(1);
    // Without a name argument, the member `checkStatus` uses the test's own function name.
    EXPECT_EQ(t.checkStatus(-8), BQ_RES_FUNCFAIL);
    EXPECT_EQ(out.text(), "--TVK ERROR. status = -8 in tvkmInvert_ma_32f: Null pointer\n");
}

TEST(ZqTest, RunStartsFromSeedSeven)
{
    ProbeTest t("tvkmAdd_mm_32f");
    // Both statics are set away from their start values so the probe can show that `run` resets
    // the seed to 7 and clears errors-only before calling `canStart`.
    zqVector::m_seed = 12345;
    zqTest::m_checkErrorsOnly = true;
    {
        OstrmCapture out(1);
        t.run();
    }
    EXPECT_EQ(t.m_seenSeed, 7u);
    EXPECT_FALSE(t.m_seenErrorsOnly);
    EXPECT_FALSE(zqTest::m_checkErrorsOnly);
}

TEST(ZqTest, NameColumnsOfThePerformanceTable)
{
    struct {
        const char* name;
        const char* line;
    } rows[] = {
        {"tvkmAdd_vava_32f_P", "tvkmAdd_vava,32f,P\n"},
        {"tvkmAdd_vava_32f", "tvkmAdd_vava,32f,-\n"},
        {"tvkiCopy_8u_C3R", "tvkiCopy,8u,C3R\n"},
        {"tvkmGetLibVersion", "tvkmGetLibVersion,-,-\n"},
    };
    for (auto& r : rows) {
        ProbeTest t(r.name);
        CstrmCapture table;
        // Splits the function name into base, type and descriptor columns separated by commas. A
        // missing part is written as "-": "tvkmAdd_vava_32f" has no descriptor, and
        // "tvkmGetLibVersion" has neither a type nor a descriptor.
        t.funcToCstrm();
        // `funcToCstrm` writes no line end itself, so the case appends one to match the expected
        // rows.
        g_cstrm << "\n";
        EXPECT_EQ(table.text(), r.line);
    }
}

TEST(ZqTest, FloatFunctionsNeedFlopsAndAFloatType)
{
    // Both conditions are needed: a flops value that is not -1 and a 32f or 64f type. The same
    // name with flops -1 fails, and 16s with flops 1 fails.
    EXPECT_TRUE(ProbeTest("tvkmAdd_mm_32f", "X", 1).isFloatFunction());
    EXPECT_TRUE(ProbeTest("tvkmAdd_mm_64f_P", "X", 1).isFloatFunction());
    EXPECT_FALSE(ProbeTest("tvkmAdd_mm_32f", "X", -1).isFloatFunction());
    EXPECT_FALSE(ProbeTest("tvkmAdd_mm_16s", "X", 1).isFloatFunction());
}

TEST(ZqTest, RegistrationTextNamesTheZqMacro)
{
    ProbeTest bq("tvkmAdd_mm_32f", "TimmAdd//BQ_REG");
    // The base `regInfo` is called explicitly to get the reference text. For info naming BQ_REG,
    // the zq text is the same with the first "BQ_" replaced by "ZQ_". For info already naming
    // ZQ_REG, both texts match.
    std::string base = bq.bqTest::regInfo().c_str();
    std::string text = bq.regInfo().c_str();
    size_t pos = base.find("BQ_");
    ASSERT_NE(pos, std::string::npos);
    EXPECT_EQ(text, base.replace(pos, 3, "ZQ_"));

    ProbeTest zq("tvkmAdd_mm_32f", "TimmAdd//ZQ_REG");
    EXPECT_STREQ(zq.regInfo().c_str(), zq.bqTest::regInfo().c_str());
}

TEST(ZqTest, CompareUsesTheFunctionNameModel)
{
    ProbeTest a("tvksAdd_32f"), b("tvksAdd_32fc"), c("tvksAdd_16s"), d("tvksAdd_32f");
    // Ordering follows the parsed name model: 32f sorts before 32fc and after 16s, and identical
    // names compare equal.
    EXPECT_LT(a.compareFunc(&b), 0);
    EXPECT_GT(a.compareFunc(&c), 0);
    EXPECT_EQ(a.compareFunc(&d), 0);
}

TEST(ZqTest, MemoryDump)
{
    ProbeTest t("tvkmAdd_mm_32f");
    {
        // At this level nothing is printed and no blocks are reported.
        OstrmCapture quiet(31);  // everything but memory and data
        zqVector v(zqType8u);
        ASSERT_TRUE(v.createVector(2, -1));
        t.printAllMemoryBlocks("before function calls");
        EXPECT_EQ(t.dumpMemoryBlocks("x"), 0);
        EXPECT_EQ(quiet.text(), "");
    }

    int size = 0;
    void* owner = nullptr;
    // The dump walks the allocator's global block list, so blocks left by other tests would change
    // the count and the text.
    ASSERT_EQ(bqMallocFirst(&size, &owner), nullptr) << "blocks left over by earlier tests";
    zqVector v(zqType8u);
    ASSERT_TRUE(v.createVector(2, -1));
    // This buffer has no owning object, so it is dumped under an empty object header as raw bytes:
    // three bytes of 0xAB.
    void* buffer = bqTest::allocate(3, 0, nullptr);
    std::memset(buffer, 0xAB, 3);
    // The dump counts three objects: the vector, the raw buffer and the matrix. Neither this
    // sub-object block nor the matrix's ownerless pointer array is expected among them.
    void* part = bqMalloc(4, 0, 0, MEM_OBJECT_IS_SUBOBJECT);
    zqmMatrice m(zqType32f, zqmLayoutL);
    ASSERT_TRUE(m.createMatrice(1, 1, 1, 0, -1));  // its pointer array has no owner
    m.setValue(0, 0, 0, 1.5);

    // Level 64 is used here to enable the objects output that level 31 left out.
    OstrmCapture out(64);
    // The dump must leave the stream's level depth as it found it.
    int depth = g_ostrm.levelDepth();
    EXPECT_EQ(t.dumpMemoryBlocks("after function calls"), 3);
    std::string expected
        = "======== OBJECTS OUTPUT START === after function calls === OBJECTS OUTPUT START ========\n"
          "======== Object 1: Vector 8u len=2\n"
          "   2   2\n"
          "\n"
          "======== Object 2: \n"
          " AB AB AB\n"
          "\n"
          "======== Object 3: mVector 32f_L length=1 stride2=4\n"
        + std::string(m.getString().c_str())
        + "\n"
          "\n"
          "======== OBJECTS OUTPUT END === after function calls === OBJECTS OUTPUT END ========\n";
    EXPECT_EQ(out.text(), expected);
    EXPECT_EQ(g_ostrm.levelDepth(), depth);
    // These two blocks are freed by hand because they are not owned by objects with destructors,
    // and the block list is shared by later tests.
    bqFree(part);
    bqTest::deallocate(buffer);
}

// Walks the registered parameter list to its end, so an empty list gives nullptr.
bqParameter* lastParm(bqTest& t)
{
    bqParameter* last = nullptr;
    for (bqParameter* p : t.m_parmList)
        last = p;
    return last;
}

TEST(ZqTestCacheParm, SizeParameterIsWrappedOnlyOnceAndOnlyInCacheMode)
{
    // Cache mode is a shared static, so it is saved here and restored at the end.
    bool const saved = bqTest::m_cache;
    bqIterator<TvkiSize> size;
    size.init("size");
    size.add(TvkiSize{8, 4});
    zqImage image(zqType8u, 1, false);

    // With cache mode off, the size parameter is registered as it is and no cache iterator is
    // made.
    bqTest::m_cache = false;
    {
        ProbeTest t("tvkiCopy_8u_C1R");
        t.regCacheParm(size, image, nullptr);
        EXPECT_EQ(t.m_pCacheIterator, nullptr);
        EXPECT_EQ(lastParm(t), &size);
    }

    bqTest::m_cache = true;
    {
        ProbeTest t("tvkiCopy_8u_C1R");
        t.regCacheParm(size, image, nullptr);
        // With cache mode on, the first size is wrapped in a `bqCacheIteratorSize` that holds the
        // size and the image, and the wrapper is what gets registered.
        auto* it = dynamic_cast<bqCacheIteratorSize*>(t.m_pCacheIterator);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->m_parm, &size);
        EXPECT_EQ(it->m_object, &image);
        EXPECT_EQ(lastParm(t), it);
        // The test has its cache iterator already: the next size is plain.
        t.regCacheParm(size, nullptr);
        EXPECT_EQ(t.m_pCacheIterator, it);
        EXPECT_EQ(lastParm(t), &size);
    }
    {
        ProbeTest t("tvkiCopy_8u_C1R");
        // Without an image, the wrapper's object is null.
        t.regCacheParm(size, nullptr);
        auto* it = dynamic_cast<bqCacheIteratorSize*>(t.m_pCacheIterator);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->m_object, nullptr);
    }
    bqTest::m_cache = saved;
}

}  // namespace
