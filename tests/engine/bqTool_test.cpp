// The timing tool with synthetic entry points: scripted clocks and statuses
// show each method's control flow, texts, results and fallbacks; a real
// busy loop, a call entry point and an x87 division by zero cover the paths
// that touch the counter, the priority and the signal guard.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/bqTool.h"
#include "support/bqCpu.h"
#include "support/bqFloatCtrl.h"
#include "support/bqOStream.h"
#include "support/bqTrace.h"
#include "support/tsSignal.h"

namespace {

// ---- output capture -------------------------------------------------------

class Capture {
public:
    // Appends a memory-backed stream to the global output list and sets the level for the test.
    // The old level is kept so the destructor can put it back.
    explicit Capture(OutputLevel level) : m_oldLevel(g_ostrm.getOutLevel())
    {
        m_file = open_memstream(&m_buf, &m_len);
        m_target = new o_stream(m_file);
        m_node = g_ostrm.append(m_target);
        g_ostrm.setOutLevel(level);
    }
    // Takes the stream off the global list before deleting it, so later output never reaches a
    // deleted target. Then it restores the level that was saved on entry.
    ~Capture()
    {
        g_ostrm.erase(m_node);
        g_ostrm.setOutLevel(m_oldLevel);
        delete m_target;  // closes the memory stream
        // The buffer from open_memstream belongs to the caller and stays valid after the stream is
        // closed, so it is freed only after the delete above.
        free(m_buf);
    }
    // The fflush is needed because open_memstream updates m_buf and m_len only on a flush or
    // close. Without it, the text could miss output that is still buffered.
    std::string text()
    {
        fflush(m_file);
        return std::string(m_buf, m_len);
    }
    // Each search restarts one character after the last match, so overlapping matches count. For
    // example, "aa" in "aaa" gives 2.
    int count(const std::string& what)
    {
        const std::string t = text();
        int n = 0;
        for (size_t p = t.find(what); p != std::string::npos; p = t.find(what, p + 1))
            ++n;
        return n;
    }

private:
    // Output level in force before the capture, restored by the destructor.
    OutputLevel m_oldLevel;
    char* m_buf = nullptr;
    size_t m_len = 0;
    FILE* m_file;
    o_stream* m_target;
    // Position of m_target in g_ostrm, kept so the destructor can erase exactly this entry.
    bqList<o_stream*>::iterator m_node;
};

// ---- scripted entry points ---------------------------------------------------

// Clocks per call of successive runs (the last value repeats), the loop
// counts asked for, and the result every run returns.
struct Script {
    // Runs past the end of this list reuse its last value. The default therefore gives 100 clocks
    // per call for every run.
    std::vector<double> perCall{100.0};
    std::vector<long long> counts;
    bqResult result = BQ_RES_OK;
    int statExtra = 0;          // calls a statistic run adds to the request
    int statCountOverride = 1;  // 1: none; else written back as the count
    std::vector<long long> statMinClocks;
    int underflowFrom = INT_MAX;  // raise an SSE underflow in runs of this count and up
    // Number of times countingInit ran, so tests can check whether the tool called the init entry
    // point.
    int inits = 0;
};
// Shared by all scripted entry points, which are plain functions with no context argument. SetUp
// replaces it with a fresh Script before each test.
Script g_s;

// Clamps the run index to the last entry. For example, with perCall {20000, 20424, 20100, 20050},
// run 5 gets 20050.
double perCallOf(size_t run)
{
    return g_s.perCall[std::min(run, g_s.perCall.size() - 1)];
}

// The product 1e-600 is below the double range, so it sets the underflow status flag. The volatile
// operands stop the compiler from folding the product away.
void raiseUnderflow()
{
    volatile double tiny = 1e-300;
    volatile double r = tiny * 1e-300;
    (void)r;
}

// The run index is the number of runs logged so far, and the count is logged before the clocks are
// computed. For example, with perCall {300}, a run of 1 loop gives 300 clocks and a run of 128
// loops gives 38400.
bqResult scriptedLoop(int n, long long* clocks)
{
    const size_t run = g_s.counts.size();
    g_s.counts.push_back(n);
    if (n >= g_s.underflowFrom)
        raiseUnderflow();
    *clocks = std::llround(perCallOf(run) * n);
    return g_s.result;
}

// The incoming *clocks is logged as the clock minimum the tool asked for. The calls timed are the
// request plus statExtra. For example, a request of 12 with statExtra 9 and 40 per call writes
// back 840 clocks and a count of 21.
bqResult scriptedStat(int* count, long long* clocks)
{
    const size_t run = g_s.counts.size();
    g_s.counts.push_back(*count);
    g_s.statMinClocks.push_back(*clocks);
    const int calls = *count + g_s.statExtra;
    *clocks = std::llround(perCallOf(run) * calls);
    *count = g_s.statCountOverride == 1 ? calls : g_s.statCountOverride;
    return g_s.result;
}

// Returns 0 and counts its calls, so tests see whether the init entry point ran.
int countingInit()
{
    ++g_s.inits;
    return 0;
}

// A known busy loop timed with the real counter, as a suite writes it.
volatile double g_sink;
// Fifty multiply-adds seeded from and stored back to a volatile global. The compiler cannot drop
// the work, so each call costs real clocks.
void busyCall()
{
    double x = g_sink;
    for (int i = 0; i < 50; ++i)
        x = x * 1.0000001 + 1e-9;
    g_sink = x;
}
// One untimed call runs before the first counter read, so the n timed calls start warm. The clocks
// are the raw counter difference around those calls.
bqResult busyLoop(int n, long long* clocks)
{
    busyCall();
    const uint64_t t0 = tvk_get_cpu_counter();
    for (int i = 0; i < n; ++i)
        busyCall();
    const uint64_t t1 = tvk_get_cpu_counter();
    *clocks = static_cast<long long>(t1 - t0);
    return BQ_RES_OK;
}

// Call entry point with a scripted status sequence (the last one repeats).
std::vector<int> g_statuses{0};
int g_calls = 0;
// Returns the scripted statuses in call order, repeating the last one. Each call also does real
// work, so timing it gives nonzero clocks.
int scriptedCall()
{
    const int s = g_statuses[std::min<size_t>(g_calls, g_statuses.size() - 1)];
    ++g_calls;
    busyCall();
    return s;
}

// Restores every global and static setting the tests touch, before and after each test. Setting
// the bracket to 0 makes statistic figures equal the scripted per-call clocks. TearDown sets −1,
// which the StatBracket test shows leads to a measured figure on the next read.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_s = Script();
        g_statuses = {0};
        g_calls = 0;
        bqTool::m_priority = 0;
        bqTool::setStatBracketClocks(0.0);
        // Resets the x87 and SSE control objects, so a status raised in one test does not carry
        // into the next.
        g_ctrl87.init();
        g_ssx.init();
    }
    void TearDown() override
    {
        bqTool::setStatBracketClocks(-1.0);
        bqTool::m_priority = 0;
        g_ctrl87.init();
        g_ssx.init();
    }
    // A fresh tool per test, so settings made in one test do not leak into another.
    bqTool tool;
};

