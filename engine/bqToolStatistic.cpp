// The statistic method: calls timed one by one until both a minimum number
// of calls and a minimum total of clocks are reached.

#include "engine/bqTool.h"

#include "engine/bqStatCalls.h"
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
double g_bracketClocks = -1.0;  // the figure taken off last
bool g_bracketFixed = false;

// The statistic entry points read the counter between fences around each
// call; the same pair around nothing costs what every timed call carries
// on top of its own work.  It is measured as the calls are, right after
// them: a mean over many readings, the interrupted ones measured again, so
// that a counter that advances in steps of many ticks leaves the same share
// of a step in both, and a machine whose load changes meets both alike.
//
// The call and return themselves are left in: an empty function costs a
// few clocks more than the bare pair, but a function that does any work
// hides them (a chain of additions reads the same called as inlined), so
// taking them off every call would take them off work.
double measureBracket()
{
    constexpr int kBrackets = 2048;
    const bqStatTally run = bqTimeCalls(
        kBrackets, 0, 1, [] { return tvk_get_cpu_counter(); }, [] { return 0; });
    return static_cast<double>(run.ticks) / run.count * bqCpuTicker::getClockFactor();
}
}  // namespace

double bqTool::statBracketClocks()
{
    if (g_bracketClocks < 0.0)
        g_bracketClocks = measureBracket();
    return g_bracketClocks;
}

double bqTool::statRunBracketClocks()
{
    if (!g_bracketFixed)
        g_bracketClocks = measureBracket();
    return g_bracketClocks;
}

void bqTool::setStatBracketClocks(double clocks)
{
    g_bracketClocks = clocks;
    g_bracketFixed = clocks >= 0.0;
}
