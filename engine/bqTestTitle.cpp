/*
 * Builds the record shown when a test starts and the record shown when it ends. Each record goes
 * to two streams: as a box on the message stream, and as the two halves of one summary-table line.
 * The title half writes the Function and Class columns. The result half's row starts at Control87,
 * matching the header that a null test produces.
 */
#include "engine/bqTestTitle.h"

#include <ctime>

#include "support/bqCStream.h"
#include "support/bqOStream.h"
#include "engine/bqReportFormat.h"
#include "engine/bqResult.h"
#include "engine/bqSessionLink.h"
#include "engine/bqTest.h"

namespace {

// Built-in information tests carry this prefix in their function names.
bool isInformationTest(bqString const& funcName)
{
    return funcName.find("__bq", 0) == 0;
}

// Groups are always three strings long; the output operators read the list three at a time.
void addGroup(bqList<bqString>& list, bqString label, bqString value, bqString extra)
{
    list.append(label);
    list.append(value);
    list.append(extra);
}

}  // namespace

bqString bqTimeText(time_t t)
{
    char buf[64];
    // ctime_r writes its text into buf; a failure gives an empty string instead.
    if (ctime_r(&t, buf) == nullptr)
        return bqString();
    return cutoffNL(bqString(buf));
}

bqReportTestTitle::bqReportTestTitle(const bqTest* test)
{
    if (test == nullptr)
        return;
    addGroup(*this, "Function", test->m_funcName, bqTimeText(test->m_startTime));
    // Output level 1 keeps only the Function group, with the start time as its extra column.
    if (g_ostrm.getOutLevel() > 1) {
        addGroup(*this, "Test", test->m_testInfo.m_testClass, bqString());
        addGroup(*this, "Source", test->m_fileName, bqString());
        if (!test->m_testInfo.m_testDescr.isEmpty())
            addGroup(*this, "Description", test->m_testInfo.m_testDescr, bqString());
    }
}

bqReportTestTitle::~bqReportTestTitle() = default;

bqOStream& operator<<(bqOStream& out, bqReportTestTitle& title)
{
    bqReportFormat format(true, 1, 12, 14, -79);
    bool full = g_ostrm.getOutLevel() > 2;
    if (full)
        out << format.firstLine();
    bqList<bqString>::iterator it = title.head();
    while (it != title.endMarker()) {
        bqString part[3];
        // A short last group leaves its missing parts empty.
        for (int i = 0; i < 3 && it != title.endMarker(); ++i, it = it->next)
            part[i] = it->value;
        out << format.getLine(part[0], ":", part[1], part[2]);
        if (!full)
            break;  // errors-only output: the "Function" line alone
    }
    if (full)
        out << format.lastLine();
    out.flush();
    return out;
}

bqUStream& operator<<(bqUStream& out, bqReportTestTitle& title)
{
    bqString name;
    bqList<bqString>::iterator it = title.head();
    // The second string of the first group is the function name, so an empty title writes an empty
    // name.
    if (it != title.endMarker() && it->next != title.endMarker())
        name = it->next->value;
    out << name << ",";
    out << (isInformationTest(name) ? "Information" : "Timing") << ",";
    out.flush();
    return out;
}

bqReportTestResult::bqReportTestResult(const bqTest* test)
{
    if (test == nullptr) {
        m_row = "Function,Class,Control87,Status87,ControlSSX,StatusSSX,Test,Time (sec.),"
                "SrcName,Result,ExeName";
        return;
    }
    m_resultWord = bqResultWord(test->m_result);
    m_funcName = test->m_funcName;
    m_endTime = bqTimeText(test->m_endTime);

    // The whole seconds of difftime, with the fraction cut off.
    long long seconds = static_cast<long long>(difftime(test->m_endTime, test->m_startTime));
    m_row << "-," << (test->m_bad87 ? "?" : "-") << ",-," << (test->m_badSSX ? "?" : "-") << ","
          << test->m_testInfo.m_testClass << "," << seconds << "," << test->m_fileName << "," << m_resultWord
          << "," << bqSessionLink::exePath().getFileName();
}

bqOStream& operator<<(bqOStream& out, bqReportTestResult& result)
{
    // Written at the error level, so the result box appears even at the lowest output level.
    out << msgError;
    bqReportFormat format(true, 1, 14, -79);
    bool full = g_ostrm.getOutLevel() > 2;
    if (full)
        out << format.firstLine();
    out << format.getLine(bqString("-") + result.m_resultWord, result.m_funcName, result.m_endTime);
    if (full)
        out << format.lastLine();
    out << msgEndFlush;
    return out;
}

bqUStream& operator<<(bqUStream& out, bqReportTestResult& result)
{
    out << result.m_row << "\n";
    out.flush();
    return out;
}
