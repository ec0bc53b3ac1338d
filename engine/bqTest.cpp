#include "engine/bqTest.h"

#include <exception>

#include "support/bqCStream.h"
#include "support/bqException.h"
#include "support/bqFloatCtrl.h"
#include "support/bqIStream.h"
#include "support/bqMalloc.h"
#include "support/bqObject.h"
#include "support/bqRunSignals.h"
#include "support/bqTrace.h"
#include "support/tsSignal.h"
#include "engine/bqCacheIterator.h"
#include "engine/bqTestTitle.h"

bqResult bqTest::m_currentResult = BQ_RES_UNDEFINED;
int bqTest::m_hot = 0;
bool bqTest::m_cache = false;
bool bqTest::m_pressing = false;
int bqTest::m_numParmsColm = 0;
int bqTest::m_numResultColm = 0;
int bqTest::m_vectorNum = 0;
int bqTest::m_vectorShift = 0;

namespace {

// Output level of g_ostrm saved around a run and a measurement; put back by
// the exception handler of run().
int OldOutLevel = 1;

// The mutual shift of data blocks restarts below this many bytes.
constexpr int kShiftWrap = 0x8000;

template <class F> void traced(char const* name, F&& step)
{
    g_trace.traceIn(name);
    step();
    g_trace.traceOut(name);
}

template <class R, class F> R tracedResult(char const* name, F&& step)
{
    g_trace.traceIn(name);
    R r = step();
    g_trace.traceOut(name);
    return r;
}

void message(MessageLevel level, bqString text)
{
    g_ostrm << level << text << msgEnd;
}

// Kept out of line: the callers arm a signal guard, and locals inlined into
// such a frame could be clobbered by the jump back.
[[gnu::noinline]] int openTraceSteps()
{
    return g_trace.count();
}
[[gnu::noinline]] int openMessageLevels()
{
    return g_ostrm.levelDepth();
}

// Pops the message levels an exception left pushed.
[[gnu::noinline]] void closeOpenMessages(int msgDepth)
{
    while (g_ostrm.levelDepth() > msgDepth)
        g_ostrm.restoreMsgLevel();
}

// Closes the trace steps an exception left open, so that a later message
// never names a step of a test that has ended.
[[gnu::noinline]] void closeOpenTraceSteps(int traceDepth)
{
    while (g_trace.count() > traceDepth)
        g_trace.traceOut(g_trace.getCurName());
}

}  // namespace

// Runs the end steps that put shared state back (the data release of the
// current combination and flushStart) on every way out of a run.
class bqTestEndSteps {
public:
    explicit bqTestEndSteps(bqTest& test) : m_test(test) { }
    ~bqTestEndSteps() { finish(m_test, nullptr); }
    bqTestEndSteps(bqTestEndSteps const&) = delete;
    bqTestEndSteps& operator=(bqTestEndSteps const&) = delete;

    // context: null inside run(); the test name text for startAndStop.
    static void finish(bqTest& test, char const* context)
    {
        if (!test.m_dataActive && !test.m_startActive)
            return;
        volatile int const msgDepth = openMessageLevels();
        volatile int const traceDepth = openTraceSteps();
        try {
            TS_SIGNAL_GUARD(guard);
            test.releaseData();
            if (test.m_startActive) {
                test.m_startActive = false;
                traced("flushStart", [&] { test.flushStart(); });
            }
        } catch (bqException& e) {
            test.m_dataActive = false;
            test.m_startActive = false;
            closeOpenMessages(msgDepth);
            if (context) {
                message(msgError, bqString(e.msg()) + " in startAndStop of " + context + " test\n");
            } else {
                bqTest::m_currentResult = BQ_RES_EXCPTFAIL;
                message(msgError, bqString(e.msg()) + " in " + g_trace.getCurName() + "\n");
            }
            closeOpenTraceSteps(traceDepth);
        }
    }

private:
    bqTest& m_test;
};

// ---------------------------------------------------------------------------
// Construction

