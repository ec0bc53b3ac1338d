// Times functions of known cost through bqTool by each of the four methods
// and prints clocks per call (median and minimum over the repetitions).
//
// The functions: an empty one and dependent chains of 100, 200 and 400
// integer additions (one clock each).  None can be inlined or analysed away
// (noipa), so every timed call is a real call.  Targets: the empty function
// costs at most 2 clocks per call by the loop-based methods (manual, auto,
// iterative), and the slope (clocks(400) - clocks(100)) / 300 agrees between
// all four methods within 2 %.  The statistic method reads the counter around
// every call and takes that bracket's cost off: its figures agree with the
// loop methods' within 5 %, and the empty function costs at most 2 clocks.
// Each of its figures also agrees, within 5 % or 2 clocks (whichever is
// larger), with a fenced per-call reference measured here in the same
// repetitions: the counter read between fences around one direct call, the
// median of group means, less the same of the bare pair of readings.
//
// Every search is bounded, so that the bench ends within 60 s at any load:
// no run of more than kMaxLoops calls, no measurement longer than
// kMeasureSeconds, none begun after kBenchSeconds.  A measurement stopped
// at a bound leaves no figure; a target missed for want of figures says so.

#define ZQ_SUITE_SOURCE "bench/timing"
#include "suites/zqSuite.h"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bqTool.h"

namespace {

// The chain runs through this variable from call to call, so that the
// chains of successive calls cannot overlap: each call costs its additions
// plus a constant (the store-to-load forwarding), which the slope cancels.
unsigned g_chain = 1;

__attribute__((noipa)) int emptyFunc()
{
    __asm__ volatile("");
    return 0;
}

template <int N> __attribute__((noipa)) int addChain()
{
    unsigned x = g_chain;
    __asm__ volatile(".rept %c1\n\taddl $1, %0\n\t.endr" : "+r"(x) : "i"(N));
    g_chain = x;
    return 0;
}

__attribute__((noipa)) int addChain100()
{
    return addChain<100>();
}
__attribute__((noipa)) int addChain200()
{
    return addChain<200>();
}
__attribute__((noipa)) int addChain400()
{
    return addChain<400>();
}

}  // namespace

// The entry points exactly as every suite gets them from the suite frame.
ZQ_SUITE_WRAPPERS(emptyFunc)
ZQ_SUITE_WRAPPERS(addChain100)
ZQ_SUITE_WRAPPERS(addChain200)
ZQ_SUITE_WRAPPERS(addChain400)

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxLoops = 1 << 22;
constexpr double kMeasureSeconds = 0.25;
constexpr double kBenchSeconds = 45.0;

// The bound that the measurement under way met, if any.  The entry points
// handed to the tool ask it before every run; a run it refuses makes no
// call and gives no clocks, so that the tool's search ends at once.
enum class Bound { none, calls, time };
struct Budget {
    Clock::time_point benchEnd;
    Clock::time_point measureEnd;
    Bound met = Bound::none;

    void startMeasurement()
    {
        met = Bound::none;
        measureEnd = std::min(benchEnd,
            Clock::now()
                + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(kMeasureSeconds)));
    }
    bool allows(long long calls)
    {
        if (met == Bound::none && calls > kMaxLoops)
            met = Bound::calls;
        else if (met == Bound::none && Clock::now() >= measureEnd)
            met = Bound::time;
        return met == Bound::none;
    }
};
Budget g_budget;

// The frame's entry points of a subject, within the bench's budget.
template <funcLoop Loop> bqResult boundedLoop(int n, long long* clocks)
{
    if (!g_budget.allows(n)) {
        *clocks = 0;
        return BQ_RES_OK;
    }
    return Loop(n, clocks);
}

template <funcStat Stat> bqResult boundedStat(int* count, long long* clocks)
{
    if (!g_budget.allows(*count)) {
        *count = 0;
        *clocks = 0;
        return BQ_RES_OK;
    }
    return Stat(count, clocks);
}

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The fenced per-call reference: the counter read between fences around one
// direct call of F (none for the bare pair), in groups; the median of the
// group means, so that an interrupted group falls out and a counter that
// advances in steps is averaged within a group.
template <int (*F)()> double fencedTicks()
{
    constexpr int kGroups = 31, kPerGroup = 64;
    std::vector<double> means;
    for (int g = 0; g < kGroups; ++g) {
        uint64_t sum = 0;
        for (int k = 0; k < kPerGroup; ++k) {
            _mm_lfence();
            const uint64_t t0 = tvk_get_cpu_counter();
            _mm_lfence();
            if constexpr (F != nullptr)
                F();
            _mm_lfence();
            sum += tvk_get_cpu_counter() - t0;
        }
        means.push_back(static_cast<double>(sum) / kPerGroup);
    }
    return median(means) * bqCpuTicker::getClockFactor();
}

