#include "engine/bqReportHeader.h"

#include "support/bqCStream.h"
#include "support/bqCpu.h"
#include "support/bqCpuTicker.h"
#include "support/bqHost.h"
#include "support/bqOStream.h"
#include "engine/bqRegLibInfo.h"
#include "engine/bqReportFormat.h"
#include "engine/bqTestList.h"
#include "engine/bqTestTitle.h"

bqString bqCpuNameByCode(TvkCpuType type)
{
    bqString name("Processor type ");
    name << static_cast<int>(type);
    return name;
}

bqString (*bqCpuNameHook)(TvkCpuType type) = bqCpuNameByCode;

bqString bqCpuLine(bqString name, int processors, int freqMHz, int cacheBytes)
{
    bqString line(name);
    line << ", ";
    if (processors > 1)
        line << processors << "x";
    // A stop request during the estimate leaves the frequency unknown.
    if (freqMHz <= 0)
        line << "? MHz";
    else if (freqMHz > 999)
        line << freqMHz / 1000.0 << " GHz";
    else
        line << freqMHz << " MHz";
    line << ", ";
    if (cacheBytes != 0)
        line << "Max cache size " << cacheBytes / 1024 << " K";
    return line;
}

bqString cpuInfo()
{
    // Before the session has filled the core-library pointers the system's
    // own query answers.
    TvkCpuType const type = tvk_GetCpuType != nullptr ? tvk_GetCpuType() : bq_tvkGetCpuType();
    bqString const name = bqCpuNameHook != nullptr ? bqCpuNameHook(type) : bqCpuNameByCode(type);
    return bqCpuLine(name, bqGetNumOfProcessors(), bqCpuTicker::getFreq(), bqGetMaxCacheSizeB());
}

bqReportTitle::bqReportTitle(const bqTestList& tests)
{
    addPair("CPU", cpuInfo());
    addPair("OS", bqOS().text());
    addPair("Computer", bqHost().text());
    if (g_pLibInfoList != nullptr) {
        for (bqString const& line : *g_pLibInfoList)
            addPair("Library", line);
    }
    addPair("Start", bqTimeText(tests.m_startTime));
}

bqReportTitle::~bqReportTitle() { }

void bqReportTitle::addPair(bqString key, bqString value)
{
    append(key);
    append(value);
}

namespace {

// Walks the key, value pairs of a title; a lone last key has an empty value.
template <class F> void forEachPair(bqReportTitle& title, F&& use)
{
    bqList<bqString>::iterator it = title.head();
    while (it != title.endMarker()) {
        bqString const& key = it->value;
        it = it->next;
        bqString value;
        if (it != title.endMarker()) {
            value = it->value;
            it = it->next;
        }
        if (!use(key, value))
            return;
    }
}

}  // namespace

bqOStream& operator<<(bqOStream& out, bqReportTitle& title)
{
    out << msgError;
    bqReportFormat format(false, 1, 11, 13, -79);
    out << format.firstLine();
    bqString start;
    bool hasStart = false;
    forEachPair(title, [&](bqString const& key, bqString const& value) {
        if (key == "Start") {
            start = value;
            hasStart = true;
            return false;
        }
        out << format.getLine(key, ":", value);
        return true;
    });
    out << format.getLine("Test", ":", "Timing");
    if (hasStart)
        out << format.getLine("", "", "", start);
    out << format.lastLine();
    out << msgEndFlush;
    return out;
}

bqCStream& operator<<(bqCStream& out, bqReportTitle& title)
{
    forEachPair(title, [&](bqString const& key, bqString const& value) {
        out.setNextColm(key);
        out.setNextColm(value);
        out.lineOut(0);
        return true;
    });
    return out;
}

bqUStream& operator<<(bqUStream& out, bqReportTitle& title)
{
    forEachPair(title, [&](bqString const& key, bqString const& value) {
        out << key << "," << value << "\n";
        return true;
    });
    out.flush();
    return out;
}
