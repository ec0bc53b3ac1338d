// bqReportList: what a run would do, listed instead of run.  Either the
// numbered list of the selected tests or, when library function names have
// been registered, those functions marked by whether a test covers them.
// Rows are runs of cell strings, each row ended by a string "\n".
#pragma once
#include "support/bqString.h"
#include "support/bqList.h"

class bqTestList;
class bqConditions;
class bqOStream;
class bqCStream;
class bqUStream;

class bqReportList : public bqList<bqString> {
public:
    // mode 0: the numbered test list; 1: every library function with "+"
    // or "-"; -1: only the functions no test covers.  Without a usable
    // library function list every mode gives the numbered test list.
    bqReportList(bqTestList& tests, bqConditions& conditions, int mode);
    ~bqReportList() override;

    // Appends the registered library function names that are worth a test;
    // true when the list then holds at least one string.
    bool createFuncList();
    // Whether some test has exactly this function name.
    static bool presentInTestList(bqString name, bqTestList& tests);
    // Whether a library function name is left out of the function list
    // (set-up, memory and accessor functions).
    static bool isOmittedFunction(bqString const& name);

    static bqString const rowEnd;
};

// Each cell followed by a tab, each row by a newline.
bqOStream& operator<<(bqOStream& out, bqReportList& list);
// One table row per row.
bqCStream& operator<<(bqCStream& out, bqReportList& list);
// Every string, row ends included, separated by ",".
bqUStream& operator<<(bqUStream& out, bqReportList& list);