// ---- configuration ------------------------------------------------------------

TEST_F(ToolTest, DefaultsAndReset)
{
    // Checks the documented defaults of a newly built tool.
    EXPECT_EQ(tool.m_result, BQ_RES_UNDEFINED);
    EXPECT_EQ(tool.m_method, BQ_TIMING_AUTO);
    EXPECT_DOUBLE_EQ(tool.m_accuracyTarget, 0.05);
    EXPECT_EQ(tool.m_numLoops, 10);
    EXPECT_EQ(tool.m_minLoops, 1);
    EXPECT_EQ(tool.m_maxLoops, 2048);
    EXPECT_EQ(tool.m_minClocks, 100);
    EXPECT_EQ(tool.m_minCalls, 12);
    EXPECT_EQ(tool.m_statClocks, 10000);
    EXPECT_FALSE(tool.m_useCalls || tool.m_setAndUse || tool.m_callInit || tool.m_avoidBadStatus);
    EXPECT_DOUBLE_EQ(tool.m_accuracy, 1.0);

    tool.m_funcClocks = 5;
    tool.m_methodText = "x";
    tool.m_numClocks = 7;
    tool.m_stopLoops = 3;
    tool.m_accuracy = 0.2;
    tool.m_result = BQ_RES_FUNCFAIL;
    tool.m_funcLoop = &scriptedLoop;
    // The test expects reset to clear the result, the text, the counts, the accuracy and the
    // registered loop entry point.
    tool.reset();
    EXPECT_EQ(tool.m_result, BQ_RES_UNDEFINED);
    EXPECT_EQ(tool.m_funcClocks, 0.0);
    EXPECT_STREQ(tool.m_methodText.c_str(), "");
    EXPECT_EQ(tool.m_numClocks, 0);
    EXPECT_EQ(tool.m_stopLoops, 0);
    EXPECT_DOUBLE_EQ(tool.m_accuracy, 1.0);
    EXPECT_EQ(tool.m_funcLoop, nullptr);
}

TEST_F(ToolTest, CopyTakesEverySetting)
{
    // Uses the global tool to check that copy assignment carries the method, its parameters and
    // the flags.
    g_tool.setMethodBest(3, 100, 5000);
    g_tool.m_accuracyTarget = 0.02;
    g_tool.m_setAndUse = true;
    bqTool copy;
    copy = g_tool;
    int mn, mx;
    long long c;
    EXPECT_TRUE(copy.getMethodBest(mn, mx, c));
    EXPECT_EQ(mn, 3);
    EXPECT_EQ(mx, 100);
    EXPECT_EQ(c, 5000);
    EXPECT_DOUBLE_EQ(copy.m_accuracyTarget, 0.02);
    EXPECT_TRUE(copy.m_setAndUse);
    // Puts the global tool back to defaults, so later tests do not inherit these settings.
    g_tool = bqTool();
}

