#pragma once
// bqTestList: the registered tests in run order, with the counters of
// their results for the summary and the exit status.

#include <ctime>

#include "support/bqString.h"
#include "support/bqList.h"
#include "engine/bqResult.h"
#include "engine/bqParameter.h"

class bqTest;
class bqConditions;

class bqTestList : public bqList<bqTest*> {
public:
    bqTestList();
    virtual ~bqTestList();

    // Stable sort by compareFunc (function-name order by default).
    void sortFunc();
    // The order in which the suite files register: by source file name in
    // descending byte order, each file's tests in their registration order.
    void orderBySourceFile();
    // Moves the built-in information tests (names beginning with '_') to the front.
    void startWithCpuTest();
    // Runs the selected tests; true when some test ended with an error.
    bool runTests(bqConditions& conditions);
    // Counts one test result.
    void plus(bqResult r);
    // Keeps in parms only the common parameters some selected test uses.
    void selectCommonParms(bqConditions& conditions, bqList<bqParameter*>& parms);

    time_t m_startTime;
    time_t m_endTime;
    int m_numTests;
    // Index 6 also counts every warning 2..5, index 11 every error 7..10.
    int m_resultCount[12];

    static bqTest* m_pCurrentTest;
    static bqString m_startFunc;
};
