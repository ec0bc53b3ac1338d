// bqReportEnd: the summary of a run, counts by result and the total time.
// Written as the "BQ Summary" box on the message stream and as the rows
// that close the summary table ("END_DATA", then one label,value row per
// count).
#pragma once
#include "support/bqString.h"
#include "support/bqList.h"

class bqTestList;
class bqOStream;
class bqCStream;
class bqUStream;

// Pairs of strings: label (16 characters, padded) and value.
class bqReportEnd : public bqList<bqString> {
public:
    explicit bqReportEnd(const bqTestList& tests);
    ~bqReportEnd() override;
};

bqOStream& operator<<(bqOStream& out, bqReportEnd& summary);
bqUStream& operator<<(bqUStream& out, bqReportEnd& summary);
bqCStream& operator<<(bqCStream& out, bqReportEnd& summary);