TEST_F(ToolTest, SettersApplyTheirBounds)
{
    // A loop count of 0 is stored as 1.
    tool.setMethodLoop(0);
    int n = 0;
    EXPECT_TRUE(tool.getMethodLoop(n));
    EXPECT_EQ(n, 1);
    tool.setMethodLoop(25);
    EXPECT_TRUE(tool.getMethodLoop(n));
    EXPECT_EQ(n, 25);

    // Each row gives the requested min and max and the expected results. The table expects the
    // minimum raised to at least 1, and the maximum raised to eight times the requested minimum
    // without wrapping, capped at kMaxLoopCount. For example, {4, 10} gives 32, while {0, 5} keeps
    // 5.
    struct {
        int min, max;
        int wantMin, wantMax;
    } best[] = {
        {4, 10, 4, 32},
        {4, 40, 4, 40},
        {0, 5, 1, 5},
        {-2, 3, 1, 3},
        {0, 0, 1, 0},
        {INT_MIN, INT_MIN, 1, INT_MIN},  // 8 x min must not wrap
        {1, 8, 1, 8},
        {INT_MAX, 0, INT_MAX, bqTool::kMaxLoopCount},
    };
    for (auto& b : best) {
        tool.setMethodBest(b.min, b.max, 777);
        int mn, mx;
        long long c;
        ASSERT_TRUE(tool.getMethodBest(mn, mx, c));
        EXPECT_EQ(mn, b.wantMin) << b.min << "," << b.max;
        EXPECT_EQ(mx, b.wantMax) << b.min << "," << b.max;
        EXPECT_EQ(c, 777);
        // Choosing the best method drops the manual loop setting.
        EXPECT_FALSE(tool.getMethodLoop(n));
    }

    tool.setMethodStat(-3, -5);  // stored unchecked
    int calls;
    long long clocks;
    EXPECT_TRUE(tool.getMethodStat(calls, clocks));
    EXPECT_EQ(calls, -3);
    EXPECT_EQ(clocks, -5);
    int a, b;
    EXPECT_FALSE(tool.getMethodBest(a, b, clocks));
    EXPECT_FALSE(tool.getMethodAuto());
    tool.setMethodAuto();
    EXPECT_TRUE(tool.getMethodAuto());
    EXPECT_FALSE(tool.getMethodStat(calls, clocks));

    // The auto parameters are static and match the defaults: 1, 2048 and 10000.
    bqTool::getAutoParameters(a, b, clocks);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2048);
    EXPECT_EQ(clocks, 10000);
}

TEST_F(ToolTest, LoopFactorOverrides)
{
    // Negative factors in the table double the start and the maximum once per step, for example −3
    // gives 8 and 16384, and −30 hits the ceiling. A factor of 0 clears both, and the positive
    // factors shown leave the start at 0 with a maximum of 512.
    struct {
        int k, start, max;
    } cases[] = {
        {0, 0, 0},
        {-1, 2, 4096},
        {-3, 8, 16384},
        {2, 0, 512},
        {34, 0, 512},
        {-30, 1 << 30, bqTool::kMaxLoopCount},
    };
    for (auto& c : cases) {
        tool.setLoopFactor(c.k);
        EXPECT_EQ(tool.m_autoStartLoops, c.start) << c.k;
        EXPECT_EQ(tool.m_autoMaxLoops, c.max) << c.k;
    }
}

TEST(ToolTexts, AccuracyAndClockStrings)
{
    // The expected texts use one decimal place from 0.1 % up and two below it. For example, 0.0009
    // gives "0.09%" and 0.001 gives "0.1%".
    struct {
        double a;
        const char* want;
    } acc[] = {
        {0.05, "5.0%"},
        {0.0005, "0.05%"},
        {0.001, "0.1%"},
        {0.0009, "0.09%"},
        {0.073, "7.3%"},
        {0.0, "0.00%"},
        {NAN, "nan%"},
    };
    for (auto& c : acc)
        EXPECT_STREQ(bqTool::getAccuracyStr(c.a).c_str(), c.want) << c.a;

    struct {
        long long c;
        const char* want;
    } clk[] = {
        {0, "0"},
        {10000, "10000"},
        {2147483647LL, "2147483647"},
        {2147483648LL, "2147483640"},
        {100000000000LL,
            "1000000000"
            "00"},
    };
    for (auto& c : clk)
        EXPECT_STREQ(clockStr(c.c).c_str(), c.want) << c.c;
}

// ---- entry points and fallbacks --------------------------------------------

TEST_F(ToolTest, NoEntryPointIsAnInternalProblem)
{
    // Level 1 carries the attention and error messages checked below.
    Capture cap(1);
    EXPECT_EQ(tool.timing(nullptr, nullptr, nullptr, &countingInit), BQ_RES_FAIL);
    EXPECT_EQ(cap.text(),
        " Internal test problem: The test cannot execute standard timing.\n"
        " No one of funcLoop, funcStat or funcCall is registered in the test.\n");
    // When no entry point is registered, the init entry point must not run either.
    EXPECT_EQ(g_s.inits, 0);
    // The old-style overload with a null function fails the same way.
    EXPECT_EQ(tool.timing(static_cast<funcOld>(nullptr)), BQ_RES_FAIL);
}

TEST_F(ToolTest, UnknownMethodIsAnInternalError)
{
    Capture cap(1);
    // A method value outside the known ones must end in an internal error without running the
    // loop. The rfind at position 0 checks only that the text starts with the shown prefix.
    tool.m_method = static_cast<bqTimingMethod>(7);
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_FAIL);
    EXPECT_EQ(cap.text().rfind("BQ internal error: file bqTool.cpp, line ", 0), 0u) << cap.text();
    EXPECT_TRUE(g_s.counts.empty());
}

