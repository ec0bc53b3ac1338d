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

#define ZQ_SUITE_SOURCE "bench/timing"
#include "suites/zqSuite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct Subject {
    const char* name;
    funcLoop loop;
    funcStat stat;
    funcCall call;
};

const Subject kSubjects[] = {
    {"empty", tim_emptyFunc_loop, tim_emptyFunc_stat, tcall_emptyFunc},
    {"add x100", tim_addChain100_loop, tim_addChain100_stat, tcall_addChain100},
    {"add x200", tim_addChain200_loop, tim_addChain200_stat, tcall_addChain200},
    {"add x400", tim_addChain400_loop, tim_addChain400_stat, tcall_addChain400},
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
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
    const double hi = *std::max_element(v, v + n);
    const double lo = *std::min_element(v, v + n);
    return lo > 0 ? (hi - lo) / lo : 1.0;
}

int main()
{
    settle(300000000ULL);

    // Repetitions go round all methods and functions in turn, so that a
    // disturbance of the shared machine hits every figure alike.
    std::vector<double> clocks[kMethodCount][kSubjectCount];
    int worstResult = BQ_RES_OK;
    for (int r = 0; r < kRepetitions; ++r)
        for (int m = 0; m < kMethodCount; ++m)
            for (int s = 0; s < kSubjectCount; ++s) {
                bqTool tool;
                kMethods[m].configure(tool);
                const bqResult res
                    = tool.timing(kSubjects[s].loop, kSubjects[s].stat, kSubjects[s].call, nullptr);
                worstResult = std::max<int>(worstResult, res);
                clocks[m][s].push_back(tool.m_funcClocks);
            }

    std::printf("Timing tool: clocks per call, %d repetitions each (median / minimum)\n\n", kRepetitions);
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
            low[s] = *std::min_element(clocks[m][s].begin(), clocks[m][s].end());
            std::printf("   %7.2f / %7.2f", med[s], low[s]);
        }
        if (kMethods[m].loopBased && med[0] > 2.0)
            emptyOk = false;
        slopeMed[m] = (med[3] - med[1]) / 300.0;
        slopeMin[m] = (low[3] - low[1]) / 300.0;
        std::printf("   %7.4f / %7.4f\n", slopeMed[m], slopeMin[m]);
    }

    const double spreadMed = spreadOf(slopeMed, kMethodCount);
    const double spreadMin = spreadOf(slopeMin, kMethodCount);
    std::printf("\nempty function <= 2 clocks per call (loop-based methods, median): %s\n",
        emptyOk ? "MET" : "MISSED");
    std::printf("slope spread between methods: %.2f %% of medians, %.2f %% of minimums (target 2 %%): %s\n",
        100.0 * spreadMed, 100.0 * spreadMin, std::min(spreadMed, spreadMin) <= 0.02 ? "MET" : "MISSED");

    // The statistic method against the loop methods, call by call: its
    // per-call counter readings are taken off, so the figures must agree.
    const int statistic = 1;
    const double emptyStat = median(clocks[statistic][0]);
    std::printf("statistic method, empty function %.2f clocks per call (target <= 2): %s\n", emptyStat,
        emptyStat <= 2.0 ? "MET" : "MISSED");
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
            std::fabs(ratio - 1.0) <= 0.05 ? "MET" : "MISSED");
    }
    std::printf("bracket of the statistic entry points: %.2f clocks, taken off each call\n",
        bqTool::statBracketClocks());
    std::printf("worst timing result: %s\n", bqResultText(static_cast<bqResult>(worstResult)));
    // A measurement that failed is a failure of the benchmark; a missed
    // target on a shared machine is a figure to read, not a failure.
    return worstResult > BQ_RES_WARNING ? 1 : 0;
}