bqTest::bqTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
    bqString info)
        : m_testInfo(info)
{
    construct(name, sourcePath);
    m_funcCall = call;
    m_funcInit = init;
    m_funcLoop = loop;
    m_funcStat = stat;
}

bqTest::bqTest(funcLoop loop, funcStat stat, bqString name, bqString sourcePath, bqString info)
        : m_testInfo(info)
{
    construct(name, sourcePath);
    m_funcLoop = loop;
    m_funcStat = stat;
}

bqTest::bqTest(funcOld old, bqString name, bqString sourcePath, bqString info) : m_testInfo(info)
{
    construct(name, sourcePath);
    m_funcOld = old;
}

void bqTest::construct(bqString name, bqString sourcePath)
{
    m_deprecated = false;
    m_startTime = m_endTime = time(nullptr);
    m_funcName = name;
    m_fileName = sourcePath.getFileName();
    m_result = BQ_RES_UNDEFINED;
    m_funcLoop = nullptr;
    m_funcStat = nullptr;
    m_funcCall = nullptr;
    m_funcInit = nullptr;
    m_funcOld = nullptr;
    m_pCacheIterator = nullptr;
    initSettings();
}

bqTest::~bqTest()
{
    m_parmList.clear();  // the parameters belong to their declarers
    delete m_pCacheIterator;
    m_pCacheIterator = nullptr;
}

// ---------------------------------------------------------------------------
// Default steps

bool bqTest::tobeRun(bqConditions& conditions)
{
    if (!bqSessionLink::conditionsAccept(conditions, this))
        return false;
    return m_hot != 2 || bqIsHotFunction(m_funcName);
}

int bqTest::compareFunc(bqTest const* other) const
{
    if (int r = compareKinds(other))
        return r;
    return m_funcName.compare(other->m_funcName);
}

bqString bqTest::sortGroup() const
{
    return m_funcName;
}

int bqTest::sortKind() const
{
    return 0;
}

int bqTest::compareKinds(bqTest const* other) const
{
    int r = sortGroup().compare(other->sortGroup());
    return r != 0 ? r : sortKind() - other->sortKind();
}

bool bqTest::canStart()
{
    return true;
}
void bqTest::flushStart() { }
bool bqTest::initData()
{
    return true;
}
void bqTest::flushData() { }
double bqTest::getFlops()
{
    return -1.0;
}
double bqTest::getDivisor()
{
    return 1.0;
}
bqString bqTest::getUnit()
{
    return " ";
}
void bqTest::constToOstrm() { }
void bqTest::beginTest()
{
    initSettings();
}
void bqTest::endTest() { }
bool bqTest::isFloatFunction()
{
    return getFlops() > 0;
}
bool bqTest::isHotLine()
{
    return bqIsHotFunction(m_funcName);
}
void bqTest::printAllMemoryBlocks(bqString) { }

bqResult bqTest::runTiming()
{
    if (m_funcLoop || m_funcStat || m_funcCall)
        return m_tool.timing(m_funcLoop, m_funcStat, m_funcCall, m_funcInit);
    if (m_funcOld)
        return m_tool.timing(m_funcOld);
    return BQ_RES_UNDEFINED;
}

void bqTest::parmsFromIstrm()
{
    for (bqParameter* p : m_parmList)
        p->fromIStream(g_istrm);
}

void bqTest::parmsToOstrm()
{
    for (bqParameter* p : m_parmList)
        p->toOStream(g_ostrm);
}

void bqTest::parmsToCstrm()
{
    for (bqParameter* p : m_parmList)
        p->toCStream(g_cstrm);
}

void bqTest::parmsNameToCstrm()
{
    for (bqParameter* p : m_parmList)
        p->nameToCStream(g_cstrm);
}

void bqTest::initSettings()
{
    m_currentResult = BQ_RES_UNDEFINED;
    m_firstIteration = true;
    m_bad87 = false;
    m_badSSX = false;
    m_pCacheIterator = nullptr;
    m_allocFailed = false;
    m_deprecated = false;
    m_parmList.clear();
}

