// The call and timing wrappers of the suite frame, driven by a fake library
// function whose statuses and counter ticks follow a script: the wrappers of
// this file read a fake counter that only the fake function moves on, so
// every reading is the ticks scripted for its call.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/zqSuiteWrappers_test"

#include <cstdint>

namespace {
uint64_t g_now = 0;
uint64_t fakeCounter()
{
    return g_now;
}
}  // namespace
#define ZQ_COUNTER fakeCounter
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

// The fake library: call k returns script[k] (0 past its end), costs
// ticks[k] counter ticks (100 past its end) and records the destination
// pointer it received.
struct FakeLibrary {
    std::vector<TvkStatus> script;
    std::vector<long long> ticks;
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
    g_now += g_fake.calls < int(g_fake.ticks.size()) ? g_fake.ticks[g_fake.calls] : 100;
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
    void SetUp() override { resetFake(); }
    // A fresh fake library and result, for each test and each case of one.
    static void resetFake()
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
        resetFake();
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

    resetFake();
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
        resetFake();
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
            resetFake();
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
        resetFake();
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
        resetFake();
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
        resetFake();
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

// ---- readings that the operating system interrupted ----

// Cases of the rule: the run's median comes from its first 15 readings (or
// all of them when the run stops sooner); a reading above 4 x that median
// is measured again, at most 3 times, and the least of its readings
// counted; those of the first readings above the limit are taken out and
// made up by more calls.
TEST_F(SuiteWrappers, StatisticWrapperMeasuresInterruptedCallsAgain)
{
    auto times = [](int n, long long ticks) { return std::vector<long long>(n, ticks); };
    auto join = [](std::initializer_list<std::vector<long long>> parts) {
        std::vector<long long> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* what;
        std::vector<long long> ticks;  // the warm-up call's first
        int minCount;
        long long minClocks;
        int count;
        long long clocks;
        int calls;
    } cases[] = {
        {"nothing interrupted: every reading counted, up to the limit",
            join({{900}, times(14, 100), {400, 399}}), 16, 0, 16, 1400 + 400 + 399, 17},
        {"an interrupted reading after the first 15 is measured again",
            join({{100}, times(15, 100), {90000}}), 20, 0, 20, 2000, 22},
        {"an interrupted reading among the first 15 is made up by one more call",
            join({{100, 100, 90000}, times(13, 100)}), 15, 0, 15, 1500, 17},
        {"a run shorter than 15 calls takes the limit from the readings it has", {100, 100, 5000, 100}, 3, 0,
            3, 300, 5},
        {"the lower median of two readings", {100, 9000, 100}, 2, 0, 2, 200, 4},
        {"a call above the limit at every attempt: the least of four readings",
            join({{100}, times(15, 100), {900, 700, 800, 1000}}), 16, 0, 16, 1500 + 700, 20},
        {"an attempt under the limit is counted", join({{100}, times(15, 100), {900, 150}}), 16, 0, 16, 1650,
            18},
        {"the clock minimum counts only the readings kept", {100, 100, 100, 100, 100, 5000}, 0, 1000, 10,
            1000, 12},
        {"a counter in coarse steps: its least step stands in for a median of 0",
            join({{0}, times(5, 0), {21}, times(5, 0), {21, 84}, times(2, 0), {90000}, times(2, 0)}), 17, 0,
            17, 126, 19},
        {"a counter that did not advance in the first readings: nothing is judged",
            join({times(16, 0), {50}}), 16, 0, 16, 50, 17},
    };
    for (const Case& c : cases) {
        resetFake();
        g_fake.ticks = c.ticks;
        StatRun r = runStat(c.minCount, c.minClocks);
        EXPECT_EQ(r.result, BQ_RES_OK) << c.what;
        EXPECT_EQ(r.count, c.count) << c.what;
        EXPECT_EQ(r.clocks, c.clocks) << c.what;
        EXPECT_EQ(g_fake.calls, c.calls) << c.what;
    }
}

TEST_F(SuiteWrappers, StatisticWrapperStopsAtAnErrorWhileMeasuringAgain)
{
    // 15 readings fix the limit at 400; the 16th call is interrupted and
    // its second attempt fails: the run stops with that attempt's ticks in
    // the sum and the interrupted reading nowhere.
    g_fake.ticks = std::vector<long long>(16, 100);
    g_fake.ticks.insert(g_fake.ticks.end(), {90000, 100});
    std::vector<TvkStatus> statuses(17, 0);
    statuses.push_back(-5);
    script(statuses);
    StatRun r = runStat(30, 0);
    EXPECT_EQ(r.result, BQ_RES_FUNCFAIL);
    EXPECT_EQ(r.count, 15);
    EXPECT_EQ(r.clocks, 1600);
    EXPECT_EQ(g_fake.calls, 18);
}

}  // namespace
