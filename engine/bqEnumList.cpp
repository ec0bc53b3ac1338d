#include "engine/bqEnumList.h"

#include <cstdio>

#include "support/bqCStream.h"
#include "support/bqOStream.h"
#include "engine/bqRegLibInfo.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"

bqString const bqReportList::rowEnd("\n");

namespace {

bqString runningNumber(int n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4d", n);
    return bqString(buf);
}

bool contains(bqString const& text, char const* part)
{
    return text.find(part, 0) != bqString::npos;
}

}  // namespace

bqReportList::bqReportList(bqTestList& tests, bqConditions& conditions, int mode)
{
    if (mode != 0 && createFuncList()) {
        bqList<bqString> names(*this);
        clear();
        append("Exist");
        append("Function");
        append(rowEnd);
        for (bqString const& name : names) {
            bool const covered = presentInTestList(name, tests);
            if (covered && mode < 0)
                continue;
            append(covered ? "+" : "-");
            append(name);
            append(rowEnd);
        }
        return;
    }

    clear();
    append("   #");
    append("Function");
    append("Test");
    append("Source");
    append(rowEnd);
    int count = 0;
    for (bqTest* test : tests) {
        if (test == nullptr || !test->tobeRun(conditions))
            continue;
        append(runningNumber(++count));
        append(test->m_funcName);
        append(test->m_testInfo.m_testClass);
        append(test->m_fileName);
        append(rowEnd);
    }
}

bqReportList::~bqReportList() { }

bool bqReportList::isOmittedFunction(bqString const& name)
{
    static char const* const omitted[]
        = {"Init", "Close", "Alloc", "Malloc", "Free", "PutVal", "RotateCenter", "ResizeShift", "DrawText"};
    for (char const* part : omitted)
        if (contains(name, part))
            return true;
    if (contains(name, "Get") && !contains(name, "Get_"))
        return true;
    if (contains(name, "Set") && !contains(name, "Set_"))
        return true;
    return false;
}

bool bqReportList::createFuncList()
{
    if (g_pLibFuncList == nullptr)
        return false;
    for (bqString const& name : *g_pLibFuncList)
        if (!isOmittedFunction(name))
            append(name);
    return !isEmpty();
}

bool bqReportList::presentInTestList(bqString name, bqTestList& tests)
{
    for (bqTest* test : tests)
        if (test != nullptr && test->m_funcName == name)
            return true;
    return false;
}

bqOStream& operator<<(bqOStream& out, bqReportList& list)
{
    if (!out.isWriting())
        return out;
    for (bqString const& cell : list) {
        if (cell == bqReportList::rowEnd)
            out << cell;
        else
            out << cell + "\t";
    }
    return out;
}

bqCStream& operator<<(bqCStream& out, bqReportList& list)
{
    for (bqString const& cell : list) {
        if (cell == bqReportList::rowEnd)
            out.lineOut(0);
        else
            out.setNextColm(cell);
    }
    return out;
}

bqUStream& operator<<(bqUStream& out, bqReportList& list)
{
    bool first = true;
    for (bqString const& cell : list) {
        if (!first)
            out << ",";
        out << cell;
        first = false;
    }
    return out;
}
