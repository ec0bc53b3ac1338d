#include "engine/bqResult.h"

namespace {

char const* const kResultText[BQ_RESULT_COUNT] = {
    "was not run",
    "successfully",
    "wrong measure accuracy",
    "modified control status",
    "test data warning",
    "lib function warning",
    "warning",
    "accuracy error",
    "test data error",
    "lib function error",
    "exception",
    "error",
};

char const* const kResultWord[BQ_RESULT_COUNT] = {
    "UNDEFINED",
    "OK",
    "ACCURWRN",
    "BADSTSWRN",
    "DATAWRN",
    "FUNCWRN",
    "WARNING",
    "ACCURFAIL",
    "DATAFAIL",
    "FUNCFAIL",
    "EXCPTFAIL",
    "FAIL",
};

bool isKnown(bqResult r)
{
    return r >= 0 && r < BQ_RESULT_COUNT;
}

}  // namespace

char const* bqResultText(bqResult r)
{
    return isKnown(r) ? kResultText[r] : "unknown result";
}

char const* bqResultWord(bqResult r)
{
    return isKnown(r) ? kResultWord[r] : "UNKNOWN";
}

bqTestInfo::bqTestInfo(bqString info)
{
    int p1 = info.find("/", 0);
    if (p1 == bqString::npos) {
        m_testClass = info;
        return;
    }
    m_testClass = info.substr(0, p1);
    int p2 = info.find("/", p1 + 1);
    if (p2 == bqString::npos) {
        m_testDescr = info.substr(p1 + 1);
        return;
    }
    m_testDescr = info.substr(p1 + 1, p2 - p1 - 1);
    m_regMacro = info.substr(p2 + 1);
}
