// The in/out-of-cache iterator: power-of-two fitting of a size parameter
// into the cache window, its bounds, and its use by the parameter loop.
#include "bqRunTestSupport.h"
#include "support/bqMalloc.h"
#include "engine/bqCacheIterator.h"
#include "tests/common/corePointers.h"

namespace {

constexpr int kCache = 1 << 20;   // the faked largest cache: 1 MiB
constexpr int kInLow = 104857;    // 0.1 of it
constexpr int kInHigh = 943718;   // 0.9 of it
constexpr int kOutLow = 1101004;  // 1.05 of it

int s_fakeCache = 0;
TvkStatus fakeCacheQuery(int* bytes)
{
    *bytes = s_fakeCache;
    return s_fakeCache > 0 ? tvkStsNoErr : tvkStsNoCacheInfoWrn;
}

// A data object whose size follows an int parameter (or is fixed).
class CountObject : public bqObject {
public:
    CountObject(bqDefault_NSC<int> const* parm, int bytesPerCount) : m_parm(parm), m_unit(bytesPerCount) { }
    int objectSize() const override { return m_fixed >= 0 ? m_fixed : m_parm->value() * m_unit; }

    bqDefault_NSC<int> const* m_parm;
    int m_unit;
    int m_fixed = -1;
};

// A registered data block of a given size for the length of a case.
class Block {
public:
    explicit Block(int bytes) : m_p(bqMalloc(bytes, 0, 0, MEM_OBJECT_IS_BUFFER)) { }
    ~Block() { bqFree(m_p); }

private:
    void* m_p;
};

class CacheFixture : public EngineRunFixture {
protected:
    void SetUp() override
    {
        EngineRunFixture::SetUp();
        m_savedQuery = bqCacheIterator::m_cacheQuery;
        bqCacheIterator::m_cacheQuery = fakeCacheQuery;
        s_fakeCache = kCache;
        int size = 0;
        void* owner = nullptr;
        ASSERT_EQ(bqMallocFirst(&size, &owner), nullptr) << "cases count every registered block";
    }
    void TearDown() override
    {
        bqCacheIterator::m_cacheQuery = m_savedQuery;
        bqTest::m_cache = false;
        EngineRunFixture::TearDown();
    }

    TvkStatus (*m_savedQuery)(int*) = nullptr;
};

// ---- scaling of an int size ----------------------------------------------

TEST(CacheScaling, PowersOfTwoTowardsTheTarget)
{
    struct Case {
        int value, size, target;
        bool step;
        bool ok;
        int expected;
    } const cases[] = {
        {12, 3000, 1000, false, true, 3},       // three times the bound: / 4
        {16, 4000, 1000, false, true, 2},       // exactly four times: / 8
        {10, 300, 1000, false, true, 20},       // 0.3 of the bound: x 2
        {10, 1000, 1000, false, true, 5},       // equal to the target: halved
        {1, 1, 1 << 30, false, true, 1 << 29},  // 2^29 is the largest power below
        {10, 600, 1000, true, true, 20},        // step mode grows by one factor
        {10, 1600, 1000, true, true, 5},        // and shrinks by one
        {1, 1600, 1000, true, false, 1},        // halving 1 leaves nothing
        {7, 0, 1000, false, false, 7},          // no size: no power of two fits
        {7, 1000, 0, false, false, 7},          // no target
        {7, 0, 0, true, false, 7}, {1 << 30, 1, 1 << 30, false, false, 1 << 30},  // would leave the int range
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.size << " " << c.target << " " << c.step);
        int v = c.value;
        EXPECT_EQ(bqCacheIteratorInt::updateValue(v, c.size, c.target, c.step), c.ok);
        EXPECT_EQ(v, c.expected);
    }
}

// ---- the iterator on its own ---------------------------------------------

class CacheIterator : public CacheFixture {
protected:
    void SetUp() override
    {
        CacheFixture::SetUp();
        setValues(m_count, "count", {12});
    }
    bqIterator<int> m_count;
};

TEST_F(CacheIterator, StepsItsTwoValuesAndRestartsTheWrappedParameter)
{
    setValues(m_count, "count", {12, 24});
    bqCacheIteratorInt it(m_count, nullptr, nullptr);
    EXPECT_STREQ(it.m_name.c_str(), "cacheIterator");
    EXPECT_STREQ(it.getComment().c_str(), "inCache");
    ASSERT_TRUE(it.firstValue());
    EXPECT_STREQ(it.getComment().c_str(), "inCache");
    EXPECT_EQ(it.value(), 0);
    m_count.nextValue();
    EXPECT_EQ(m_count.value(), 24);
    ASSERT_TRUE(it.nextValue());
    EXPECT_STREQ(it.getComment().c_str(), "outofCache");
    EXPECT_EQ(m_count.value(), 12) << "restarted at its first value";
    EXPECT_FALSE(it.nextValue());
}

