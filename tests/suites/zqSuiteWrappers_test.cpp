// The call and timing wrappers of the suite frame, driven by a fake library
// function whose statuses follow a script.  Clock values are only checked
// against the minimum the statistic wrapper was asked to reach.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/zqSuiteWrappers_test"
#include "suites/zqSuite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bqTest.h"
#include "tests/common/streamCapture.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// The fake library: call k returns script[k] (0 past its end) and records
// the destination pointer it received.
struct FakeLibrary {
    std::vector<TvkStatus> script;
    std::vector<Tvk32f*> seen;
    std::vector<Tvk32f> args;
    int calls = 0;
};
FakeLibrary g_fake;

// The wrappers read this global afresh for every call; the fake moves it on
// by one element after each call, so each call sees the value it had just
// before that call.
Tvk32f g_block[64];
Tvk32f* g_arg = g_block;

TvkStatus fakeFn(Tvk32f* pDst, Tvk32f value)
{
    g_fake.seen.push_back(pDst);
    g_fake.args.push_back(value);
    TvkStatus status = g_fake.calls < int(g_fake.script.size()) ? g_fake.script[g_fake.calls] : 0;
    ++g_fake.calls;
    if (g_arg < g_block + 63)
        ++g_arg;
    return status;
}

}  // namespace

ZQ_SUITE_WRAPPERS(fakeFn, g_arg, 0.25f)

namespace {

class SuiteWrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fake = FakeLibrary();
        g_arg = g_block;
        bqTest::m_currentResult = BQ_RES_UNDEFINED;
        zqTest::m_checkErrorsOnly = false;
    }
    void script(std::vector<TvkStatus> statuses) { g_fake.script = std::move(statuses); }
};

TEST_F(SuiteWrappers, CallWrapperReturnsTheStatusUnchangedAndWritesNothing)
{
    for (TvkStatus status : {-7, 0, 3}) {
        SetUp();
        script({status});
        OstrmCapture out(0x7f);
        EXPECT_EQ(tcall_fakeFn(), status);
        EXPECT_EQ(g_fake.calls, 1);
        EXPECT_EQ(out.text(), "");
        EXPECT_EQ(bqTest::m_currentResult, BQ_RES_UNDEFINED);
    }
    EXPECT_EQ(g_fake.seen[0], g_block);
    EXPECT_EQ(g_fake.args[0], 0.25f);
}

