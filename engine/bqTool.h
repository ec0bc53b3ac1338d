#pragma once
// bqTool: the timing tool.  It never calls the library itself: a test hands it
// the test's timing entry points and the tool decides how often and in which
// way to call them, watches the x87/SSE status around every measured run,
// switches the process priority while it runs, and leaves the clocks per call,
// the achieved accuracy, a short method text and a result code behind.
//
// g_tool holds the session's settings; every test copies it into its own
// bqTool at the start of its run and calls timing() once per combination.

#include "engine/bqResult.h"
#include "support/bqString.h"

class bqTool;

// ---- timing entry points (written by the test suites per library function) --
//
// funcCall: exactly one library call with the current arguments; returns the
//     raw library status (0 ok, negative error, positive warning), unchecked.
// funcInit: optional untimed preparation; its value is ignored.
// funcLoop(n, clocks): one untimed warm-up call; read the counter; n calls;
//     read the counter; *clocks := difference x clock factor; returns the
//     status check of the last call (1 ok, 5 warning, 9 error).
// funcStat(count, clocks): on entry *count is the minimum number of timed
//     calls and *clocks the minimum total of clocks (0: none); times calls one
//     by one after a warm-up until both minimums are reached (a negative
//     status stops at once); writes back the calls timed and their clocks and
//     returns the status check of the last status.
// funcOld(tool, n): old style: times n calls itself, leaves the raw clock
//     count in tool.m_numClocks and returns a bqResult.
//
// The tool divides the clocks written back by the count; a result above 6 is
// an error; clocks of 0 or less make the run repeat once.
typedef int (*funcCall)();
typedef int (*funcInit)();
typedef bqResult (*funcLoop)(int n, long long* clocks);
typedef bqResult (*funcStat)(int* count, long long* clocks);
typedef bqResult (*funcOld)(bqTool& tool, int n);

// Converter from a library status to a result for the call-entry-point paths.
typedef bqResult (*bqCheckStatusFunc)(int status);

enum bqTimingMethod : int {
    BQ_TIMING_AUTO = 0,       // bestTiming with the automatic parameters
    BQ_TIMING_MANUAL = 1,     // one loop run with a fixed count
    BQ_TIMING_STATISTIC = 2,  // calls timed one by one
    BQ_TIMING_ITERATIVE = 3   // bestTiming with the configured parameters
};

class bqTool {
public:
    // Largest loop (or call) count the auto and iterative scaling hands out.
    static constexpr int kMaxLoopCount = 1 << 30;

    bqTool();
    bqTool(const bqTool&) = default;
    bqTool& operator=(const bqTool&) = default;
    virtual ~bqTool();

    // ---- configuration ----
    void setMethodAuto();
    void setMethodLoop(int n);
    void setMethodStat(int calls, long long clocks);
    void setMethodBest(int min, int max, long long clocks);
    bool getMethodAuto() const;
    bool getMethodLoop(int& n) const;
    bool getMethodStat(int& calls, long long& clocks) const;
    bool getMethodBest(int& min, int& max, long long& clocks) const;
    static void getAutoParameters(int& min, int& max, long long& clocks);
    void setLoopFactor(int k);
    void setFuncTicks(double x) { m_funcClocks = x; }

    // ---- measurement ----
    void reset();
    void updateResult(bqResult r)
    {
        if (r > m_result)
            m_result = r;
    }
    bqResult timing(funcLoop loop, funcStat stat, funcCall call, funcInit init);
    bqResult timing(funcOld old);

    // a x 100 as "%.1f%%", or "%.2f%%" below 0.1 %.
    static bqString getAccuracyStr(double a);

    void ctrlStart();
    void ctrlStop();

    // ---- the four methods ----
    void customLoopTiming();                                             // manual
    void statisticTiming();                                              // statistic
    void autoLoopTiming();                                               // auto
    void bestTiming(int startLoops, int maxLoops, long long minClocks);  // auto, iterative

