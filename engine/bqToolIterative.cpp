// The auto and iterative search (bestTiming): find a loop count whose run
// exceeds the clock minimum, double it until two runs agree within the
// accuracy target, and confirm by repeated runs.  Every step is reported at
// message level 8.
//
// Loop counts are scaled in 64 bits and held within kMaxLoopCount, so no
// scaling can wrap an int.

#include "engine/bqTool.h"

#include <cmath>
#include <vector>

#include "engine/bqTest.h"
#include "support/bqCpuTicker.h"
#include "support/bqOStream.h"
#include "support/bqTrace.h"

namespace {

long long clampCount(long long v)
{
    if (v > bqTool::kMaxLoopCount)
        return bqTool::kMaxLoopCount;
    return v < 1 ? 1 : v;
}

long long clampMax(long long v)
{
    return v > bqTool::kMaxLoopCount ? bqTool::kMaxLoopCount : v;
}

// Smallest power of two not below k, at least 1 (a count of 0 must never
// reach an entry point).
long long powerOfTwoAbove(long long k)
{
    long long t = 1;
    while (t < k && t < bqTool::kMaxLoopCount)
        t <<= 1;
    return t;
}

void warning(const char* text)
{
    g_ostrm << msgWarning << text << msgEnd;
}

}  // namespace

bqResult bqTool::startIterations(int loops, long long minClocks)
{
    m_stopLoops = loops;
    g_trace.traceIn("runTimFunc");
    runTimFunc(loops, &m_funcClocks, false);
    g_trace.traceOut("runTimFunc");
    if (m_result > 6)
        return m_result;
    if (m_funcClocks <= 0.0)
        return BQ_RES_ACCURFAIL;  // not-a-number passes
    return minClocks > m_funcClocks * m_stopLoops ? BQ_RES_ACCURWRN : BQ_RES_OK;
}

bqResult bqTool::continueIterations(int start, int max)
{
    double prev = m_funcClocks;
    long long loops = start < max ? start : max;
    if (loops < 1)
        loops = 1;
    while (loops <= max) {
        m_stopLoops = static_cast<int>(loops);
        g_trace.traceIn("runTimFunc");
        runTimFunc(m_stopLoops, &m_funcClocks, false);
        g_trace.traceOut("runTimFunc");
        if (m_funcClocks <= 0.0)
            return BQ_RES_ACCURFAIL;
        m_accuracy = 2.0 * std::fabs(m_funcClocks - prev) / (m_funcClocks + prev);
        if (badCtrlStatus() && m_avoidBadStatus) {
            m_stopLoops >>= 1;
            if (m_stopLoops < 1)
                m_stopLoops = 1;
            m_funcClocks = prev;
            return BQ_RES_BADSTSWRN;
        }
        if (m_accuracy <= m_accuracyTarget)
            return BQ_RES_OK;
        prev = m_funcClocks;
        loops *= 2;
    }
    // m_stopLoops is the last count measured.
    return BQ_RES_ACCURWRN;
}

bqResult bqTool::repeatTiming(int loops, int times)
{
    if (times < 1)
        times = 1;
    const char* label = m_useCalls ? "numCalls" : "numLoops";
    std::vector<double> values(times);
    int i = 0;
    if (m_stopLoops == loops)
        values[i++] = m_funcClocks;
    m_stopLoops = loops;
    for (; i < times; ++i) {
        g_trace.traceIn("runTimFunc");
        runTimFunc(loops, &values[i], false);
        g_trace.traceOut("runTimFunc");
        m_report << "        " << label << "   = " << loops << "\n"
                 << "        numClocks  = " << m_numClocks << "\n"
                 << "        funcClocks = " << values[i] << "\n";
    }
    double mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= times;
    double worst = 0.0;
    double best = values[0];
    for (double v : values) {
        const double dev = std::fabs(v - mean) / mean;
        if (dev > worst)
            worst = dev;
        if (v < best)
            best = v;
    }
    // Runs without clocks cannot be judged.
    m_accuracy = mean > 0.0 ? worst : 1.0;
    m_funcClocks = best;

    bqResult r = BQ_RES_OK;
    if (badCtrlStatus() && m_avoidBadStatus)
        r = BQ_RES_BADSTSWRN;
    else if (m_accuracy > m_accuracyTarget)
        r = BQ_RES_ACCURWRN;

    m_report << "        accuracy   = " << getAccuracyStr(m_accuracy) << "\n"
             << "        bestClocks = " << m_funcClocks << "\n"
             << "        result     = " << bqResultText(r) << "\n";
    // The status lines go out at once; the collected report follows them.
    printBadCtrlStatus(m_avoidBadStatus);
    writeInfo(m_report);
    return r;
}

