// Result lines, performance-table rows and the parameter-name row of bqTest.
#include "engine/bqResultLine.h"

#include <cmath>
#include <cstdio>

#include "support/bqCStream.h"
#include "support/bqCpuTicker.h"
#include "support/bqOStream.h"
#include "support/bqTrace.h"
#include "engine/bqTest.h"

namespace {

template <class F> void traced(char const* name, F&& step)
{
    g_trace.traceIn(name);
    step();
    g_trace.traceOut(name);
}

// Brings the column count of the line being built to n, so the result
// cells always start in the same column.  Cells placed at fixed columns
// (setColm) are kept.
void setColmCount(bqCStream& csv, int n)
{
    if (n < 0)
        n = 0;
    if (n > bqCStream::maxColms)
        n = bqCStream::maxColms;
    int count = csv.getColmCount();
    if (count < n) {
        for (int i = count; i < n; ++i) {
            bqString cell;
            csv.getColm(i, cell);
            csv.setNextColm(cell);
        }
    } else if (count > n) {
        // More parameter cells than title columns: the result cells take
        // the place of the surplus ones.
        bqString cells[bqCStream::maxColms];
        for (int i = 0; i < n; ++i)
            csv.getColm(i, cells[i]);
        csv.tableFlush();
        for (int i = 0; i < n; ++i)
            csv.setNextColm(cells[i]);
    }
}

// Moves the line being built in from into to and writes it there with
// count cells.  The name table gets its rows this way, built by the same
// cell writers as the performance table.
void lineOutTo(bqCStream& from, bqCStream& to, int count)
{
    for (int i = 0; i < from.getColmCount(); ++i) {
        bqString cell;
        from.getColm(i, cell);
        to.setNextColm(cell);
    }
    from.tableFlush();
    to.lineOut(count);
}

}  // namespace

bqString sFormat(bqString text, int width)
{
    int w = width < 0 ? -width : width;
    if (text.length() >= w)
        return text;
    bqString pad;
    pad.resize(w - text.length(), ' ');
    return width < 0 ? text + pad : pad + text;
}

bqString sFormat(double value, int width)
{
    bqString text;
    text << value;
    return sFormat(text, width);
}

bqString bqFormatClocks(double x)
{
    if (x <= 0)
        return bqString();
    char buf[64];
    if (std::isnan(x) || x < 0.0001 || x > 10000000.0) {
        std::snprintf(buf, sizeof buf, "%.3e", x);
        return bqString(buf);
    }
    int d = x >= 100 ? 0 : x >= 10 ? 1 : x >= 1 ? 2 : x >= 0.1 ? 3 : x >= 0.01 ? 4 : x >= 0.001 ? 5 : 6;
    char format[16];
    std::snprintf(format, sizeof format, "%c.%df", '%', d);
    std::snprintf(buf, sizeof buf, format, x);
    return bqString(buf);
}

// ---------------------------------------------------------------------------

bqString bqTest::formatClocks(double x)
{
    return bqFormatClocks(x);
}

double bqTest::performance(bool flops)
{
    if (!flops)
        return m_tool.m_funcClocks / getDivisor();
    if (!isFloatFunction())
        return 0;
    return bqCpuTicker::getFreq() * getFlops() / m_tool.m_funcClocks;
}

bqString bqTest::perfString(bool flops)
{
    return formatClocks(performance(flops));
}

void bqTest::outputResult(bqResult r)
{
    if (r == BQ_RES_UNDEFINED)
        return;
    putTextError(r);
    putTextResult(r);
    if (r <= BQ_RES_WARNING) {
        putTableResult(r);
        putTableResult_Deprecated(r);
    }
}

void bqTest::putTextError(bqResult r)
{
    if (r <= BQ_RES_OK)
        return;
    g_ostrm << (r <= BQ_RES_WARNING ? msgWarning : msgError);
    g_ostrm << "-- " << bqResultText(r) << " on test parameters:\n";
    putTextParms();
    g_ostrm << msgEnd;
}

void bqTest::putTextResult(bqResult r)
{
    if (r <= BQ_RES_UNDEFINED || r > BQ_RES_WARNING)
        return;
    if (!g_ostrm.beginMessage(r == BQ_RES_OK ? msgPerformance : msgWarning))
        return;
    if (r != BQ_RES_OK)
        g_ostrm << "-- performance:\n";
    g_ostrm << testResultString() + "\n";
    g_ostrm.endMessage();
}

bqString bqTest::testResultString()
{
    bqString s;
    if (m_tool.m_method == BQ_TIMING_AUTO || m_tool.m_method == BQ_TIMING_ITERATIVE)
        s << "  "
          << "acc=" << sFormat(bqTool::getAccuracyStr(m_tool.m_accuracy), -5);
    s << "  " << sFormat(m_tool.m_methodText, -10);
    s << "  "
      << "perf=" << sFormat(m_tool.m_funcClocks, 9) << "/" << sFormat(getDivisor(), 9) << "="
      << sFormat(perfString(false), 9) << " clocks";
    return s;
}

void bqTest::putTextParms()
{
    putTextParms(g_ostrm.getMsgLevel());
}