TEST_F(SuiteWrappers, ArgumentsAreReadAfreshForEveryCall)
{
    long long clocks = 0;
    EXPECT_EQ(tim_fakeFn_loop(3, &clocks), BQ_RES_OK);
    ASSERT_EQ(g_fake.calls, 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(g_fake.seen[k], g_block + k) << "call " << k;

    SetUp();
    int count = 2;
    clocks = 0;
    EXPECT_EQ(tim_fakeFn_stat(&count, &clocks), BQ_RES_OK);
    ASSERT_EQ(g_fake.calls, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(g_fake.seen[k], g_block + k) << "call " << k;
}

// ---- the loop wrapper ----

TEST_F(SuiteWrappers, LoopWrapperReportsOnlyTheLastCall)
{
    struct Case {
        std::vector<TvkStatus> script;
        int n;
        bqResult result;
        const char* line;  // start of the message, "" for none
    } cases[] = {
        {{0, 0, 0}, 2, BQ_RES_OK, ""},
        {{0, 0, 3}, 2, BQ_RES_FUNCWRN, "--TVK WARNING. status = 3 in fakeFn: "},
        {{3, 0, 0}, 2, BQ_RES_OK, ""},   // the warm-up's warning is replaced
        {{0, -4, 0}, 2, BQ_RES_OK, ""},  // an error in between does not stop the loop
        {{0, 0, -4}, 2, BQ_RES_FUNCFAIL, "--TVK ERROR. status = -4 in fakeFn: "},
        {{0, 5, 0, 0, 0}, 4, BQ_RES_OK, ""},                                // a warning followed by successes
        {{2}, 0, BQ_RES_FUNCWRN, "--TVK WARNING. status = 2 in fakeFn: "},  // n = 0: the warm-up alone
        {{-3}, 0, BQ_RES_FUNCFAIL, "--TVK ERROR. status = -3 in fakeFn: "},
        {{0}, 0, BQ_RES_OK, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        script(c.script);
        OstrmCapture out(0x7f);
        long long clocks = -99;
        EXPECT_EQ(tim_fakeFn_loop(c.n, &clocks), c.result) << "n " << c.n;
        EXPECT_EQ(g_fake.calls, c.n + 1);
        EXPECT_NE(clocks, -99);
        if (*c.line)
            EXPECT_THAT(out.text(), StartsWith(c.line));
        else
            EXPECT_EQ(out.text(), "");
    }
}

TEST_F(SuiteWrappers, LoopWrapperWithANegativeCountMakesOnlyTheWarmUpCall)
{
    long long clocks = -99;
    EXPECT_EQ(tim_fakeFn_loop(-5, &clocks), BQ_RES_OK);
    EXPECT_EQ(g_fake.calls, 1);
}

TEST_F(SuiteWrappers, CheckedStatusRaisesTheRunningTestsResult)
{
    OstrmCapture out(0x7f);
    script({0, -2});
    long long clocks = 0;
    tim_fakeFn_loop(1, &clocks);
    EXPECT_EQ(bqTest::m_currentResult, BQ_RES_FUNCFAIL);
}

// ---- the statistic wrapper ----

struct StatRun {
    bqResult result;
    int count;
    long long clocks;
    std::string text;
};

StatRun runStat(int count, long long clocks)
{
    OstrmCapture out(0x7f);
    StatRun r;
    r.count = count;
    r.clocks = clocks;
    r.result = tim_fakeFn_stat(&r.count, &r.clocks);
    r.text = out.text();
    return r;
}

TEST_F(SuiteWrappers, StatisticWrapperWithNothingToReachMakesNoCall)
{
    for (int minCount : {-1, -6})
        for (long long minClocks : {0LL, -50LL}) {
            SetUp();
            StatRun r = runStat(minCount, minClocks);
            EXPECT_EQ(r.result, BQ_RES_OK);
            EXPECT_EQ(r.count, -1);
            EXPECT_EQ(r.clocks, 0);
            EXPECT_EQ(r.text, "");
            EXPECT_EQ(g_fake.calls, 0);
        }
}

TEST_F(SuiteWrappers, StatisticWrapperWithCountZeroMakesOnlyTheWarmUpCall)
{
    for (long long minClocks : {0LL, -50LL}) {
        SetUp();
        StatRun r = runStat(0, minClocks);
        EXPECT_EQ(r.result, BQ_RES_OK);
        EXPECT_EQ(r.count, 0);
        EXPECT_EQ(r.clocks, 0);  // the warm-up's clocks are dropped
        EXPECT_EQ(g_fake.calls, 1);
    }
}

TEST_F(SuiteWrappers, StatisticWrapperStopsAtAFailingWarmUp)
{
    script({-7, 0, 0});
    StatRun r = runStat(5, 0);
    EXPECT_EQ(r.result, BQ_RES_FUNCFAIL);
    EXPECT_EQ(r.count, -1);
    EXPECT_GE(r.clocks, 0);  // the failed call's own clocks
    EXPECT_EQ(g_fake.calls, 1);
    EXPECT_THAT(r.text, StartsWith("--TVK ERROR. status = -7 in fakeFn: "));
}

TEST_F(SuiteWrappers, StatisticWrapperStopsAtTheFirstErrorAndKeepsItsCount)
{
    // warm-up, two timed calls (the second warns), then the error.
    script({0, 0, 3, -2, 0, 0});
    StatRun r = runStat(10, 0);
    EXPECT_EQ(r.result, BQ_RES_FUNCFAIL);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(g_fake.calls, 4);
    EXPECT_THAT(r.text, StartsWith("--TVK ERROR. status = -2 in fakeFn: "));
    EXPECT_THAT(r.text, Not(HasSubstr("WARNING")));
}

TEST_F(SuiteWrappers, StatisticWrapperGoesOnUntilTheMinimumClocksAreReached)
{
    // Count 0 is reached by the warm-up, whose clocks do not count, so at
    // least one timed call must follow; the clock minimum decides the rest.
    const long long minClocks = 200000;
    for (int minCount : {0, 3}) {
        SetUp();
        StatRun r = runStat(minCount, minClocks);
        EXPECT_EQ(r.result, BQ_RES_OK);
        EXPECT_GE(r.count, minCount == 0 ? 1 : minCount);
        EXPECT_GE(r.clocks, minClocks);
        EXPECT_EQ(g_fake.calls, r.count + 1);
    }
}

TEST_F(SuiteWrappers, StatisticWrapperKeepsAWarningThatLaterSuccessesFollow)
{
    struct Case {
        std::vector<TvkStatus> script;
    } cases[] = {
        {{0, 0, 4, 0, 0, 0}},  // a timed call warns
        {{4, 0, 0, 0, 0, 0}},  // the warm-up warns
    };
    for (const Case& c : cases) {
        SetUp();
        script(c.script);
        StatRun r = runStat(5, 0);
        EXPECT_EQ(r.result, BQ_RES_FUNCWRN);
        EXPECT_EQ(r.count, 5);
        EXPECT_EQ(g_fake.calls, 6);
        EXPECT_THAT(r.text, StartsWith("--TVK WARNING. status = 4 in fakeFn: "));
    }
}

TEST_F(SuiteWrappers, WarningsCountAsSuccessWhileOnlyErrorsAreShown)
{
    OstrmCapture out(1);
    script({0, 4, 0});
    int count = 2;
    long long clocks = 0;
    EXPECT_EQ(tim_fakeFn_stat(&count, &clocks), BQ_RES_FUNCWRN);
    EXPECT_EQ(bqTest::m_currentResult, BQ_RES_OK);
    EXPECT_EQ(out.text(), "");
}

}  // namespace