TEST_F(ToolTest, ManualMethodRunsOnceWithItsCount)
{
    // Levels are bit flags; adding 8 turns on the per-method report checked below.
    Capture cap(1 | 8);
    g_s.perCall = {250.0};
    tool.setMethodLoop(10);
    EXPECT_EQ(tool.timing(&scriptedLoop, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
    // A single run of 10 loops at 250 per call gives 2500 clocks and 250 per call. Its accuracy is
    // reported as 0.
    EXPECT_EQ(g_s.counts, std::vector<long long>{10});
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 250.0);
    EXPECT_EQ(tool.m_numClocks, 2500);
    EXPECT_DOUBLE_EQ(tool.m_accuracy, 0.0);
    EXPECT_STREQ(tool.m_methodText.c_str(), "nLps=10");
    EXPECT_EQ(cap.text(),
        "    Manual method: \n"
        "        numLoops   = 10\n"
        "        funcClocks = 250\n"
        "        result     = successfully\n");
}

// A manual method with only a statistic entry point switches the tool to the statistic method. The
// notice therefore appears once over the two timings. The loop count 7 becomes the call minimum,
// with a clock minimum of 0.
TEST_F(ToolTest, ManualWithOnlyStatisticFallsBackOnce)
{
    Capture cap(1);
    tool.setMethodLoop(7);
    for (int combination = 0; combination < 2; ++combination) {
        g_s.counts.clear();
        g_s.statMinClocks.clear();
        EXPECT_EQ(tool.timing(nullptr, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
        EXPECT_EQ(g_s.counts, std::vector<long long>{7});
        EXPECT_EQ(g_s.statMinClocks, std::vector<long long>{0});
        EXPECT_STREQ(tool.m_methodText.c_str(), "nCalls=7");
    }
    EXPECT_EQ(tool.m_method, BQ_TIMING_STATISTIC);
    EXPECT_EQ(cap.text(),
        " ATTENTION! The test cannot execute Manual loop timing.\n"
        " Statistic timing will be run instead.\n");
}

// The opposite fallback: the call minimum 5 becomes the loop count, and the method stays manual
// afterwards.
TEST_F(ToolTest, StatisticWithOnlyLoopFallsBackToManual)
{
    Capture cap(1);
    tool.setMethodStat(5, 10000);
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_OK);
    EXPECT_EQ(g_s.counts, std::vector<long long>{5});
    EXPECT_STREQ(tool.m_methodText.c_str(), "nLps=5");
    EXPECT_EQ(tool.m_method, BQ_TIMING_MANUAL);
    EXPECT_EQ(cap.count(" ATTENTION! The test cannot execute Statistic timing.\n"
                        " Manual loop timing will be run instead.\n"),
        1);
}

// 12 requested calls plus 9 extra gives 21 calls at 40 clocks each, which is 840 clocks. Dividing
// by 21 gives a per-call figure of 40.
TEST_F(ToolTest, StatisticReportsTheCallsActuallyTimed)
{
    Capture cap(1 | 8);
    g_s.perCall = {40.0};
    g_s.statExtra = 9;  // the clock minimum needed more calls
    tool.setMethodStat(12, 3000000000LL);
    EXPECT_EQ(tool.timing(&scriptedLoop, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
    EXPECT_EQ(g_s.statMinClocks, std::vector<long long>{3000000000LL});
    EXPECT_STREQ(tool.m_methodText.c_str(), "nCalls=21");
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 40.0);
    EXPECT_DOUBLE_EQ(tool.m_accuracy, 0.0);
    EXPECT_EQ(tool.m_numClocks, 0);  // the statistic path leaves it alone
    EXPECT_EQ(cap.text(),
        "    Statistical method:\n"
        "        minCalls   = 12\n"
        "        maxClocks  = 3000000000\n"
        "        numCalls   = 21\n"
        "        funcClocks = 40\n"
        "        bracket    = 0 (taken off)\n"
        "        result     = successfully\n");
}

// Each case subtracts the bracket from the per-call figure: 40 − 15 gives 25, and 10 − 15 is
// clamped to 0.
TEST_F(ToolTest, StatisticTakesTheBracketCostOffEveryCallButNeverGoesBelowZero)
{
    tool.setMethodStat(12, 0);
    const struct {
        double perCall, bracket, expected;
    } cases[] = {{40.0, 15.0, 25.0}, {10.0, 15.0, 0.0}, {40.0, 0.0, 40.0}};
    for (const auto& c : cases) {
        g_s.perCall = {c.perCall};
        bqTool::setStatBracketClocks(c.bracket);
        EXPECT_EQ(tool.timing(&scriptedLoop, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
        EXPECT_DOUBLE_EQ(tool.m_funcClocks, c.expected) << c.perCall << " - " << c.bracket;
    }
    // The loop methods carry no per-call bracket.
    bqTool::setStatBracketClocks(15.0);
    g_s.perCall = {40.0};
    tool.setMethodLoop(10);
    EXPECT_EQ(tool.timing(&scriptedLoop, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 40.0);
}

// No fixture here. Setting −1 makes the next read measure the bracket, and a second read must
// return the same cached figure.
TEST(StatBracket, MeasuredCostIsAFiniteNonNegativeFigure)
{
    bqTool::setStatBracketClocks(-1.0);
    const double c = bqTool::statBracketClocks();
    EXPECT_GE(c, 0.0);
    EXPECT_LT(c, 1e9);
    EXPECT_EQ(bqTool::statBracketClocks(), c);  // measured once
}

// A written-back count of 0 or less would be a division by zero or a negative divisor. The test
// expects a per-call figure of 0 instead.
TEST_F(ToolTest, CountOfZeroOrLessGivesZeroClocksPerCall)
{
    tool.setMethodStat(12, 0);
    for (int written : {0, -3}) {
        g_s.statCountOverride = written;
        EXPECT_EQ(tool.timing(nullptr, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
        EXPECT_EQ(tool.m_funcClocks, 0.0) << written;
    }
}

// Zero clocks with an OK result trigger exactly one repeat; here it also gives zero.
TEST_F(ToolTest, ZeroClocksRepeatTheRunOnce)
{
    g_s.perCall = {0.0};
    tool.setMethodLoop(10);
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_OK);
    EXPECT_EQ(g_s.counts.size(), 2u);
    EXPECT_EQ(tool.m_funcClocks, 0.0);

    // An error result is not retried.
    g_s.counts.clear();
    g_s.result = BQ_RES_FUNCFAIL;
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_FUNCFAIL);
    EXPECT_EQ(g_s.counts.size(), 1u);
}

// The results in the loop are in rising order of severity. The final updateResult with OK must not
// lower the FUNCFAIL already stored.
TEST_F(ToolTest, EntryPointResultsCombineByMaximum)
{
    tool.setMethodLoop(4);
    for (bqResult r : {BQ_RES_OK, BQ_RES_FUNCWRN, BQ_RES_FUNCFAIL}) {
        g_s.result = r;
        EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), r);
    }
    tool.updateResult(BQ_RES_OK);
    EXPECT_EQ(tool.m_result, BQ_RES_FUNCFAIL);
}

TEST_F(ToolTest, OldStyleEntryPoint)
{
    tool.setMethodLoop(8);
    // The old-style entry point reports through the tool's m_numClocks: 8 loops at 60 gives 480,
    // and dividing by 8 gives 60. The unary plus converts the captureless lambda to a plain
    // function pointer.
    auto old = [](bqTool& t, int n) {
        t.m_numClocks = 60LL * n;
        return BQ_RES_FUNCWRN;
    };
    EXPECT_EQ(tool.timing(+old), BQ_RES_FUNCWRN);
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 60.0);
    EXPECT_STREQ(tool.m_methodText.c_str(), "nLps=8");
}

// The init entry point is passed both times but runs only once m_callInit is set.
TEST_F(ToolTest, InitEntryPointOnlyWhenAsked)
{
    tool.setMethodLoop(3);
    tool.timing(&scriptedLoop, nullptr, nullptr, &countingInit);
    EXPECT_EQ(g_s.inits, 0);
    tool.m_callInit = true;
    tool.timing(&scriptedLoop, nullptr, nullptr, &countingInit);
    EXPECT_EQ(g_s.inits, 1);
}

// ---- auto and iterative --------------------------------------------------------

TEST_F(ToolTest, AutoScalesThePriorPassAndConverges)
{
    // A default auto run with a scripted 300 clocks per call.
    Capture cap(1 | 8);
    g_s.perCall = {300.0};
    EXPECT_EQ(tool.timing(&scriptedLoop, &scriptedStat, nullptr, nullptr), BQ_RES_OK);
    // k = 20000 / 300 = 66 -> t = 128; then 4 x 128.
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1, 128, 512}));
    // The iteration starts at 4 × 128 = 512 loops and agrees exactly with the 128-loop prior run.
    // Its accuracy is therefore 0.00 %, and no further runs follow.
    EXPECT_STREQ(tool.m_methodText.c_str(), "nLps=512");
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 300.0);
    EXPECT_EQ(cap.text(),
        "    Auto method: start\n"
        "        minClocks  = 10000\n"
        "    Prior Measurement: \n"
        "        numLoops   = 1\n"
        "        numClocks  = 300\n"
        "        funcClocks = 300\n"
        "        result     = wrong measure accuracy\n"
        "    Prior Measurement: \n"
        "        numLoops   = 128\n"
        "        numClocks  = 38400\n"
        "        funcClocks = 300\n"
        "        result     = successfully\n"
        "    Iteration Measurement: \n"
        "        startLoops = 512\n"
        "        maxLoops   = 262144\n"
        "        stopLoops  = 512\n"
        "        stopClocks = 153600\n"
        "        accuracy   = 0.00%\n"
        "        funcClocks = 300\n"
        "        result     = successfully\n"
        "    Auto method: stop\n");
}

