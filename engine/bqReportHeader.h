// bqReportTitle: the run title that says on what the measurements were
// taken: processor, operating system, computer, libraries under test and
// start time.  Written as a box on the message stream, as key,value rows
// into the comma-separated tables and as the opening lines of the summary
// table.
#pragma once
#include "support/bqString.h"
#include "support/bqList.h"
#include "tvkcore.h"

class bqTestList;
class bqOStream;
class bqCStream;
class bqUStream;

// Description of a processor type for the processor line.  The engine has
// no processor table of its own: the session installs its table's lookup
// here.  The default names the type by its code ("Processor type 35").
extern bqString (*bqCpuNameHook)(TvkCpuType type);
bqString bqCpuNameByCode(TvkCpuType type);

// The processor line from its facts: name, ", ", the processor count and
// "x" when above one, the frequency ("2.93 GHz" above 999 MHz, else
// "800 MHz"), ", ", and "Max cache size <K> K" when the cache size is known.
bqString bqCpuLine(bqString name, int processors, int freqMHz, int cacheBytes);
// The processor line of this machine.
bqString cpuInfo();

// Pairs of strings: key, value.
class bqReportTitle : public bqList<bqString> {
public:
    explicit bqReportTitle(const bqTestList& tests);
    ~bqReportTitle() override;

    void addPair(bqString key, bqString value);
};

bqOStream& operator<<(bqOStream& out, bqReportTitle& title);
bqCStream& operator<<(bqCStream& out, bqReportTitle& title);
bqUStream& operator<<(bqUStream& out, bqReportTitle& title);