TEST_F(CacheIterator, TextsAndColumnsComeFromTheWrappedParameterButTheTitle)
{
    bqCacheIteratorInt it(m_count, nullptr, nullptr);
    it.firstValue();
    EXPECT_STREQ(it.defaultString().c_str(), "12");
    EXPECT_STREQ(it.description().c_str(), m_count.description().c_str());
    EXPECT_STREQ(it.prompt().c_str(), m_count.prompt().c_str());
    EXPECT_EQ(it.colmIndex(), -1);

    StreamCapture<bqCStream> csv(g_cstrm);
    it.nameToCStream(g_cstrm);
    g_cstrm.lineOut(0);
    it.toCStream(g_cstrm);
    g_cstrm.lineOut(0);
    EXPECT_EQ(csv.text(), "cacheIterator\n12\n");
}

TEST_F(CacheIterator, DataInsideTheWindowNeedNoFitting)
{
    bqCacheIteratorInt it(m_count, nullptr, nullptr);
    it.firstValue();
    Block data(kInLow + 10);
    EXPECT_TRUE(it.validateSize());
    EXPECT_TRUE(it.m_report.isEmpty());
    EXPECT_EQ(m_count.value(), 12);
    EXPECT_EQ(it.m_totalSize, kInLow + 10);
    EXPECT_EQ(it.m_objectSize, kInLow + 10) << "without an object the total counts";
}

TEST_F(CacheIterator, TooMuchDataShrinksByThePowerBelowTheBound)
{
    struct Case {
        int bytes, expected;
    } const cases[] = {{3 * kInHigh, 3}, {4 * kInHigh, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes);
        m_count.firstValue();
        bqCacheIteratorInt it(m_count, nullptr, nullptr);
        it.firstValue();
        Block data(c.bytes);
        EXPECT_FALSE(it.validateSize());
        bqString line;
        line << "      inCache try: cacheParm=12 totalSize=" << c.bytes << " > " << kInHigh << "\n";
        EXPECT_STREQ(it.m_report.c_str(), line.c_str());
        EXPECT_TRUE(it.repeatValue());
        EXPECT_EQ(m_count.value(), c.expected);
    }
}

TEST_F(CacheIterator, SmallObjectOutOfCacheDoublesThenStepsPastTheBound)
{
    setValues(m_count, "count", {10});
    CountObject object(&m_count, kOutLow * 3 / 100);  // 0.3 of the bound at 10
    bqCacheIteratorInt it(m_count, &object, nullptr);
    it.firstValue();
    ASSERT_TRUE(it.nextValue());  // outofCache
    EXPECT_FALSE(it.validateSize());
    EXPECT_NE(it.m_report.find("outofCache try: cacheParm=10 objectSize="), bqString::npos);
    EXPECT_TRUE(it.repeatValue());
    EXPECT_EQ(m_count.value(), 20);
    EXPECT_FALSE(it.validateSize());
    EXPECT_TRUE(it.repeatValue());
    EXPECT_EQ(m_count.value(), 40);
    EXPECT_TRUE(it.validateSize());
    EXPECT_TRUE(it.m_report.isEmpty());
}

int s_resizeCalls = 0;
int s_lastSize = 0, s_lastTarget = 0;
bool s_lastStep = true;
bool keepSize(bqParameter*, int size, int target, bool step)
{
    ++s_resizeCalls;
    s_lastSize = size;
    s_lastTarget = target;
    s_lastStep = step;
    return true;
}

TEST_F(CacheIterator, SmallObjectAmongTooMuchDataLowersTheFloorOnce)
{
    CountObject object(&m_count, 0);
    object.m_fixed = 100;
    bqCacheIteratorInt it(m_count, &object, keepSize);
    it.firstValue();
    Block data(2 * kInHigh);
    s_resizeCalls = 0;

    EXPECT_FALSE(it.validateSize());
    EXPECT_DOUBLE_EQ(it.m_lowFactor, 0.01);
    EXPECT_EQ(it.m_report.find("      inCache try: cacheParm=12 objectSize=100 < 104857\n"
                               "      inCache try: cacheParm=12 totalSize="),
        0);
    EXPECT_TRUE(it.repeatValue());
    EXPECT_EQ(s_lastSize, 2 * kInHigh);
    EXPECT_EQ(s_lastTarget, kInHigh);
    EXPECT_FALSE(s_lastStep);

    EXPECT_FALSE(it.validateSize());
    EXPECT_NE(it.m_report.find("objectSize=100 < 10485\n"), bqString::npos) << "1 % of the cache";
    EXPECT_FALSE(it.repeatValue()) << "the floor cannot drop twice";
    EXPECT_EQ(s_resizeCalls, 1);

    ASSERT_TRUE(it.nextValue());
    EXPECT_DOUBLE_EQ(it.m_lowFactor, 0.1) << "each value starts again";
    EXPECT_EQ(it.m_retry, 0);
    EXPECT_TRUE(it.m_report.isEmpty());
}