TEST_F(ToolTest, AutoPriorPassCases)
{
    struct {
        double perCall;
        std::vector<long long> counts;
    } cases[] = {
        {20000.0, {1, 4}},      // one call already exceeds the minimum
        {312.0, {1, 64, 256}},  // k = 64 exactly: t = 64
    };
    // Each case starts from a clean script, so the run indexes restart at 0.
    for (auto& c : cases) {
        g_s = Script();
        g_s.perCall = {c.perCall};
        EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_OK);
        EXPECT_EQ(g_s.counts, c.counts) << c.perCall;
    }
}

TEST_F(ToolTest, AutoRepeatsWhenAgreementIsLoose)
{
    // Two runs within 5 % but above 1 %: three repeated runs decide, the
    // first of them reusing the last run.
    g_s.perCall = {20000.0, 20424.0, 20100.0, 20050.0};
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_OK);
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1, 4, 4, 4}));
    // The runs at 4 loops give 20424, 20100 and 20050, and the figure is their minimum, 20050. The
    // mean is 60574 / 3 ≈ 20191.3, so the accuracy is (20424 − mean) / mean ≈ 1.15 %.
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 20050.0);
    const double mean = (20424.0 + 20100.0 + 20050.0) / 3;
    EXPECT_NEAR(tool.m_accuracy, (20424.0 - mean) / mean, 1e-12);
    EXPECT_STREQ(tool.m_methodText.c_str(), "nLps=4");
}

TEST_F(ToolTest, IterativeReportsMissedAccuracy)
{
    // With a maximum of 8, the runs stop growing at 8 loops while the figures keep disagreeing.
    tool.setMethodBest(1, 8, 100);
    g_s.perCall = {1000.0, 1200.0, 1000.0, 1160.0, 1000.0};
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_ACCURWRN);
    // Runs at 8 loops give 1000, 1160 and 1000. The accuracy stays above the 5 % target, so the
    // result is a warning and the text gains an acc= part. The figure is still the minimum, 1000.
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1, 4, 8, 8, 8}));
    EXPECT_GT(tool.m_accuracy, 0.05);
    const std::string want = "nLps=8 acc=" + std::string(bqTool::getAccuracyStr(tool.m_accuracy).c_str());
    EXPECT_STREQ(tool.m_methodText.c_str(), want.c_str());
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, 1000.0);
}