struct Subject {
    const char* name;
    funcLoop loop;
    funcStat stat;
    funcCall call;
    double (*fenced)();
};

const Subject kSubjects[] = {
    {"empty", boundedLoop<tim_emptyFunc_loop>, boundedStat<tim_emptyFunc_stat>, tcall_emptyFunc,
        fencedTicks<emptyFunc>},
    {"add x100", boundedLoop<tim_addChain100_loop>, boundedStat<tim_addChain100_stat>, tcall_addChain100,
        fencedTicks<addChain100>},
    {"add x200", boundedLoop<tim_addChain200_loop>, boundedStat<tim_addChain200_stat>, tcall_addChain200,
        fencedTicks<addChain200>},
    {"add x400", boundedLoop<tim_addChain400_loop>, boundedStat<tim_addChain400_stat>, tcall_addChain400,
        fencedTicks<addChain400>},
};
constexpr int kSubjectCount = sizeof kSubjects / sizeof kSubjects[0];

struct Method {
    const char* name;
    bool loopBased;
    void (*configure)(bqTool&);
};

const Method kMethods[] = {
    {"manual", true, [](bqTool& t) { t.setMethodLoop(20000); }},
    {"statistic", false, [](bqTool& t) { t.setMethodStat(2000, 200000); }},
    {"auto", true, [](bqTool& t) { t.setMethodAuto(); }},
    {"iterative", true, [](bqTool& t) { t.setMethodBest(1, 1 << 16, 1000000); }},
};
constexpr int kMethodCount = sizeof kMethods / sizeof kMethods[0];

constexpr int kRepetitions = 31;

// Measurements stopped at a bound, per method and function.
int g_stopped[kMethodCount][kSubjectCount];
int g_repetitions = 0;

// MET, or MISSED; a miss names the searches among the given (method,
// function) pairs that were stopped at a bound.
std::string verdict(bool met, std::initializer_list<std::pair<int, int>> cells)
{
    if (met)
        return "MET";
    std::string why;
    for (auto [m, s] : cells)
        if (g_stopped[m][s] > 0) {
            why += why.empty() ? " (stopped at a bound: " : ", ";
            why += std::string(kMethods[m].name) + " " + kSubjects[s].name + " "
                + std::to_string(g_stopped[m][s]) + " of " + std::to_string(g_repetitions);
        }
    return "MISSED" + (why.empty() ? why : why + ")");
}

}  // namespace

// Keeps the processor busy for about the given number of counter ticks, so
// that its clock has settled before the first measurement.
void settle(uint64_t ticks)
{
    const uint64_t start = tvk_get_cpu_counter();
    while (tvk_get_cpu_counter() - start < ticks)
        addChain<100>();
}

double spreadOf(const double* v, int n)
{
    if (std::any_of(v, v + n, [](double x) { return std::isnan(x); }))
        return NAN;
    const double hi = *std::max_element(v, v + n);
    const double lo = *std::min_element(v, v + n);
    return lo > 0 ? (hi - lo) / lo : 1.0;
}