    // ---- the measurements behind them ----
    // One loop run of n (loop mode, or count mode with m_useCalls) with one
    // retry when it gave no clocks; *out := clocks per call.
    void runTimFunc(int n, double* out, bool loop);
    // One statistic run: at least *count calls and minClocks clocks.
    void runTimFuncStat(long long minClocks, int* count, double* out);
    // The call entry point timed by the tool itself.  made (when given)
    // receives the number of timed calls actually made.
    bqResult timCall_Loop(int n, long long* clocks, bool reset, int* made = nullptr);
    bqResult timCall_Stat(int* count, long long* clocks, bool reset);

    bqResult startIterations(int loops, long long minClocks);
    bqResult continueIterations(int start, int max);
    bqResult repeatTiming(int loops, int times);
    bool badCtrlStatus();
    void printBadCtrlStatus(bool flag);

    // ---- fields, in order ----
    bqResult m_result;        // combined result of the current measurement
    double m_funcClocks;      // clocks per call
    int m_stopLoops;          // loop count of the last auto/iterative run
    double m_accuracyTarget;  // relative accuracy aimed at
    bqTimingMethod m_method;
    int m_numLoops;          // manual method
    int m_minLoops;          // iterative: start count
    int m_maxLoops;          // iterative: maximum count
    bool m_useCalls;         // auto/iterative count the statistic way
    bool m_setAndUse;        // time the call entry point, data reset included
    long long m_minClocks;   // iterative: minimum clocks
    int m_minCalls;          // statistic: minimum timed calls
    long long m_statClocks;  // statistic: minimum total clocks
    bool m_callInit;         // init entry point before each measured run
    bool m_avoidBadStatus;   // auto/iterative react to a bad x87/SSE status
    bqString m_methodText;   // "nLps=..." / "nCalls=..." [" acc=..."]
    long long m_numClocks;   // raw clocks of the last loop run
    double m_accuracy;       // achieved relative accuracy
    int m_autoStartLoops;    // auto overrides (0 = none)
    int m_autoMaxLoops;
    funcLoop m_funcLoop;
    funcStat m_funcStat;
    funcCall m_funcCall;
    funcInit m_funcInit;

    // Process priority while measuring: 0 leave, 1 high, 2 normal, 3 low.
    static int m_priority;
    // Status converter of the call-entry-point paths; when null the tool
    // applies the usual mapping (0 -> 1, positive -> 5, negative -> 9).
    static bqCheckStatusFunc m_pCheckStatus;

    // The clocks of an empty fenced pair of counter readings, as the
    // statistic entry points bracket each call: measured as the calls are
    // (the mean of many brackets, interrupted ones measured again) after
    // every statistic run, and taken off that run's per-call figure.
    // statBracketClocks is the figure taken off last (measured when there
    // is none); statRunBracketClocks measures the one of the run just
    // made.  setStatBracketClocks fixes the figure (tests); a negative
    // value has it measured again.
    static double statBracketClocks();
    static double statRunBracketClocks();
    static void setStatBracketClocks(double clocks);

private:
    // Report lines of the auto method, written by writeInfo at level 8.
    bqString m_report;

    void writeInfo(bqString& text);
    void accuracyErrorExit();
    // One measured span of the loop or count mode, inside a signal guard.
    bqResult measuredLoopRun(bool loopMode, int n, int* made);
    bqResult measuredStatRun(int* count, long long* clocks);
    bqResult checkCallStatus(int status) const;
};

// The status mapping of the call-entry-point paths without a converter.
bqResult bqToolStatusResult(int status);

// A clock count as text; counts beyond the int range lose their low digits
// to zeros ("214748364" "0" for 2147483648).
bqString clockStr(long long c);

// Reports "BQ internal error: file <file>, line <line>" at level 1.
void bqToolInternalError(const char* file, int line);

extern bqTool g_tool;
