// The timing tool's core: settings, the method switch, and the measured runs
// that every method goes through.
//
// A measured span is the entry point's business: the tool does everything it
// needs (trace step, priority, status watch, signal guard, init call) before
// the span's first counter reading and after its last one.  Where the tool
// times the call entry point itself, the counter readings sit directly
// around a plain loop over that entry point.

#include "engine/bqTool.h"

#include <algorithm>

#include <climits>
#include <csetjmp>

#include "engine/bqTest.h"
#include "support/bqCpu.h"
#include "support/bqCpuTicker.h"
#include "support/bqFloatCtrl.h"
#include "support/bqHost.h"
#include "support/bqOStream.h"
#include "support/bqRunSignals.h"
#include "support/bqTrace.h"
#include "support/tsSignal.h"

int bqTool::m_priority = 0;
bqCheckStatusFunc bqTool::m_pCheckStatus = nullptr;

bqTool g_tool;

// The old-style adapter: one old-style timing at a time.
static funcOld _funcOld = nullptr;
static bqTool* _pTool = nullptr;

static bqResult _funcLoop(int n, long long* clocks)
{
    bqResult r = _funcOld(*_pTool, n);
    *clocks = _pTool->m_numClocks * bqCpuTicker::getClockFactor();
    return r;
}

bqString clockStr(long long c)
{
    double x = static_cast<double>(c);
    bqString suffix;
    while (x > 2147483647.0) {
        suffix << "0";
        x /= 10.0;
    }
    bqString text;
    text << static_cast<int>(x) << suffix;
    return text;
}

void bqToolInternalError(const char* file, int line)
{
    bqString text;
    text << "BQ internal error: file " << bqString(file).getFileName() << ", line " << line << "\n";
    g_ostrm << msgError << text << msgEndFlush;
}

bqResult bqToolStatusResult(int status)
{
    if (status == 0)
        return BQ_RES_OK;
    return status > 0 ? BQ_RES_FUNCWRN : BQ_RES_FUNCFAIL;
}

bqTool::bqTool()
        : m_result(BQ_RES_UNDEFINED), m_funcClocks(0.0), m_stopLoops(0), m_accuracyTarget(0.05),
          m_method(BQ_TIMING_AUTO), m_numLoops(10), m_minLoops(1), m_maxLoops(2048), m_useCalls(false),
          m_setAndUse(false), m_minClocks(100), m_minCalls(12), m_statClocks(10000), m_callInit(false),
          m_avoidBadStatus(false), m_numClocks(0), m_accuracy(1.0), m_autoStartLoops(0), m_autoMaxLoops(0),
          m_funcLoop(nullptr), m_funcStat(nullptr), m_funcCall(nullptr), m_funcInit(nullptr)
{
    reset();
}

bqTool::~bqTool() = default;

void bqTool::setMethodAuto()
{
    m_method = BQ_TIMING_AUTO;
}

void bqTool::setMethodLoop(int n)
{
    m_method = BQ_TIMING_MANUAL;
    m_numLoops = n <= 0 ? 1 : n;
}

void bqTool::setMethodStat(int calls, long long clocks)
{
    m_method = BQ_TIMING_STATISTIC;
    m_minCalls = calls;
    m_statClocks = clocks;
}

void bqTool::setMethodBest(int min, int max, long long clocks)
{
    m_method = BQ_TIMING_ITERATIVE;
    m_minClocks = clocks;
    m_minLoops = min <= 0 ? 1 : min;
    // At least three doublings above the start; 8 x min in 64 bits so that a
    // huge start cannot wrap.
    long long floor8 = 8LL * min;
    if (floor8 > kMaxLoopCount)
        floor8 = kMaxLoopCount;
    m_maxLoops = max > floor8 ? max : static_cast<int>(floor8);
}

bool bqTool::getMethodAuto() const
{
    return m_method == BQ_TIMING_AUTO;
}

bool bqTool::getMethodLoop(int& n) const
{
    if (m_method != BQ_TIMING_MANUAL)
        return false;
    n = m_numLoops;
    return true;
}

bool bqTool::getMethodStat(int& calls, long long& clocks) const
{
    if (m_method != BQ_TIMING_STATISTIC)
        return false;
    calls = m_minCalls;
    clocks = m_statClocks;
    return true;
}

