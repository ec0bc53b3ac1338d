// The manual method: one loop run with the configured count.

#include "engine/bqTool.h"

#include "support/bqOStream.h"
#include "support/bqTrace.h"

void bqTool::customLoopTiming()
{
    bqString info;
    info << "    Manual method: \n"
         << "        numLoops   = " << m_numLoops << "\n";
    writeInfo(info);

    g_trace.traceIn("runTimFunc");
    runTimFunc(m_numLoops, &m_funcClocks, true);
    g_trace.traceOut("runTimFunc");

    m_accuracy = 0.0;
    m_methodText << "nLps=" << m_numLoops;

    info << "        funcClocks = " << m_funcClocks << "\n"
         << "        result     = " << bqResultText(m_result) << "\n";
    writeInfo(info);
}
