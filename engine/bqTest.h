#pragma once
// bqTest: the root of every test.  run() drives a fixed order of virtual
// steps; subclasses override the steps, never their order.

#include <ctime>
#include <memory>

#include "support/bqString.h"
#include "support/bqList.h"
#include "support/bqOStream.h"
#include "engine/bqResult.h"
#include "engine/bqTool.h"
#include "engine/bqParameter.h"
#include "engine/bqIterator.h"
#include "engine/bqSessionLink.h"
#include "engine/bqResultLine.h"

class bqConditions;
class bqCacheIterator;
class bqObject;
class bqReportTestTitle;
class bqCStream;

class bqTest {
public:
    // Size-rescaling callback of the in/out-of-cache iterator.
    typedef bool (*ResizeFunc)(bqParameter* parm, int size, int target, bool step);

    bqTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
        bqString info);
    bqTest(funcLoop loop, funcStat stat, bqString name, bqString sourcePath, bqString info);
    bqTest(funcOld old, bqString name, bqString sourcePath, bqString info);
    virtual ~bqTest();

    // ---- virtual steps, in dispatch order ----
    virtual bool tobeRun(bqConditions& conditions);
    virtual bqResult run();
    // The order of the test list (negative, 0, positive).  Tests of
    // different kinds compare by compareKinds alone; an override gives its
    // kind's own rule for the tests that compareKinds leaves equal.
    virtual int compareFunc(bqTest const* other) const;
    virtual void putTableResult_Deprecated(bqResult r);
    virtual bool canStart();
    virtual void flushStart();
    virtual bool canContinue();
    virtual bool initData();
    virtual void flushData();
    virtual bqResult runTiming();
    virtual double getFlops();
    virtual double getDivisor();
    virtual bqString getUnit();
    virtual void funcToCstrm();
    virtual void parmsFromIstrm();
    virtual void parmsToOstrm();
    virtual void parmsToCstrm();
    virtual void parmsNameToCstrm();
    virtual void resultToCstrm(bqResult r);
    virtual void constToOstrm();
    virtual void beginTest();
    virtual void endTest();
    virtual bqString getComment();
    virtual bool isFloatFunction();
    virtual bool isHotLine();
    virtual void initSettings();
    virtual void printAllMemoryBlocks(bqString title);
    virtual bqString formatClocks(double x);
    virtual bqString regInfo();
    virtual void putTableParms();
    virtual void putTableResult(bqResult r);
    virtual void putTextParms();
    virtual void putTextParms(MessageLevel level);
    virtual void loopData();
    virtual void outputResult(bqResult r);
    virtual void outputConst();
    virtual void outputRegInfo();
    virtual void putTextResult(bqResult r);
    // The part of the name that the kind's rule sorts by first: here the
    // whole name.
    virtual bqString sortGroup() const;
    // Which rule compareFunc follows: a class that replaces the rule counts
    // one above its base.
    virtual int sortKind() const;

    // ---- the steps of run() that set the data up ----
    // A look at one combination without output takes them in run()'s
    // order: beginTest(), startParameters(), nextCombination(), then
    // finishSteps().
    // canStart, undone by finishSteps (a run undoes it at its end).
    bool startParameters();
    enum class Combination {
        None,         // no combination left (with m_firstIteration: none at all)
        Interrupted,  // one is due, but the run was told to stop
        NoData,       // initData failed
        Built,
    };
    // The parameter loop's step: the next combination (the first while
    // m_firstIteration holds) with its data built by initData.
    Combination nextCombination();
    // flushData and flushStart, each only if its step is still undone.
    void finishSteps();

    // ---- non-virtual services ----
    // By sortGroup, then by sortKind; 0 leaves the order to the kind's own
    // rule.  One order over the whole list whichever test is asked, since
    // every rule sorts by its group first.
    int compareKinds(bqTest const* other) const;
    bool setIniSection(bqString section);
    void startAndStop();
    void regCacheParm(bqStepIterator<int>& parm, bqObject* object, ResizeFunc resize);
    void regCacheParm(bqIterator<int>& parm, bqObject* object, ResizeFunc resize);

    static void* allocate(int size, int align, void* owner);
    static void* allocate(int size, int align);
    static void deallocate(void* block);
    static int reserveAllVectors();
    static int resetAllVectors();
    static void initCtrlStatus();
    static void clearCtrlStatus();
    static bool badCtrlStatus(bool& bad87, bool& badSSX);
    static void printCtrlStatus(bool bad87, bool badSSX);
    bqResult checkCtrlStatus();
    void setTimingResult(double clocks, bqString text);

    bool setDeprecatedFlag(bool on);
    double performance(bool flops);
    bqString perfString(bool flops);
    void putTextError(bqResult r);
    bqString testResultString();
    void putTableNameLine();
    // The parameter-name row, built in g_cstrm's cells, written to table.
    void putTableNameLine(bqCStream& table);
    void putTableName();

    // Raises m_currentResult to r when r is worse.
    static void raiseResult(bqResult r)
    {
        if (r > m_currentResult)
            m_currentResult = r;
    }

    // ---- fields, in order ----
    bool m_deprecated;
    time_t m_startTime;
    time_t m_endTime;
    bqString m_funcName;
    bqString m_fileName;
    bqTestInfo m_testInfo;
    bqTool m_tool;
    bqResult m_result;
    funcLoop m_funcLoop;
    funcStat m_funcStat;
    funcCall m_funcCall;
    funcInit m_funcInit;
    funcOld m_funcOld;
    bool m_firstIteration;
    bool m_bad87;
    bool m_badSSX;
    bqList<bqParameter*> m_parmList;
    bqCacheIterator* m_pCacheIterator;
    bool m_allocFailed;

    // ---- statics ----
    static bqResult m_currentResult;
    static int m_hot;
    static bool m_cache;
    static bool m_pressing;
    static int m_numParmsColm;
    static int m_numResultColm;
    static int m_vectorNum;
    static int m_vectorShift;

    // Whether parm is in the parameter list (the cache iterator stands for
    // the parameter it wraps).
    bool parmInList(bqParameter* parm);
    // Deletes the cache iterator made by regCacheParm, if any.
    void dropCacheIterator();

private:
    void construct(bqString name, bqString sourcePath);
    // Steps 2 to 12 of run(), inside the signal guard; false when the test
    // has no INI section in pressing mode and so does not run at all.
    bool runSteps(std::unique_ptr<bqReportTestTitle>& title);
    // The signal guard and exception handler around runSteps.
    bool runGuarded(std::unique_ptr<bqReportTestTitle>& title);
    void handleException(bqString text);
    // One measured combination of loopData().
    void measureCombination();
    // Releases the data of the current combination once, whoever asks first.
    void releaseData();
    bool validateCacheSize();
    bool cacheRepeatValue();
    void cacheOutputInfo();
    bqString cacheComment();

    // True while initData() has built data that flushData() has not released.
    bool m_dataActive = false;
    // True between canStart() and the flushStart() that undoes it.
    bool m_startActive = false;
    // Depth of g_ostrm's level stack when the run began.
    int m_msgDepth = 0;
    // Number of open trace steps when the run began.
    int m_traceDepth = 0;
    // Set when an interrupt stopped the parameter loop before its end: the
    // test did not finish and reports no result.
    bool m_interrupted = false;
    friend class bqTestEndSteps;
};

// True when name is one of the hot-function names.
bool bqIsHotFunction(bqString const& name);