bool bqTool::getMethodBest(int& min, int& max, long long& clocks) const
{
    if (m_method != BQ_TIMING_ITERATIVE)
        return false;
    min = m_minLoops;
    max = m_maxLoops;
    clocks = m_minClocks;
    return true;
}

void bqTool::getAutoParameters(int& min, int& max, long long& clocks)
{
    min = 1;
    max = 2048;
    const int factor = bqCpuTicker::getClockFactor();
    clocks = factor == 1 ? 10000 : 100LL * factor;
}

void bqTool::setLoopFactor(int k)
{
    if (k == 0) {
        m_autoStartLoops = 0;
        m_autoMaxLoops = 0;
        return;
    }
    if (k < 0) {
        const int s = static_cast<int>((-static_cast<long long>(k)) % 32);
        // Shifted in 64 bits and held within the loop ceiling.
        long long start = 1LL << s;
        long long max = 2048LL << s;
        m_autoStartLoops = static_cast<int>(start > kMaxLoopCount ? kMaxLoopCount : start);
        m_autoMaxLoops = static_cast<int>(max > kMaxLoopCount ? kMaxLoopCount : max);
    } else {
        const int s = k % 32;
        m_autoStartLoops = 1 >> s;
        m_autoMaxLoops = 2048 >> s;
    }
}

void bqTool::reset()
{
    m_accuracy = 1.0;
    m_result = BQ_RES_UNDEFINED;
    m_funcClocks = 0.0;
    m_methodText = "";
    m_funcLoop = nullptr;
    m_funcStat = nullptr;
    m_funcCall = nullptr;
    m_funcInit = nullptr;
    m_numClocks = 0;
    m_stopLoops = 0;
}

bqString bqTool::getAccuracyStr(double a)
{
    const double x = a * 100.0;
    char buf[64];
    if (x >= 0.1 || x != x)
        snprintf(buf, sizeof buf, "%.1f%c", x, '%');
    else
        snprintf(buf, sizeof buf, "%.2f%c", x, '%');
    return bqString(buf);
}

void bqTool::ctrlStart()
{
    g_ctrl87.start();
    g_ssx.start();
}

void bqTool::ctrlStop()
{
    g_ctrl87.stop();
    g_ssx.stop();
}

bqResult bqTool::timing(funcLoop loop, funcStat stat, funcCall call, funcInit init)
{
    for (;;) {
        reset();
        if (!loop && !stat && !call) {
            g_ostrm << msgError
                    << " Internal test problem: The test cannot execute standard timing.\n"
                       " No one of funcLoop, funcStat or funcCall is registered in the test.\n"
                    << msgEndFlush;
            m_result = BQ_RES_FAIL;
            return m_result;
        }
        m_funcLoop = loop;
        m_funcStat = stat;
        m_funcCall = call;
        m_funcInit = init;

        // Set&Use times the call entry point alone; without one nothing is
        // measured, whatever the method.
        if (m_setAndUse && !call)
            return m_result;

        switch (m_method) {
        case BQ_TIMING_AUTO:
            g_trace.traceIn("autoTiming");
            autoLoopTiming();
            g_trace.traceOut("autoTiming");
            break;
        case BQ_TIMING_MANUAL:
            if (!loop && !call) {
                g_ostrm << msgError
                        << " ATTENTION! The test cannot execute Manual loop timing.\n"
                           " Statistic timing will be run instead.\n"
                        << msgEnd;
                setMethodStat(m_numLoops, 0);
                continue;
            }
            g_trace.traceIn("customLoopTiming");
            customLoopTiming();
            g_trace.traceOut("customLoopTiming");
            break;
        case BQ_TIMING_STATISTIC:
            if (!stat && !call) {
                g_ostrm << msgError
                        << " ATTENTION! The test cannot execute Statistic timing.\n"
                           " Manual loop timing will be run instead.\n"
                        << msgEnd;
                setMethodLoop(m_minCalls);
                continue;
            }
            g_trace.traceIn("statisticTiming");
            statisticTiming();
            g_trace.traceOut("statisticTiming");
            break;
        case BQ_TIMING_ITERATIVE:
            g_trace.traceIn("iterativeTiming");
            bestTiming(m_minLoops, m_maxLoops, m_minClocks);
            g_trace.traceOut("iterativeTiming");
            break;
        default:
            bqToolInternalError(__FILE__, __LINE__);
            m_result = BQ_RES_FAIL;
            break;
        }
        return m_result;
    }
}

