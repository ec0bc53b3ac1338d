/*
 * Holds the registered tests, puts them in run order, runs the selected ones and counts their
 * results. The order comes from sortFunc (a stable merge sort by compareFunc), orderBySourceFile
 * or startWithCpuTest. Each of these copies the list into a vector, reorders it, and writes the
 * pointers back into the list's own nodes. runTests and selectCommonParms both ask each test's
 * tobeRun first. runTests sets m_pCurrentTest only while that test's run() is in progress.
 */
#include "engine/bqTestList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/bqTest.h"
#include "support/bqRunSignals.h"

bqTest* bqTestList::m_pCurrentTest = nullptr;
bqString bqTestList::m_startFunc;

namespace {

// A null pointer is never less than anything, so the sort leaves null entries in place relative to
// their neighbours.
bool aless(bqTest const* a, bqTest const* b)
{
    return a != nullptr && b != nullptr && a->compareFunc(b) < 0;
}

// Stable merge sort: an element of the right run goes first only when it is
// strictly less, so equal tests keep their order.
void mergeSort(std::vector<bqTest*>& v)
{
    // Bottom-up passes with run width 1, 2, 4 and so on. Each pass merges v into tmp and then
    // swaps them, so v always holds the latest pass. With 5 elements, width 1 merges (0,1) and
    // (2,3) and copies 4 alone, since mid = hi = 5.
    std::vector<bqTest*> tmp(v.size());
    for (size_t width = 1; width < v.size(); width *= 2) {
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            size_t mid = std::min(lo + width, v.size());
            size_t hi = std::min(lo + 2 * width, v.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                tmp[k++] = aless(v[j], v[i]) ? v[j++] : v[i++];
            while (i < mid)
                tmp[k++] = v[i++];
            while (j < hi)
                tmp[k++] = v[j++];
        }
        v.swap(tmp);
    }
}

// Assumes v has exactly as many elements as the list, which holds for a vector made by toVector
// from the same list.
void writeBack(bqList<bqTest*>& list, std::vector<bqTest*> const& v)
{
    size_t i = 0;
    for (bqTest*& t : list)
        t = v[i++];
}

std::vector<bqTest*> toVector(bqList<bqTest*>& list)
{
    std::vector<bqTest*> v;
    for (bqTest* t : list)
        v.push_back(t);
    return v;
}

}  // namespace

bqTestList::bqTestList() : m_numTests(0)
{
    m_startTime = m_endTime = time(nullptr);
    for (int& c : m_resultCount)
        c = 0;
}

bqTestList::~bqTestList() = default;

void bqTestList::sortFunc()
{
    std::vector<bqTest*> v = toVector(*this);
    if (v.size() < 2)
        return;
    mergeSort(v);
    writeBack(*this, v);
}

void bqTestList::orderBySourceFile()
{
    std::vector<bqTest*> v = toVector(*this);
    // A null test sorts as the empty name; the comparison '>' gives descending byte order.
    auto fileName = [](bqTest const* t) { return t ? std::string(t->m_fileName.c_str()) : std::string(); };
    std::stable_sort(
        v.begin(), v.end(), [&](bqTest const* a, bqTest const* b) { return fileName(a) > fileName(b); });
    writeBack(*this, v);
}

void bqTestList::startWithCpuTest()
{
    // A stable partition: the '_' tests and the remaining tests each keep their previous order.
    std::vector<bqTest*> front, rest;
    for (bqTest* t : *this) {
        if (t != nullptr && t->m_funcName.length() > 0 && t->m_funcName[0] == '_')
            front.push_back(t);
        else
            rest.push_back(t);
    }
    front.insert(front.end(), rest.begin(), rest.end());
    writeBack(*this, front);
}

// A result of 3 raises both m_resultCount[3] and the warning total at index 6; results outside
// 0..BQ_RESULT_COUNT-1 count only in m_numTests.
void bqTestList::plus(bqResult r)
{
    ++m_numTests;
    if (r >= 0 && r < BQ_RESULT_COUNT)
        ++m_resultCount[r];
    if (r >= BQ_RES_ACCURWRN && r <= BQ_RES_FUNCWRN)
        ++m_resultCount[BQ_RES_WARNING];
    if (r >= BQ_RES_ACCURFAIL && r <= BQ_RES_EXCPTFAIL)
        ++m_resultCount[BQ_RES_FAIL];
}

bool bqTestList::runTests(bqConditions& conditions)
{
    for (bqTest* test : *this) {
        if (test == nullptr)
            continue;
        bool selected = test->tobeRun(conditions);
        // Until a test whose name contains m_startFunc is found, the selected tests before it are
        // skipped. Clearing the string at that test lets every later selected test run.
        if (selected && !m_startFunc.isEmpty())
            selected = test->m_funcName.find(m_startFunc, 0) != bqString::npos;
        if (!selected)
            continue;
        // The interrupt is checked only for a test that would run, so a stop ends the list before
        // that test starts.
        if (bqInterruptSignal() != 0)
            break;
        m_startFunc = bqString();
        m_pCurrentTest = test;
        bqResult r = test->run();
        // 0 with m_result still 1: the test had no INI section in pressing
        // mode and did not run at all.
        if (!(r == BQ_RES_UNDEFINED && test->m_result == BQ_RES_OK))
            plus(r);
        m_pCurrentTest = nullptr;
    }
    if (bqInterruptSignal() != 0)
        g_ostrm << msgError << "-- Interrupted by signal " << bqInterruptSignal() << ": no more tests\n"
                << msgEnd;
    return m_resultCount[BQ_RES_FAIL] != 0;
}

// Each selected test builds its parameter list through startAndStop, marks the parameters it uses,
// then gives that list up again. allMarked is taken before marking, so the loop ends at the first
// test that finds everything already marked. Unmarked parameters are then erased.
void bqTestList::selectCommonParms(bqConditions& conditions, bqList<bqParameter*>& parms)
{
    for (bqParameter* p : parms)
        p->m_input = false;

    for (bqTest* test : *this) {
        if (test == nullptr || !test->tobeRun(conditions))
            continue;
        test->startAndStop();
        bool allMarked = true;
        for (bqParameter* p : parms) {
            if (p->m_input)
                continue;
            allMarked = false;
            if (test->parmInList(p))
                p->m_input = true;
        }
        test->dropCacheIterator();
        test->m_parmList.clear();
        if (allMarked)
            break;
    }

    bqList<bqParameter*>::iterator it = parms.head();
    while (it != parms.endMarker())
        it = it->value->m_input ? it->next : parms.erase(it);
}