void bqTest::outputConst()
{
    traced("constToOstrm", [&] { constToOstrm(); });
}

// ---------------------------------------------------------------------------
// The run

bqResult bqTest::run()
{
    std::unique_ptr<bqReportTestTitle> title;
    m_msgDepth = g_ostrm.levelDepth();
    m_traceDepth = g_trace.count();
    OldOutLevel = g_ostrm.getOutLevel();  // what the handler puts back
    m_interrupted = false;
    if (!runGuarded(title))
        return BQ_RES_UNDEFINED;
    title.reset();
    if (m_interrupted) {
        // Its summary row was begun with the title; a row is written whole
        // or not at all.
        g_ustrm.dropPartialLine();
        g_ostrm << msgError << "-- " << m_funcName << " interrupted: no result\n" << msgEnd;
        m_result = BQ_RES_OK;
        return BQ_RES_UNDEFINED;
    }

    m_result = m_currentResult;
    m_endTime = time(nullptr);
    std::unique_ptr<bqReportTestResult> record(
        tracedResult<bqReportTestResult*>("testResult", [&] { return new bqReportTestResult(this); }));
    g_ostrm << *record;
    g_ustrm << *record;
    record.reset();
    g_ostrm.flush();
    g_cstrm.flush();
    g_ustrm.flush();

    traced("endTest", [&] { endTest(); });
    return m_result;
}

bool bqTest::runGuarded(std::unique_ptr<bqReportTestTitle>& title)
{
    bqTestEndSteps endSteps(*this);
    volatile bool ran = true;
    try {
        TS_SIGNAL_GUARD(guard);
        ran = runSteps(title);
    } catch (bqException& e) {
        handleException(e.msg());
    } catch (std::exception& e) {
        handleException(bqString("--TVK. Exception: ") + e.what());
    }
    return ran;
}

void bqTest::handleException(bqString text)
{
    m_currentResult = BQ_RES_EXCPTFAIL;
    g_ostrm.setOutLevel(OldOutLevel);
    // A message cut short by the exception leaves its level pushed.
    while (g_ostrm.levelDepth() > m_msgDepth)
        g_ostrm.restoreMsgLevel();
    message(msgError, text + " in " + g_trace.getCurName() + "\n");
    // Close the steps the exception left open, so that a later message
    // never names a step of this test.
    while (g_trace.count() > m_traceDepth)
        g_trace.traceOut(g_trace.getCurName());
}

bool bqTest::runSteps(std::unique_ptr<bqReportTestTitle>& title)
{
    m_result = BQ_RES_OK;
    m_currentResult = BQ_RES_UNDEFINED;
    m_tool = g_tool;
    if (m_testInfo.m_regMacro.find("Ibs", 0) != bqString::npos)
        m_tool.m_callInit = true;
    g_trace.setIndent(bqString());

    if (!tracedResult<bool>("setIniSection", [&] { return setIniSection(m_funcName); }))
        return false;
    traced("beginTest", [&] { beginTest(); });
    OldOutLevel = g_ostrm.getOutLevel();
    m_startTime = time(nullptr);

    title.reset(tracedResult<bqReportTestTitle*>("testTitle", [&] { return new bqReportTestTitle(this); }));
    traced("g_ostrm<<testTitle", [&] { g_ostrm << msgError << *title << msgEnd; });
    traced("g_ustrm<<testTitle", [&] { g_ustrm << *title; });

    if (!startParameters()) {
        message(msgError, "-- Can't start timing\n");
        m_currentResult = BQ_RES_DATAFAIL;
        return true;
    }
    if (m_cache && m_pCacheIterator == nullptr) {
        message(msgError,
            bqString("-- Can't run ") + "In-Outof-Cache" + " timing: no program support for function "
                + m_funcName + "\n");
        return true;
    }
    traced("parmsFromIstrm", [&] { parmsFromIstrm(); });
    putTableName();

    if ((g_istrm.getIniFile() != nullptr && g_istrm.isIniWrite()) || bqSessionLink::nameExit()) {
        m_currentResult = BQ_RES_OK;
        return true;
    }
    outputRegInfo();
    traced("loopData", [&] { loopData(); });
    return true;
}