bqResult bqTool::timing(funcOld old)
{
    if (!old)
        return timing(nullptr, nullptr, nullptr, nullptr);
    _funcOld = old;
    _pTool = this;
    return timing(&_funcLoop, nullptr, nullptr, nullptr);
}

bqResult bqTool::checkCallStatus(int status) const
{
    return m_pCheckStatus ? m_pCheckStatus(status) : bqToolStatusResult(status);
}

namespace {

// After a signal inside a guarded run the jump skipped the run's epilogue:
// put the priority back, close the status watch and load the default control
// words again (the kernel hands the handler a fresh floating-point state and
// the jump keeps it), so the following tests run as intended.
void recoverFromSignal(bqTool& tool)
{
    bqResetPriority();
    tool.ctrlStop();
    g_ctrl87.init();
    g_ssx.init();
}

// Runs body inside a signal guard and a stop point of its own; after the
// recovery above a fault becomes bqException and a stop request
// bqStopRequest.
template <class F> bqResult guardedRun(bqTool& tool, F&& body)
{
    tsSignalGuard guard;
    bqStopPoint stop;
    if (sigsetjmp(guard.point(), 1) != 0) {
        stop.disarm();
        recoverFromSignal(tool);
        guard.raise();
    }
    if (sigsetjmp(stop.point(), 1) != 0) {
        recoverFromSignal(tool);
        throw bqStopRequest();
    }
    guard.arm();
    stop.arm();
    return body();
}

// The tool's own loops over the call entry point open the stop window,
// unless they call an init entry point too: that is untimed code of any
// kind, and a stop then waits for the loop's end.
void openStopWindowUnless(funcInit init)
{
    if (!init)
        bqOpenStopWindow();
}

// n timed calls of the call entry point between two counter readings.  The
// variants are separate loops so that the plain one holds nothing but the
// call and its status test.
template <bool WithInit, bool WithReset>
unsigned long long callLoop(int n, funcCall call, funcInit init, int& status, int& made)
{
    int st = status;
    int i = 0;
    const unsigned long long t0 = tvk_get_cpu_counter();
    while (i < n) {
        if constexpr (WithInit)
            init();
        if constexpr (WithReset)
            bqTest::resetAllVectors();
        const int s = call();
        ++i;
        if (s != 0) {
            st = s;
            if (s < 0)
                break;
        }
    }
    const unsigned long long t1 = tvk_get_cpu_counter();
    status = st;
    made = i;
    return t1 - t0;
}

}  // namespace

bqResult bqTool::measuredLoopRun(bool loopMode, int n, int* made)
{
    const funcLoop loop = m_funcLoop;
    const funcStat stat = m_funcStat;
    const bool haveEntry = loopMode ? (loop || m_funcCall) : (stat || m_funcCall);
    if (!haveEntry) {
        bqToolInternalError(__FILE__, __LINE__);
        return BQ_RES_FAIL;
    }
    // The watch starts last and stops first, so that the status it collects
    // and the vector-register pattern belong to the entry point alone.
    g_trace.traceIn("tvkFunctionCalls");
    bqSetPriority(m_priority);
    ctrlStart();
    bqResult r;
    if (loopMode) {
        *made = n;
        r = loop ? loop(n, &m_numClocks) : timCall_Loop(n, &m_numClocks, false, made);
    } else {
        *made = n;
        r = stat ? stat(made, &m_numClocks) : timCall_Stat(made, &m_numClocks, false);
    }
    ctrlStop();
    bqResetPriority();
    g_trace.traceOut("tvkFunctionCalls");
    return r;
}

void bqTool::runTimFunc(int n, double* out, bool loop)
{
    const bool loopMode = loop || !m_useCalls;
    int made = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_numClocks = 0;
        bqResult r;
        if (m_setAndUse) {
            if (!m_funcCall) {
                m_result = BQ_RES_UNDEFINED;
                return;
            }
            r = guardedRun(*this, [&] {
                g_trace.traceIn("tvkFunctionCalls");
                made = n;
                bqResult rr = loopMode ? timCall_Loop(n, &m_numClocks, true, &made)
                                       : timCall_Stat(&made, &m_numClocks, true);
                g_trace.traceOut("tvkFunctionCalls");
                return rr;
            });
        } else {
            r = guardedRun(*this, [&] {
                if (m_callInit && m_funcInit) {
                    g_trace.traceIn("initFunc call");
                    m_funcInit();
                    g_trace.traceOut("initFunc call");
                }
                return measuredLoopRun(loopMode, n, &made);
            });
        }
        updateResult(r);
        if (!(m_result <= 6 && m_numClocks <= 0))
            break;
    }
    // No call made (or a count of 0 or less written back): no figure.
    *out = made > 0 ? static_cast<double>(m_numClocks) / made : 0.0;
}