// A maximum below 1 leaves the prior measurement alone: the run ends on it,
// with the accuracy that nothing confirmed, instead of iterating.
TEST_F(ToolTest, IterativeMaximumBelowOneEndsAfterThePriorPass)
{
    struct {
        int min, max;
        double perCall;
        std::vector<long long> counts;
        const char* text;
        bqResult result;
    } cases[] = {
        {0, 0, 1000.0, {1}, "nLps=1 acc=100.0%", BQ_RES_ACCURWRN},
        {-5, -1, 1000.0, {1}, "nLps=1 acc=100.0%", BQ_RES_ACCURWRN},
        {INT_MIN, INT_MIN, 1000.0, {1}, "nLps=1 acc=100.0%", BQ_RES_ACCURWRN},
        // Below the clock minimum the prior pass still scales: 200 / 10 gives 32.
        {0, 0, 10.0, {1, 32}, "nLps=32 acc=100.0%", BQ_RES_ACCURWRN},
        {0, 0, 0.0, {1, 1, 10, 10}, "", BQ_RES_ACCURFAIL},
    };
    // SCOPED_TRACE labels any failure with the case's min, max and per-call clocks.
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + "," + std::to_string(c.max) + " at " + std::to_string(c.perCall));
        g_s = Script();
        g_s.perCall = {c.perCall};
        tool.setMethodBest(c.min, c.max, 100);
        EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), c.result);
        EXPECT_EQ(g_s.counts, c.counts);
        EXPECT_STREQ(tool.m_methodText.c_str(), c.text);
    }
}

TEST_F(ToolTest, AutoZeroClocksIsAnAccuracyError)
{
    Capture cap(1 | 8);
    g_s.perCall = {0.0};
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_ACCURFAIL);
    // Each pass retries once; the second pass has ten times the loops.
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1, 1, 10, 10}));
    EXPECT_STREQ(tool.m_methodText.c_str(), "");
    // One accuracy-error report for each of the two passes. The run then exits without a stop
    // line.
    EXPECT_EQ(cap.count("        result     = accuracy error\n"), 2);
    EXPECT_EQ(cap.count("    Auto method: exit\n"), 1);
}

TEST_F(ToolTest, AutoStopsAtAnErrorOfThePriorPass)
{
    Capture cap(1 | 8);
    g_s.result = BQ_RES_FUNCFAIL;
    // The prior pass ends the auto method at once on an entry point error, so a single run
    // happens.
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_FUNCFAIL);
    EXPECT_EQ(g_s.counts.size(), 1u);
    EXPECT_EQ(cap.count("        result     = lib function error\n    Auto method: exit\n"), 1);
}

TEST_F(ToolTest, AutoWithOnlyStatisticHasNoLoopToRun)
{
    Capture cap(1);
    // The auto method needs the loop entry point. With only a statistic entry point, it reports an
    // internal error and runs nothing.
    EXPECT_EQ(tool.timing(nullptr, &scriptedStat, nullptr, nullptr), BQ_RES_FAIL);
    EXPECT_TRUE(g_s.counts.empty());
    EXPECT_EQ(cap.count("BQ internal error: file bqTool.cpp, line "), 1);
}

TEST_F(ToolTest, LoopScalingStaysWithinTheCeiling)
{
    // A huge clock minimum and maximum would overflow 32-bit scaling.
    tool.setMethodBest(1, INT_MAX, 1LL << 40);
    g_s.perCall = {1.0};
    tool.timing(&scriptedLoop, nullptr, nullptr, nullptr);
    ASSERT_FALSE(g_s.counts.empty());
    for (long long n : g_s.counts) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, bqTool::kMaxLoopCount);
    }
    // Clocks are computed in 64 bits here, so the second run is pushed up to the ceiling rather
    // than wrapping.
    EXPECT_EQ(g_s.counts[1], bqTool::kMaxLoopCount);

    g_s = Script();
    g_s.perCall = {1.0};
    // The prior pass starts at the requested minimum of 2^29. The next run is capped at
    // kMaxLoopCount instead of 8 × 2^29.
    tool.setMethodBest(1 << 29, INT_MAX, 100);
    EXPECT_EQ(tool.timing(&scriptedLoop, nullptr, nullptr, nullptr), BQ_RES_OK);
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1 << 29, bqTool::kMaxLoopCount}));
}

TEST_F(ToolTest, BadStatusIsAvoidedWhenInitIsCalled)
{
    // Level 2 adds the control status lines; level 8 is not set, so no report is mixed in.
    Capture cap(1 | 2);
    // Runs of 8 loops and more raise an SSE underflow.
    g_s.perCall = {30000.0, 20000.0};
    g_s.underflowFrom = 8;
    tool.m_callInit = true;
    const bqResult r = tool.timing(&scriptedLoop, nullptr, nullptr, &countingInit);
    EXPECT_TRUE(tool.m_avoidBadStatus);
    // 1 (prior), 4, 8 (bad: back to 4), then six repeats at 4 (one reused).
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1, 4, 8, 4, 4, 4, 4, 4}));
    EXPECT_EQ(tool.m_stopLoops, 4);
    EXPECT_LE(r, BQ_RES_ACCURWRN);
    const std::string t = cap.text();
    // The SSE status line is expected in the captured text, with the underflow flag, once the
    // 8-loop run raises underflow.
    EXPECT_NE(t.find("-- Status    SSX: ?Underflow "), std::string::npos) << t;
    EXPECT_NE(t.find("-- Attempting to avoid bad control status\n"), std::string::npos) << t;
    EXPECT_NE(t.find("-- Attempt is successful\n"), std::string::npos) << t;
}