void bqTest::releaseData()
{
    if (!m_dataActive)
        return;
    m_dataActive = false;
    traced("flushData", [&] { flushData(); });
}

// ---------------------------------------------------------------------------
// The parameter loop

void bqTest::loopData()
{
    m_firstIteration = true;
    g_cstrm.identicalLinesStart(m_numParmsColm);
    bool firstCombination = true;
    bool noCombination = false;

    for (;;) {
        const Combination next = nextCombination();
        if (next == Combination::None) {
            if (m_firstIteration) {
                message(msgError, "-- One of argument list for timing is empty\n");
                raiseResult(BQ_RES_DATAFAIL);
                noCombination = true;
            }
            break;
        }
        if (next == Combination::Interrupted) {
            m_interrupted = true;
            break;
        }
        if (next == Combination::Built) {
            if (firstCombination)
                outputConst();
            if (!validateCacheSize()) {
                m_allocFailed = true;
                firstCombination = false;
            } else {
                putTextParms(msgPerformance);
                if (m_tool.m_setAndUse)
                    reserveAllVectors();
                if (m_hot == 2 && !isHotLine())
                    g_ostrm << "  measuring is omitted: not hot line\n";
                else
                    measureCombination();
                firstCombination = false;
            }
        }
        releaseData();
        if (m_interrupted || m_currentResult > BQ_RES_WARNING)
            break;
    }

    if (!m_interrupted && !noCombination && m_currentResult == BQ_RES_UNDEFINED) {
        message(msgError, "-- Error while initialization of function data\n");
        raiseResult(BQ_RES_DATAFAIL);
    }
    g_cstrm.linePostponeOut(m_numResultColm + m_numParmsColm);
    if (g_cstrm.identicalLinesStop()) {
        message(msgWarning, "-- Warning: duplicate lines in performance table (csv-file)\n");
        raiseResult(g_ostrm.getOutLevel() <= 1 ? BQ_RES_OK : BQ_RES_DATAWRN);
    }
}

bool bqTest::startParameters()
{
    m_startActive = true;
    return tracedResult<bool>("canStart", [&] { return canStart(); });
}

bqTest::Combination bqTest::nextCombination()
{
    m_vectorNum = 0;
    m_vectorShift = 0;
    if (!tracedResult<bool>("canContinue", [&] { return canContinue(); }))
        return Combination::None;
    m_firstIteration = false;
    // Another combination is due, but the run was told to stop.
    if (bqInterruptSignal() != 0)
        return Combination::Interrupted;
    m_dataActive = true;
    const bool built = tracedResult<bool>("initData", [&] { return initData(); });
    // Told to stop while the data was built (a large fill may have been cut
    // short): the combination is not measured.
    if (bqInterruptSignal() != 0) {
        releaseData();
        return Combination::Interrupted;
    }
    return built ? Combination::Built : Combination::NoData;
}

void bqTest::finishSteps()
{
    bqTestEndSteps::finish(*this, nullptr);
}

void bqTest::measureCombination()
{
    printAllMemoryBlocks("before function calls");
    OldOutLevel = g_ostrm.getOutLevel();
    initCtrlStatus();
    if (OldOutLevel == 3)
        g_ostrm.setOutLevel(7);
    int const msgDepth = g_ostrm.levelDepth();
    int const traceDepth = g_trace.count();
    bqResult r;
    try {
        r = tracedResult<bqResult>("runTiming", [&] { return runTiming(); });
    } catch (bqStopRequest&) {
        // The run was told to stop inside the measurement: the combination
        // ends without a row, as one that never started.
        g_ostrm.setOutLevel(OldOutLevel);
        closeOpenMessages(msgDepth);
        closeOpenTraceSteps(traceDepth);
        m_interrupted = true;
        return;
    }
    g_ostrm.setOutLevel(OldOutLevel);

    if (r != BQ_RES_UNDEFINED) {
        printAllMemoryBlocks("after function calls");
    } else {
        message(msgError, "-- Internal test problem: runTiming() function returns undefined result\n");
        raiseResult(BQ_RES_FAIL);
    }
    bqResult s = tracedResult<bqResult>("checkCtrlStatus", [&] { return checkCtrlStatus(); });
    bqResult m = bqResultMax(r, s);
    // At errors-only output warnings are not shown, so they do not count.
    bqResult e = (g_ostrm.getOutLevel() <= 1 && m >= BQ_RES_ACCURWRN && m <= BQ_RES_WARNING) ? BQ_RES_OK : m;
    raiseResult(e);
    traced("outputResult", [&] { outputResult(m); });
}