bqResult bqTool::measuredStatRun(int* count, long long* clocks)
{
    g_trace.traceIn("tvkFunctionCalls");
    bqSetPriority(m_priority);
    ctrlStart();
    bqResult r = m_funcStat ? m_funcStat(count, clocks) : timCall_Stat(count, clocks, false);
    ctrlStop();
    bqResetPriority();
    g_trace.traceOut("tvkFunctionCalls");
    return r;
}

void bqTool::runTimFuncStat(long long minClocks, int* count, double* out)
{
    long long clocks = minClocks;
    bqResult r;
    if (m_setAndUse) {
        if (!m_funcCall) {
            m_result = BQ_RES_UNDEFINED;
            return;
        }
        r = guardedRun(*this, [&] { return timCall_Stat(count, &clocks, true); });
    } else if (!m_funcStat && !m_funcCall) {
        bqToolInternalError(__FILE__, __LINE__);
        r = BQ_RES_FAIL;
        *count = 0;
        clocks = 0;
    } else {
        r = guardedRun(*this, [&] { return measuredStatRun(count, &clocks); });
    }
    double perCall = *count > 0 ? static_cast<double>(clocks) / *count : 0.0;
    // The entry point's own counter readings are not the call's.
    if (!m_setAndUse && perCall > 0.0)
        perCall = std::max(0.0, perCall - statRunBracketClocks());
    *out = perCall;
    updateResult(r);
}

bqResult bqTool::timCall_Loop(int n, long long* clocks, bool reset, int* made)
{
    int done = 0;
    if (made)
        *made = 0;
    const funcCall call = m_funcCall;
    const funcInit init = m_funcInit;
    if (!call) {
        bqToolInternalError(__FILE__, __LINE__);
        return BQ_RES_FAIL;
    }
    if (init)
        init();
    openStopWindowUnless(init);
    int status = call();  // warm-up
    if (status < 0) {
        bqCloseStopWindow();
        *clocks = 0;
        return checkCallStatus(status);
    }
    unsigned long long diff;
    if (init)
        diff = reset ? callLoop<true, true>(n, call, init, status, done)
                     : callLoop<true, false>(n, call, init, status, done);
    else
        diff = reset ? callLoop<false, true>(n, call, init, status, done)
                     : callLoop<false, false>(n, call, init, status, done);
    bqCloseStopWindow();
    *clocks = static_cast<long long>(diff) * bqCpuTicker::getClockFactor();
    if (made)
        *made = done;
    return checkCallStatus(status);
}

bqResult bqTool::timCall_Stat(int* count, long long* clocks, bool reset)
{
    const funcCall call = m_funcCall;
    const funcInit init = m_funcInit;
    if (!call) {
        bqToolInternalError(__FILE__, __LINE__);
        return BQ_RES_FAIL;
    }
    const int minCalls = *count;
    const long long minClocks = *clocks;
    const long long factor = bqCpuTicker::getClockFactor();
    if (init)
        init();
    openStopWindowUnless(init);
    int status = call();  // warm-up
    if (status < 0) {
        bqCloseStopWindow();
        *count = 0;
        *clocks = 0;
        return checkCallStatus(status);
    }
    int i = 0;
    unsigned long long sum = 0;
    while (i < minCalls || factor * static_cast<long long>(sum) < minClocks) {
        if (init)
            init();
        const unsigned long long t0 = tvk_get_cpu_counter();
        if (reset)
            bqTest::resetAllVectors();
        const int s1 = call();
        const unsigned long long t1 = tvk_get_cpu_counter();
        sum += t1 - t0;
        ++i;                    // the timed call was made and its clocks are in the sum
        const int s2 = call();  // untimed
        if (s2 < 0 || s1 < 0) {
            status = s2 < 0 ? s2 : s1;
            break;
        }
        status = s2 != 0 ? s2 : s1;
    }
    bqCloseStopWindow();
    *count = i;
    *clocks = factor * static_cast<long long>(sum);
    return checkCallStatus(status);
}