void bqTest::putTextParms(MessageLevel level)
{
    if (!g_ostrm.beginMessage(level))
        return;
    if (m_pCacheIterator != nullptr)
        g_ostrm << cacheComment() + ":";
    traced("parmsToOstrm", [&] { parmsToOstrm(); });
    g_ostrm << "\n";
    g_ostrm.endMessage();
}

void bqTest::funcToCstrm()
{
    g_cstrm.setNextColm(m_funcName);
}

bqString bqTest::getComment()
{
    if (m_deprecated)
        return "deprecated";
    bqString s;
    if (m_pCacheIterator != nullptr)
        s << cacheComment() << " ";
    s << m_tool.m_methodText;
    return s;
}

void bqTest::resultToCstrm(bqResult)
{
    g_cstrm.setNextColm(getComment());
    g_cstrm.setNextColm(perfString(false));
    g_cstrm.setNextColm(getUnit());
    bqString usec;
    usec << m_tool.m_funcClocks / bqCpuTicker::getFreq();
    g_cstrm.setNextColm(usec);
    g_cstrm.setNextColm(perfString(true));
    if (m_hot != 0)  // the "Interest" column exists only in hot mode
        g_cstrm.setNextColm(isHotLine() ? "Hot" : "");
}

void bqTest::putTableParms()
{
    traced("funcToCstrm", [&] { funcToCstrm(); });
    traced("parmsToCstrm", [&] { parmsToCstrm(); });
    setColmCount(g_cstrm, m_numParmsColm);
}

void bqTest::putTableResult(bqResult r)
{
    putTableParms();
    traced("resultToCstrm", [&] { resultToCstrm(r); });
    g_cstrm.lineOut(m_numResultColm + m_numParmsColm);
}

bool bqTest::setDeprecatedFlag(bool on)
{
    m_deprecated = on;
    if (!on) {
        for (bqParameter* p : m_parmList)
            p->setDeprecatedFlag(false);
        return false;
    }
    bool any = false;
    for (bqParameter* p : m_parmList) {
        if (!p->isDeprecatedParm())
            continue;
        if (!p->setDeprecatedFlag(true))
            return false;
        any = true;
    }
    return any;
}

void bqTest::putTableResult_Deprecated(bqResult r)
{
    if (setDeprecatedFlag(true)) {
        putTableParms();
        traced("resultToCstrm", [&] { resultToCstrm(r); });
        g_cstrm.linePostpone();
    }
    setDeprecatedFlag(false);
}

void bqTest::putTableNameLine()
{
    putTableNameLine(g_cstrm);
}

void bqTest::putTableNameLine(bqCStream& table)
{
    traced("funcToCstrm", [&] { funcToCstrm(); });
    traced("parmsNameToCstrm", [&] { parmsNameToCstrm(); });
    setColmCount(g_cstrm, m_numParmsColm);
    g_cstrm.setNextColm("parmNames");
    if (&table == &g_cstrm)
        g_cstrm.lineOut(m_numResultColm + m_numParmsColm);
    else
        lineOutTo(g_cstrm, table, m_numResultColm + m_numParmsColm);
}

void bqTest::putTableName()
{
    if (m_funcName.find("__bq", 0) == 0)
        return;
    int mode = bqSessionLink::nameMode();
    if (mode & 1)
        putTableNameLine();
    if (mode & 2)
        putTableNameLine(g_qstrm);  // the separate parameter-name table
}

bqString bqTest::regInfo()
{
    bqString s("   Test has been registered");
    if (!m_testInfo.m_regMacro.isEmpty())
        s << " by " << m_testInfo.m_regMacro << " macro";

    bqString list;
    auto add = [&](bool present, char const* name) {
        if (!present)
            return;
        if (!list.isEmpty())
            list << ", ";
        list << name;
    };
    add(m_funcLoop != nullptr, "loopMethod");
    add(m_funcStat != nullptr, "statMethod");
    add(m_funcOld != nullptr, "oldMethod");
    add(m_funcCall != nullptr, "funcCall");
    if (list.isEmpty()) {
        s << " without any function to call.\n No standard timing method is available";
        return s;
    }
    add(m_funcInit != nullptr, "funcInit");

    char const* used;
    int method = m_tool.m_method;
    if (m_funcOld)
        used = "oldMethod";
    else if (m_funcCall && m_tool.m_setAndUse)
        used = "funcCall with Set&Use";
    else if (m_funcCall && !m_funcLoop && !m_funcStat)
        used = "funcCall";
    else if (method == BQ_TIMING_STATISTIC
        || ((method == BQ_TIMING_AUTO || method == BQ_TIMING_ITERATIVE) && m_tool.m_useCalls))
        used = m_funcStat ? "statMethod" : "loopMethod";
    else
        used = m_funcLoop ? "loopMethod" : "statMethod";
    s << " with " << list << "."
      << "\n   " << used << " is called for measuring.";
    return s;
}

void bqTest::outputRegInfo()
{
    if (!g_ostrm.beginMessage(msgPerformance))
        return;
    g_ostrm << regInfo() + "\n";
    g_ostrm.endMessage();
}
