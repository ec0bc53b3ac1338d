// The statistic method: calls timed one by one until both a minimum number
// of calls and a minimum total of clocks are reached.

#include "engine/bqTool.h"

#include <immintrin.h>

#include <algorithm>
#include <limits>

#include "support/bqCpu.h"
#include "support/bqCpuTicker.h"

#include "support/bqOStream.h"
#include "support/bqTrace.h"

void bqTool::statisticTiming()
{
    bqString info;
    info << "    Statistical method:\n"
         << "        minCalls   = " << m_minCalls << "\n"
         << "        maxClocks  = " << clockStr(m_statClocks) << "\n";
    writeInfo(info);

    int n = m_minCalls;
    g_trace.traceIn("runTimFuncStat");
    runTimFuncStat(m_statClocks, &n, &m_funcClocks);
    g_trace.traceOut("runTimFuncStat");

    m_accuracy = 0.0;
    m_methodText << "nCalls=" << n;

    info << "        numCalls   = " << n << "\n"
         << "        funcClocks = " << m_funcClocks << "\n"
         << "        bracket    = " << statBracketClocks() << " (taken off)\n"
         << "        result     = " << bqResultText(m_result) << "\n";
    writeInfo(info);
}

namespace {
double g_bracketClocks = -1.0;

// The statistic entry points read the counter between fences around each
// call; the same pair around nothing costs what every timed call carries
// on top of its own work.
//
// Some counters advance in steps of many ticks, so one bracket reads a
// whole number of steps and the least of them lies below the mean by up to
// a step.  The per-call figure is a mean over calls, so what is taken off
// must be a mean too: the least mean of a group of brackets, the group
// long enough to spread the readings over the step, the least of many
// groups to leave out interrupted ones.
double measureBracket()
{
    constexpr int kGroups = 64, kPerGroup = 64;
    uint64_t best = std::numeric_limits<uint64_t>::max();
    for (int g = 0; g < kGroups; ++g) {
        uint64_t sum = 0;
        for (int i = 0; i < kPerGroup; ++i) {
            _mm_lfence();
            const uint64_t t0 = tvk_get_cpu_counter();
            _mm_lfence();
            _mm_lfence();
            const uint64_t t1 = tvk_get_cpu_counter();
            sum += t1 - t0;
        }
        best = std::min(best, sum);
    }
    return static_cast<double>(best) / kPerGroup * bqCpuTicker::getClockFactor();
}
}  // namespace

double bqTool::statBracketClocks()
{
    if (g_bracketClocks < 0.0)
        g_bracketClocks = measureBracket();
    return g_bracketClocks;
}

void bqTool::setStatBracketClocks(double clocks)
{
    g_bracketClocks = clocks;
}
