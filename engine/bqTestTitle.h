#pragma once
// The title record written when a test starts and the result record written
// when it ends, each as a box on the message stream and as part of one line
// of the summary table.

#include <ctime>

#include "support/bqString.h"
#include "support/bqList.h"

class bqTest;
class bqOStream;
class bqUStream;

// Groups of three strings: label, value, extra.
class bqReportTestTitle : public bqList<bqString> {
public:
    explicit bqReportTestTitle(const bqTest* test);
    virtual ~bqReportTestTitle();
};

class bqReportTestResult {
public:
    // A null test gives the header record of the summary table.
    explicit bqReportTestResult(const bqTest* test);

    bqString m_resultWord;
    bqString m_funcName;
    bqString m_endTime;
    bqString m_row;
};

bqOStream& operator<<(bqOStream& out, bqReportTestTitle& title);
bqUStream& operator<<(bqUStream& out, bqReportTestTitle& title);
bqOStream& operator<<(bqOStream& out, bqReportTestResult& result);
bqUStream& operator<<(bqUStream& out, bqReportTestResult& result);

// ctime text of a calendar time without its newline.
bqString bqTimeText(time_t t);