// Same scripted underflow as the test above, but with the level-8 report turned on.
TEST_F(ToolTest, BadStatusLinesPrecedeTheCollectedReport)
{
    Capture cap(1 | 2 | 8);
    g_s.perCall = {30000.0, 20000.0};
    g_s.underflowFrom = 8;
    tool.m_callInit = true;
    tool.timing(&scriptedLoop, nullptr, nullptr, &countingInit);
    const std::string t = cap.text();
    // The level-2 lines are written when they arise; the level-8 report
    // collected since the start goes out with the repeated runs' report.
    const char* order[] = {
        "-- Status    SSX: ?Underflow ",
        "-- Attempting to avoid bad control status\n",
        "    Auto method: start\n",
        "    Reduce loops to avoid bad ctrl status.\n    Simple Measurements: \n",
        "        bestClocks = ",
        "-- Attempt is successful\n",
        "    Auto method: stop\n",
    };
    size_t at = 0;
    // Each search starts just after the previous match, so the lines must appear in the listed
    // order.
    for (const char* line : order) {
        const size_t p = t.find(line, at);
        ASSERT_NE(p, std::string::npos) << line << " in\n" << t;
        at = p + 1;
    }
}

TEST_F(ToolTest, BadStatusIsLeftToTheTestOtherwise)
{
    // Without m_callInit, the tool does not try to avoid the bad status. The loop counts keep
    // doubling, and the underflow flag is still set afterwards.
    g_s.perCall = {20000.0, 15000.0, 20000.0};
    g_s.underflowFrom = 8;
    tool.timing(&scriptedLoop, nullptr, nullptr, nullptr);
    EXPECT_FALSE(tool.m_avoidBadStatus);
    EXPECT_EQ(g_s.counts, (std::vector<long long>{1, 4, 8, 16}));
    EXPECT_TRUE(g_ssx.badStatus());
}

// ---- the call entry point (Set&Use and call-only tests) --------------------

TEST_F(ToolTest, CallPathsCheckTheLibraryStatus)
{
    // In each case the sequence's last status repeats. The table expects 0 to give OK, a positive
    // status a warning, and a negative status a failure, even one that appears partway through the
    // sequence.
    struct {
        std::vector<int> statuses;
        bqResult want;
    } cases[] = {
        {{0}, BQ_RES_OK},
        {{3}, BQ_RES_FUNCWRN},
        {{-2}, BQ_RES_FUNCFAIL},
        {{0, 0, 0, -1, 0}, BQ_RES_FUNCFAIL},
    };
    // Every case runs under both the Set&Use flag and the three methods, each time on a fresh
    // tool.
    for (bool setAndUse : {false, true}) {
        for (int method : {BQ_TIMING_MANUAL, BQ_TIMING_STATISTIC, BQ_TIMING_AUTO}) {
            for (auto& c : cases) {
                g_statuses = c.statuses;
                g_calls = 0;
                bqTool t;
                t.m_setAndUse = setAndUse;
                if (method == BQ_TIMING_MANUAL)
                    t.setMethodLoop(10);
                if (method == BQ_TIMING_STATISTIC)
                    t.setMethodStat(10, 0);
                const bqResult r = t.timing(nullptr, nullptr, &scriptedCall, nullptr);
                // Real clocks: the auto method may miss its accuracy target.
                if (c.want == BQ_RES_OK && method == BQ_TIMING_AUTO)
                    EXPECT_LE(r, BQ_RES_ACCURWRN);
                else
                    EXPECT_EQ(r, c.want) << "setAndUse " << setAndUse << " method " << method << " status "
                                         << c.statuses.back();
                EXPECT_GE(t.m_funcClocks, 0.0);
            }
        }
    }
}

TEST_F(ToolTest, CallLoopDividesByTheCallsMade)
{
    // Warm-up, then the fourth timed call fails: four calls were timed.
    g_statuses = {0, 0, 0, 0, -1, 0};
    long long clocks = 0;
    int made = -1;
    tool.m_funcCall = &scriptedCall;
    // The warm-up call plus four timed calls make five in all. The failing fourth call is counted
    // in the calls made.
    EXPECT_EQ(tool.timCall_Loop(10, &clocks, false, &made), BQ_RES_FUNCFAIL);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(g_calls, 5);
    EXPECT_GT(clocks, 0);

    g_statuses = {0, 0, 0, 0, -1, 0};
    g_calls = 0;
    tool.setMethodLoop(10);
    tool.m_setAndUse = true;
    EXPECT_EQ(tool.timing(nullptr, nullptr, &scriptedCall, nullptr), BQ_RES_FUNCFAIL);
    // With the same scripted statuses under Set&Use, the per-call figure is the clocks divided by
    // the four calls made.
    EXPECT_DOUBLE_EQ(tool.m_funcClocks, tool.m_numClocks / 4.0);

    // A failing warm-up times nothing: no figure, no division by zero.
    g_statuses = {-5};
    g_calls = 0;
    EXPECT_EQ(tool.timing(nullptr, nullptr, &scriptedCall, nullptr), BQ_RES_FUNCFAIL);
    EXPECT_EQ(tool.m_funcClocks, 0.0);
}