TEST_F(CacheIterator, AtMostElevenRetriesPerValue)
{
    bqCacheIteratorInt it(m_count, nullptr, keepSize);
    it.firstValue();
    Block data(2 * kInHigh);
    s_resizeCalls = 0;
    int retries = 0;
    while (!it.validateSize() && it.repeatValue())
        ASSERT_LE(++retries, 11);
    EXPECT_EQ(retries, 11);
    EXPECT_EQ(s_resizeCalls, 11);
}

TEST_F(CacheIterator, UnknownCacheSizeFailsInCacheAndFitsAnythingOutOfCache)
{
    s_fakeCache = 0;
    bqCacheIteratorInt it(m_count, nullptr, nullptr);
    it.firstValue();
    Block data(4096);
    EXPECT_EQ(it.cacheSize(), 0);
    EXPECT_FALSE(it.validateSize());
    EXPECT_FALSE(it.repeatValue()) << "no power of two reaches a window of 0 bytes";
    EXPECT_EQ(m_count.value(), 12);

    ASSERT_TRUE(it.nextValue());
    EXPECT_STREQ(it.getComment().c_str(), "outofCache");
    EXPECT_TRUE(it.validateSize());
}

// The window's own query on recorded processors: where the framework's own
// leaves name no cache, the core library's answer sizes it.
TEST(CacheWindow, OwnCacheSizeElseTheCoreLibrarys)
{
    bqIterator<int> count;
    setValues(count, "count", {12});
    for (const CacheAnswerCase& c : cacheAnswerCases()) {
        FakeCpu cpu(c.leaves, 0x7);
        CoreCacheAnswer core(c.core);
        bqCacheIteratorInt it(count, nullptr, nullptr);
        EXPECT_EQ(it.cacheSize(), c.bytes) << c.what;
    }
}

// ---- the iterator in a test's parameter loop -----------------------------

// A test whose data grow with "count": bytesPerCount bytes in one block,
// owned by an object of the same size.
class CacheSizedTest : public bqTest {
public:
    explicit CacheSizedTest(int bytesPerCount)
            : bqTest(
                call0, nullptr, loop1000, stat1000, "tvkmCache_v_32f", "p_cache_qx.cpp", "TimmCache//ZQ_REG"),
              m_object(&m_count, bytesPerCount), m_unit(bytesPerCount)
    {
    }
    bool canStart() override
    {
        setValues(m_count, "count", {1});
        regCacheParm(m_count, &m_object, nullptr);
        return true;
    }
    bool initData() override
    {
        ++m_builds;
        m_block = allocate(m_count.value() * m_unit, 0, &m_object);
        return m_block != nullptr;
    }
    void flushData() override
    {
        deallocate(m_block);
        m_block = nullptr;
    }
    bqResult runTiming() override
    {
        m_measured.emplace_back(m_pCacheIterator->getComment().c_str(), m_count.value());
        return bqTest::runTiming();
    }

    bqStepIterator<int> m_count;
    CountObject m_object;
    int m_unit;
    void* m_block = nullptr;
    int m_builds = 0;
    std::vector<std::pair<std::string, int>> m_measured;
};

class CacheRun : public CacheFixture { };

TEST_F(CacheRun, EachCombinationIsTimedInAndOutOfCache)
{
    bqTest::m_cache = true;
    CacheSizedTest test(1000);
    bqResult r = test.run();
    EXPECT_EQ(r, BQ_RES_OK);
    std::vector<std::pair<std::string, int>> const expected = {{"inCache", 128}, {"outofCache", 2048}};
    EXPECT_EQ(test.m_measured, expected);
    EXPECT_EQ(test.m_builds, 6);
    EXPECT_EQ(test.m_block, nullptr);
}

TEST_F(CacheRun, UnknownCacheSizeFailsInCacheCleanly)
{
    bqTest::m_cache = true;
    s_fakeCache = 0;
    CacheSizedTest test(1000);
    StreamCapture<bqOStream> out(g_ostrm);
    bqResult r = test.run();
    EXPECT_EQ(r, BQ_RES_DATAFAIL);
    EXPECT_TRUE(test.m_measured.empty());
    EXPECT_EQ(test.m_builds, 1);
    EXPECT_EQ(test.m_block, nullptr);
    std::string const text = out.text();
    EXPECT_NE(text.find("      inCache try: cacheParm=1 totalSize=1000 > 0\n"
                        "inCache:count=1 \n"
                        "-- Fail to allocate inCache data\n"),
        std::string::npos)
        << text;
}

}  // namespace
