// Result codes of test steps, measurements and whole tests, and the
// registration information of a test.
#pragma once
#include "support/bqString.h"

// Codes are ordered by badness so that results combine by maximum:
// 0 not run, 1 success, 2..6 warnings, 7..11 errors.
enum bqResult : int {
    BQ_RES_UNDEFINED = 0,   // "was not run"
    BQ_RES_OK = 1,          // "successfully"
    BQ_RES_ACCURWRN = 2,    // "wrong measure accuracy"
    BQ_RES_BADSTSWRN = 3,   // "modified control status"
    BQ_RES_DATAWRN = 4,     // "test data warning"
    BQ_RES_FUNCWRN = 5,     // "lib function warning"
    BQ_RES_WARNING = 6,     // "warning"
    BQ_RES_ACCURFAIL = 7,   // "accuracy error"
    BQ_RES_DATAFAIL = 8,    // "test data error"
    BQ_RES_FUNCFAIL = 9,    // "lib function error"
    BQ_RES_EXCPTFAIL = 10,  // "exception"
    BQ_RES_FAIL = 11        // "error"
};

// Number of defined codes (0..11); counters of results are indexed by code.
constexpr int BQ_RESULT_COUNT = 12;

// Message text of a result ("unknown result" for codes outside 0..11).
char const* bqResultText(bqResult r);

// Result word of the result records ("UNKNOWN" for codes outside 0..11).
char const* bqResultWord(bqResult r);

// Combination of two results: the worse one.
inline bqResult bqResultMax(bqResult a, bqResult b)
{
    return a > b ? a : b;
}

// Raises a result variable to the worse of its value and r.
inline bqResult& bqResultRaise(bqResult& var, bqResult r)
{
    if (r > var)
        var = r;
    return var;
}

// Registration information of a test: "class/description/macro".
class bqTestInfo {
public:
    explicit bqTestInfo(bqString info);

    bqString m_testClass;  // test class name
    bqString m_testDescr;  // description, may be empty
    bqString m_regMacro;   // name of the registering macro, may be empty
};
