// The auto method's entry and the helpers that the auto and iterative
// search share: the level-8 report and the x87/SSE status questions.

#include "engine/bqTool.h"

#include "engine/bqTest.h"
#include "support/bqOStream.h"

void bqTool::autoLoopTiming()
{
    int start, max;
    long long clocks;
    getAutoParameters(start, max, clocks);
    if (m_autoStartLoops != 0)
        start = m_autoStartLoops;
    if (m_autoMaxLoops != 0)
        max = m_autoMaxLoops;
    bestTiming(start, max, clocks);
}

void bqTool::writeInfo(bqString& text)
{
    if (g_ostrm.beginMessage(msgMeasure)) {
        g_ostrm << text;
        g_ostrm.endMessage();
    }
    text = "";
}

void bqTool::accuracyErrorExit()
{
    // Never lowers an error that a run of the search already reported.
    updateResult(BQ_RES_ACCURFAIL);
    m_report << "    Auto method: exit\n";
    writeInfo(m_report);
    if (g_ostrm.getOutLevel() <= 7)
        g_ostrm << msgError << msgEndFlush;
}

bool bqTool::badCtrlStatus()
{
    bool bad87 = false, badSSX = false;
    return bqTest::badCtrlStatus(bad87, badSSX);
}

void bqTool::printBadCtrlStatus(bool flag)
{
    if (!flag)
        return;
    bool bad87 = false, badSSX = false;
    if (bqTest::badCtrlStatus(bad87, badSSX))
        bqTest::printCtrlStatus(bad87, badSSX);
}