TEST_F(ToolTest, CallStatCountsTheFailingCall)
{
    // Warm-up, timed 1 (+untimed), timed 2 (+untimed fails).
    g_statuses = {0, 0, 0, 0, -1};
    tool.m_funcCall = &scriptedCall;
    int count = 10;
    long long clocks = 0;
    // Each timed call is followed by an untimed one, so statuses {0, 0, 0, 0, -1} fail on the
    // second untimed call. The count is 2, and 5 calls were made.
    EXPECT_EQ(tool.timCall_Stat(&count, &clocks, true), BQ_RES_FUNCFAIL);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(g_calls, 5);

    // Without failure it times exactly the minimum when no clocks are asked.
    g_statuses = {0};
    g_calls = 0;
    count = 6;
    clocks = 0;
    EXPECT_EQ(tool.timCall_Stat(&count, &clocks, false), BQ_RES_OK);
    EXPECT_EQ(count, 6);
    // One warm-up call, then six timed calls each paired with an untimed one: 1 + 2 × 6 = 13
    // calls.
    EXPECT_EQ(g_calls, 1 + 2 * 6);
}

TEST_F(ToolTest, SetAndUseWithoutCallMeasuresNothing)
{
    tool.m_setAndUse = true;
    for (int method : {BQ_TIMING_AUTO, BQ_TIMING_MANUAL, BQ_TIMING_STATISTIC, BQ_TIMING_ITERATIVE}) {
        tool.m_method = static_cast<bqTimingMethod>(method);
        // Set&Use with no call entry point leaves the result undefined for every method. Neither
        // scripted entry point runs.
        EXPECT_EQ(tool.timing(&scriptedLoop, &scriptedStat, nullptr, nullptr), BQ_RES_UNDEFINED) << method;
    }
    EXPECT_TRUE(g_s.counts.empty());
}

// ---- real counter, priority, signals --------------------------------------------

TEST_F(ToolTest, BusyLoopByEveryMethod)
{
    // Methods 0 to 3 are timed with the real counter. The result may miss the accuracy target but
    // must not fail.
    for (int method = 0; method < 4; ++method) {
        bqTool t;
        t.m_method = static_cast<bqTimingMethod>(method);
        // The statistic entry point starts at i = −1, so the first call is a warm-up whose clocks
        // are discarded. It keeps calling until both the call minimum and the clock minimum are
        // met, then writes back what it actually timed.
        auto stat = [](int* count, long long* clocks) {
            long long sum = 0;
            int i = -1;
            while (i < *count || sum < *clocks) {
                const uint64_t t0 = tvk_get_cpu_counter();
                busyCall();
                sum += static_cast<long long>(tvk_get_cpu_counter() - t0);
                if (++i == 0)
                    sum = 0;
            }
            *count = i;
            *clocks = sum;
            return BQ_RES_OK;
        };
        const bqResult r = t.timing(&busyLoop, +stat, nullptr, nullptr);
        EXPECT_LE(r, BQ_RES_ACCURWRN) << method;
        EXPECT_GT(t.m_funcClocks, 0.0) << method;
        EXPECT_FALSE(t.m_methodText.isEmpty()) << method;
    }
}

int g_niceInside = 0;
bqResult niceProbe(int n, long long* clocks)
{
    // getpriority can return −1 as a valid value, so errno is cleared before the call.
    errno = 0;
    g_niceInside = getpriority(PRIO_PROCESS, 0);
    *clocks = 100LL * n;
    return BQ_RES_OK;
}

TEST_F(ToolTest, PrioritySwitchedForTheRunAndRestored)
{
    // The run lowers the priority and then raises it again, and raising it needs privilege.
    if (getuid() != 0)
        GTEST_SKIP() << "only root can switch the priority";
    const int before = getpriority(PRIO_PROCESS, 0);
    bqTool::m_priority = 3;  // low: nice 10
    tool.setMethodLoop(5);
    tool.timing(&niceProbe, nullptr, nullptr, nullptr);
    // Checks the priority seen inside the run, then that the earlier value is back after it.
    EXPECT_EQ(g_niceInside, 10);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
}

bqResult x87DivideByZero(int n, long long* clocks)
{
    volatile long double zero = 0.0L;
    volatile long double one = 1.0L;
    volatile long double q = one / zero;  // zero-divide is unmasked
    (void)q;
    // fwait makes the pending x87 exception be delivered here, inside the run, rather than at some
    // later floating-point instruction.
    __asm__ volatile("fwait");
    *clocks = n;
    return BQ_RES_OK;
}

TEST_F(ToolTest, SignalInsideARunRestoresPriorityAndControlWords)
{
    // The priority before the run, to compare with after the signal.
    const int before = getpriority(PRIO_PROCESS, 0);
    bqTool::m_priority = 3;
    tool.setMethodLoop(5);
    for (int round = 0; round < 2; ++round) {  // the second signal is caught too
        g_ctrl87.init();
        g_ssx.init();
        bool caught = false;
        try {
            // The signal must surface as a bqException thrown out of timing.
            tool.timing(&x87DivideByZero, nullptr, nullptr, nullptr);
        } catch (const bqException& e) {
            caught = true;
            EXPECT_STREQ(
                e.msg(), "--TVK. Signal: FP error, such as overflow, division by zero, invalid operation.");
        }
        EXPECT_TRUE(caught);
        // The trace is expected to be at the shown entry after the exception.
        EXPECT_STREQ(g_trace.getCurName().c_str(), "tvkFunctionCalls");
        g_trace.traceOut("customLoopTiming");
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
        // After the signal, the x87 control word and, where the SSE extension exists, its control
        // word must be back at the fixed values, under the masks shown.
        EXPECT_EQ(bq_get_cw_fpu() & 0xF3F, 0x23Bu);
        if (tvk_is_ssx_extension()) {
            EXPECT_EQ(bq_get_ssx() & 0xFFBF, 0x9F80u);
        }
        // A null jump buffer after each round is what lets the second signal be caught the same
        // way as the first.
        EXPECT_EQ(tsSignal::m_jmpbuf, nullptr);  // the guard is gone
    }
}

}  // namespace