bool bqTest::canContinue()
{
    if (m_parmList.isEmpty())
        return m_firstIteration;

    if (m_pCacheIterator != nullptr && m_allocFailed) {
        m_allocFailed = false;
        if (cacheRepeatValue())
            return true;
        g_ostrm << msgError;
        cacheOutputInfo();
        putTextParms();
        g_ostrm << "-- Fail to allocate " << cacheComment() << " data\n";
        g_ostrm << msgEnd;
        raiseResult(BQ_RES_DATAFAIL);
        return false;
    }

    if (m_firstIteration) {
        for (bqParameter* p : m_parmList)
            if (!p->firstValue())
                return false;
        return true;
    }

    // Odometer: the last parameter changes fastest.
    bqList<bqParameter*>::iterator it = m_parmList.endMarker()->prev;
    for (; it != nullptr; it = it->prev) {
        if (it->value->nextValue())
            return true;
        it->value->firstValue();
    }
    return false;
}

// ---------------------------------------------------------------------------
// Cache iterator access (the iterator itself lives in its own source)

bool bqTest::validateCacheSize()
{
    if (m_pCacheIterator != nullptr)
        return m_pCacheIterator->validateSize();
    return true;
}

bool bqTest::cacheRepeatValue()
{
    if (m_pCacheIterator != nullptr)
        return m_pCacheIterator->repeatValue();
    return false;
}

void bqTest::cacheOutputInfo()
{
    if (m_pCacheIterator != nullptr)
        m_pCacheIterator->outputInfo();
}

bqString bqTest::cacheComment()
{
    if (m_pCacheIterator != nullptr)
        return m_pCacheIterator->getComment();
    return bqString();
}

void bqTest::regCacheParm(bqStepIterator<int>& parm, bqObject* object, ResizeFunc resize)
{
    regCacheParm(static_cast<bqIterator<int>&>(parm), object, resize);
}

void bqTest::regCacheParm(bqIterator<int>& parm, bqObject* object, ResizeFunc resize)
{
    if (m_cache && m_pCacheIterator == nullptr) {
        m_pCacheIterator = new bqCacheIteratorInt(parm, object, resize);
        m_parmList.append(m_pCacheIterator);
        return;
    }
    m_parmList.append(&parm);
}

bool bqTest::parmInList(bqParameter* parm)
{
    for (bqParameter* p : m_parmList) {
        if (p == parm)
            return true;
        if (p == m_pCacheIterator && m_pCacheIterator->m_parm == parm)
            return true;
    }
    return false;
}

void bqTest::dropCacheIterator()
{
    delete m_pCacheIterator;
    m_pCacheIterator = nullptr;
}

// ---------------------------------------------------------------------------
// INI section, quiet start and stop

bool bqTest::setIniSection(bqString section)
{
    bqIniFile* ini = g_istrm.getIniFile();
    if (m_pressing && ini != nullptr && !ini->sectionExist(section))
        return false;
    if (ini != nullptr && g_istrm.isIniWrite())
        ini->write(section);
    g_istrm.setIniSection(section);
    return true;
}