int main()
{
    const Clock::time_point start = Clock::now();
    g_budget.benchEnd
        = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBenchSeconds));
    settle(300000000ULL);

    // Repetitions go round all methods and functions in turn, so that a
    // disturbance of the shared machine hits every figure alike; each
    // measures the fenced reference beside its statistic runs.
    std::vector<double> clocks[kMethodCount][kSubjectCount];
    std::vector<double> fenced[kSubjectCount];
    int worstResult = BQ_RES_OK;
    int stoppedByCalls = 0, stoppedByTime = 0;
    for (int r = 0; r < kRepetitions && Clock::now() < g_budget.benchEnd; ++r) {
        ++g_repetitions;
        const double bare = fencedTicks<nullptr>();
        for (int s = 0; s < kSubjectCount; ++s)
            fenced[s].push_back(kSubjects[s].fenced() - bare);
        for (int m = 0; m < kMethodCount; ++m)
            for (int s = 0; s < kSubjectCount; ++s) {
                bqTool tool;
                kMethods[m].configure(tool);
                g_budget.startMeasurement();
                const bqResult res
                    = tool.timing(kSubjects[s].loop, kSubjects[s].stat, kSubjects[s].call, nullptr);
                if (g_budget.met != Bound::none) {
                    // The accuracy error is the refused runs' doing.
                    if (res != BQ_RES_ACCURFAIL)
                        worstResult = std::max<int>(worstResult, res);
                    ++g_stopped[m][s];
                    ++(g_budget.met == Bound::calls ? stoppedByCalls : stoppedByTime);
                    continue;
                }
                worstResult = std::max<int>(worstResult, res);
                clocks[m][s].push_back(tool.m_funcClocks);
            }
    }

    std::printf("Timing tool: clocks per call, %d repetitions each (median / minimum)\n\n", g_repetitions);
    std::printf("%-10s", "method");
    for (const Subject& s : kSubjects)
        std::printf(" %19s", s.name);
    std::printf(" %19s\n", "slope");

    double slopeMed[kMethodCount], slopeMin[kMethodCount];
    bool emptyOk = true;
    for (int m = 0; m < kMethodCount; ++m) {
        double med[kSubjectCount], low[kSubjectCount];
        std::printf("%-10s", kMethods[m].name);
        for (int s = 0; s < kSubjectCount; ++s) {
            med[s] = median(clocks[m][s]);
            low[s] = clocks[m][s].empty() ? NAN : *std::min_element(clocks[m][s].begin(), clocks[m][s].end());
            std::printf("   %7.2f / %7.2f", med[s], low[s]);
        }
        if (kMethods[m].loopBased && !(med[0] <= 2.0))
            emptyOk = false;
        slopeMed[m] = (med[3] - med[1]) / 300.0;
        slopeMin[m] = (low[3] - low[1]) / 300.0;
        std::printf("   %7.4f / %7.4f\n", slopeMed[m], slopeMin[m]);
    }

    const double spreadMed = spreadOf(slopeMed, kMethodCount);
    const double spreadMin = spreadOf(slopeMin, kMethodCount);
    std::printf("\nempty function <= 2 clocks per call (loop-based methods, median): %s\n",
        verdict(emptyOk, {{0, 0}, {2, 0}, {3, 0}}).c_str());
    std::printf("slope spread between methods: %.2f %% of medians, %.2f %% of minimums (target 2 %%): %s\n",
        100.0 * spreadMed, 100.0 * spreadMin,
        verdict(std::min(spreadMed, spreadMin) <= 0.02,
            {{0, 1}, {0, 3}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 3}})
            .c_str());

    // The statistic method against the loop methods, call by call: its
    // per-call counter readings are taken off, so the figures must agree.
    const int statistic = 1;
    const double emptyStat = median(clocks[statistic][0]);
    std::printf("statistic method, empty function %.2f clocks per call (target <= 2): %s\n", emptyStat,
        verdict(emptyStat <= 2.0, {{statistic, 0}}).c_str());
    for (int s = 1; s < kSubjectCount; ++s) {
        double loopMed = 0;
        int loopMethods = 0;
        for (int m = 0; m < kMethodCount; ++m)
            if (kMethods[m].loopBased) {
                loopMed += median(clocks[m][s]);
                ++loopMethods;
            }
        loopMed /= loopMethods;
        const double ratio = median(clocks[statistic][s]) / loopMed;
        std::printf("statistic / loop methods, %s: %.3f (target within 5 %%): %s\n", kSubjects[s].name, ratio,
            verdict(std::fabs(ratio - 1.0) <= 0.05, {{statistic, s}, {0, s}, {2, s}, {3, s}}).c_str());
    }
    // The statistic method against the fenced reference of the same calls.
    for (int s = 0; s < kSubjectCount; ++s) {
        const double stat = median(clocks[statistic][s]);
        const double ref = median(fenced[s]);
        std::printf("statistic / fenced per-call reference, %s: %.2f / %.2f clocks per call "
                    "(target within 5 %% or 2 clocks): %s\n",
            kSubjects[s].name, stat, ref,
            verdict(std::fabs(stat - ref) <= std::max(0.05 * ref, 2.0), {{statistic, s}}).c_str());
    }
    std::printf("bracket of the statistic entry points: %.2f clocks, taken off each call\n",
        bqTool::statBracketClocks());
    std::printf(
        "measurements stopped at a bound (%d calls a run, %.2f s a measurement, %.0f s in all): %d of %d"
        " (%d by the calls, %d by the time)\n",
        kMaxLoops, kMeasureSeconds, kBenchSeconds, stoppedByCalls + stoppedByTime,
        g_repetitions * kMethodCount * kSubjectCount, stoppedByCalls, stoppedByTime);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("run time %.1f s (target <= 60 s): %s\n", seconds, seconds <= 60.0 ? "MET" : "MISSED");
    std::printf("worst timing result: %s\n", bqResultText(static_cast<bqResult>(worstResult)));
    // A measurement that failed is a failure of the benchmark; a missed
    // target on a shared machine is a figure to read, not a failure.
    return worstResult > BQ_RES_WARNING ? 1 : 0;
}
