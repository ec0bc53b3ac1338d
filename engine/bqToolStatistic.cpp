// The statistic method: calls timed one by one until both a minimum number
// of calls and a minimum total of clocks are reached.

#include "engine/bqTool.h"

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
         << "        result     = " << bqResultText(m_result) << "\n";
    writeInfo(info);
}