void bqTool::bestTiming(int startLoops, int maxLoops, long long minClocks)
{
    m_avoidBadStatus = m_callInit;
    if (m_useCalls && !m_funcStat && !m_funcCall)
        m_useCalls = false;
    const char* label = m_useCalls ? "numCalls" : "numLoops";
    bqString& info = m_report;
    info = "";
    info << "    Auto method: start\n"
         << "        minClocks  = " << clockStr(minClocks) << "\n";

    // Prior measurement: a count whose run exceeds the clock minimum.
    long long loops = clampCount(startLoops);
    long long max = clampMax(maxLoops);
    for (int pass = 1;; ++pass) {
        info << "    Prior Measurement: \n"
             << "        " << label << "   = " << static_cast<int>(loops) << "\n";
        const bqResult r = startIterations(static_cast<int>(loops), minClocks);
        info << "        numClocks  = " << m_numClocks << "\n"
             << "        funcClocks = " << m_funcClocks << "\n"
             << "        result     = " << bqResultText(r) << "\n";
        if (r == BQ_RES_ACCURFAIL) {
            if (pass == 2) {
                accuracyErrorExit();
                return;
            }
            loops = clampCount(loops * 10);
            max = clampMax(max * 10);
            continue;
        }
        if (r == BQ_RES_ACCURWRN) {
            if (pass == 2)
                break;
            const long long k = m_numClocks > 0 ? (2 * minClocks) / m_numClocks : 1;
            const long long t = powerOfTwoAbove(k);
            loops = clampCount(loops * t);
            max = clampMax(max * t);
            continue;
        }
        if (r >= BQ_RES_DATAFAIL) {
            m_result = r;
            info << "    Auto method: exit\n";
            writeInfo(info);
            return;
        }
        break;
    }

    // Iteration phase: double until two runs agree, confirm by repeats.
    const long long factor = bqCpuTicker::getClockFactor();
    enum { Final, Again } next = Final;
    do {
        next = Final;
        long long val = clampCount(4LL * m_stopLoops);
        if (m_stopLoops >= max)
            break;
        for (;;) {
            info << "    Iteration Measurement: \n"
                 << "        startLoops = " << static_cast<int>(val) << "\n"
                 << "        maxLoops   = " << static_cast<int>(max) << "\n";
            const bqResult t = continueIterations(static_cast<int>(val), static_cast<int>(max));
            info << "        stopLoops  = " << m_stopLoops << "\n"
                 << "        stopClocks = " << m_numClocks << "\n"
                 << "        accuracy   = " << getAccuracyStr(m_accuracy) << "\n"
                 << "        funcClocks = " << m_funcClocks << "\n"
                 << "        result     = " << bqResultText(t) << "\n";
            if (t == BQ_RES_BADSTSWRN) {
                // The level-2 lines go out at once; the report collected so
                // far is written with that of the repeated runs.
                const double limit = 2.0 * m_accuracyTarget;
                printBadCtrlStatus(m_avoidBadStatus);
                warning("-- Attempting to avoid bad control status\n");
                info << "    Reduce loops to avoid bad ctrl status.\n"
                     << "    Simple Measurements: \n";
                bqTest::clearCtrlStatus();
                const bqResult r = repeatTiming(m_stopLoops, 6);
                if (r != BQ_RES_BADSTSWRN && m_accuracy <= limit) {
                    warning("-- Attempt is successful\n");
                } else {
                    info << "    Cannot avoid bad ctrl status\n";
                    warning("-- Attempt fails: ");
                    warning(r == BQ_RES_BADSTSWRN ? "Bad control status repeats.\n"
                                                  : "Accuracy is unsatisfactory.\n");
                }
                break;
            }
            if (t == BQ_RES_ACCURFAIL) {
                if (val >= factor) {
                    accuracyErrorExit();
                    return;
                }
                val = clampCount(val * 10);
                max = clampMax(max * 10);
                if (max > m_stopLoops)
                    continue;
                break;
            }
            if (m_accuracy <= 0.01)
                break;
            info << "    Simple Measurements: \n";
            if (repeatTiming(m_stopLoops, 3) == BQ_RES_ACCURWRN)
                next = Again;
            break;
        }
    } while (next == Again);

    // Final: the last accepted measurement.
    m_methodText << (m_useCalls ? "nCalls=" : "nLps=") << m_stopLoops;
    if (m_accuracy > m_accuracyTarget) {
        m_methodText << " acc=" << getAccuracyStr(m_accuracy);
        if (m_result < BQ_RES_ACCURWRN)
            m_result = BQ_RES_ACCURWRN;
    }
    info << "    Auto method: stop\n";
    writeInfo(info);
}