void bqTest::startAndStop()
{
    OutputLevel saved = g_ostrm.getOutLevel();
    volatile int const msgDepth = openMessageLevels();
    volatile int const traceDepth = openTraceSteps();
    g_ostrm.setOutLevel(1);
    try {
        TS_SIGNAL_GUARD(guard);
        beginTest();
        m_startActive = true;
        canStart();
        m_startActive = false;
        flushStart();
        endTest();
    } catch (bqException& e) {
        // A message cut short by the exception leaves its level pushed.
        closeOpenMessages(msgDepth);
        message(msgError, bqString(e.msg()) + " in startAndStop of " + m_funcName + " test\n");
        // canStart may have changed shared state that only flushStart puts back.
        bqTestEndSteps::finish(*this, m_funcName.c_str());
        closeOpenTraceSteps(traceDepth);
    }
    g_ostrm.setOutLevel(saved);
}

// ---------------------------------------------------------------------------
// Data blocks

void* bqTest::allocate(int size, int align, void* owner)
{
    if (align < 0) {
        align = -align * bqGetVectorAlign();
        if (bqGetAlignSrc() && m_vectorNum != 0)
            align = 0;
    }
    void* block = bqMalloc(
        size, align, m_vectorShift, owner != nullptr ? owner : static_cast<void*>(MEM_OBJECT_IS_BUFFER));
    if (block != nullptr) {
        ++m_vectorNum;
        m_vectorShift += bqGetVectorShift();
        // >= rather than ==: a shift that does not divide 32768 would never
        // meet the bound exactly and grow without end.
        if (m_vectorShift >= kShiftWrap)
            m_vectorShift = 0;
    }
    return block;
}

void* bqTest::allocate(int size, int align)
{
    return allocate(size, align, nullptr);
}

void bqTest::deallocate(void* block)
{
    bqFree(block);
}

namespace {

template <class F> int forEachBlockOwner(F&& call)
{
    int done = 0;
    int size = 0;
    void* owner = nullptr;
    for (void* p = bqMallocFirst(&size, &owner); p != nullptr; p = bqMallocNext(&size, &owner))
        if (owner != nullptr && call(static_cast<bqObject*>(owner)))
            ++done;
    return done;
}

}  // namespace

int bqTest::reserveAllVectors()
{
    return forEachBlockOwner([](bqObject* o) { return o->reserveCopy(); });
}

int bqTest::resetAllVectors()
{
    return forEachBlockOwner([](bqObject* o) { return o->setReservedCopy(); });
}

// ---------------------------------------------------------------------------
// x87 / SSE status

void bqTest::initCtrlStatus()
{
    g_ctrl87.init();
    g_ssx.init();
}

void bqTest::clearCtrlStatus()
{
    g_ctrl87.clear();
    g_ssx.clear();
}

bool bqTest::badCtrlStatus(bool& bad87, bool& badSSX)
{
    bad87 = g_ctrl87.badStatus();
    badSSX = g_ssx.badStatus();
    return bad87 || badSSX;
}

void bqTest::printCtrlStatus(bool bad87, bool badSSX)
{
    if (bad87)
        message(msgWarning, bqString("-- Status    87: ") + g_ctrl87.strSW() + "\n");
    if (badSSX)
        message(msgWarning, bqString("-- Status    SSX: ") + g_ssx.strExceptionState() + "\n");
}

bqResult bqTest::checkCtrlStatus()
{
    bool bad87 = false;
    bool badSSX = false;
    if (!badCtrlStatus(bad87, badSSX)) {
        clearCtrlStatus();
        return BQ_RES_UNDEFINED;
    }
    if (bad87)
        m_bad87 = true;
    if (badSSX)
        m_badSSX = true;
    printCtrlStatus(bad87, badSSX);
    clearCtrlStatus();
    return BQ_RES_BADSTSWRN;
}

void bqTest::setTimingResult(double clocks, bqString text)
{
    m_tool.setFuncTicks(clocks);
    m_tool.m_methodText = text;
}

// ---------------------------------------------------------------------------

bool bqIsHotFunction(bqString const& name)
{
    bqStringList const* hot = bqSessionLink::hotList();
    if (hot == nullptr)
        return false;
    for (bqString const& s : *hot)
        if (s == name)
            return true;
    return false;
}
