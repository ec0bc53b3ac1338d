// The run of one test: combination order, stop rules, start/end steps,
// exceptions and caught signals.
#include <sys/mman.h>

#include <csignal>

#include <fstream>

#include "bqRunTestSupport.h"
#include "support/bqCpu.h"
#include "support/bqException.h"
#include "support/bqMalloc.h"
#include "support/bqRunSignals.h"
#include "tests/common/tempDir.h"

namespace {

using Combos = std::vector<std::pair<int, int>>;

// Uses the shared fixture unchanged: output level 1 and manual timing with 10 loops.
class TestRun : public EngineRunFixture { };

TEST_F(TestRun, StepsOverEveryCombinationLastParameterFastest)
{
    // Two A values and three B values give six combinations, with B changing fastest. Each row
    // shows nLps=10 and 1000: loop1000 reports 10000 clocks for 10 loops, which is 1000 per call.
    TwoParmTest test("tvkmTwo", {1, 2}, {10, 20, 30});
    StreamCapture<bqCStream> csv(g_cstrm);
    EXPECT_EQ(test.run(), BQ_RES_OK);
    EXPECT_EQ(test.m_result, BQ_RES_OK);
    EXPECT_EQ(test.m_combinations, (Combos{{1, 10}, {1, 20}, {1, 30}, {2, 10}, {2, 20}, {2, 30}}));
    // Data is built and released once per combination; the start and end steps run once per test.
    EXPECT_EQ(test.m_dataReleased, 6);
    EXPECT_EQ(test.m_flushStarts, 1);
    EXPECT_EQ(test.m_endTests, 1);
    EXPECT_EQ(csv.text(),
        "tvkmTwo,1,10,nLps=10,1000, ,1,-\n"
        "tvkmTwo,1,20,nLps=10,1000, ,1,-\n"
        "tvkmTwo,1,30,nLps=10,1000, ,1,-\n"
        "tvkmTwo,2,10,nLps=10,1000, ,1,-\n"
        "tvkmTwo,2,20,nLps=10,1000, ,1,-\n"
        "tvkmTwo,2,30,nLps=10,1000, ,1,-\n");
}

TEST_F(TestRun, WithoutParametersMeasuresOnce)
{
    NoParmTest test("tvkmNone");
    StreamCapture<bqCStream> csv(g_cstrm);
    EXPECT_EQ(test.run(), BQ_RES_OK);
    // With no parameters there is exactly one measurement, so data is built once.
    EXPECT_EQ(test.m_dataBuilt, 1);
    // No parameter cells: the columns up to the result stay "-".
    EXPECT_EQ(csv.text(), "tvkmNone,-,-,nLps=10,1000, ,1,-\n");
}

TEST_F(TestRun, ParameterWithoutValuesEndsWithDataError)
{
    // B has no values, so there is no combination. The run fails with a data error before any
    // initData, and only the empty-list message appears, not the initialization error.
    TwoParmTest test("tvkmEmpty", {1, 2}, {});
    StreamCapture<bqOStream> out(g_ostrm);
    EXPECT_EQ(test.run(), BQ_RES_DATAFAIL);
    EXPECT_TRUE(test.m_combinations.empty());
    std::string text = out.text();
    EXPECT_NE(text.find("-- One of argument list for timing is empty\n"), std::string::npos);
    EXPECT_EQ(text.find("-- Error while initialization of function data"), std::string::npos);
    EXPECT_EQ(test.m_flushStarts, 1);
}

TEST_F(TestRun, FalseStartStepEndsWithDataErrorAndStillFlushesStart)
{
    TwoParmTest test("tvkmNoStart", {1}, {1});
    // canStart still registers the parameters but returns false; the result box then shows
    // DATAFAIL, and flushStart and endTest still run.
    test.m_startOk = false;
    StreamCapture<bqOStream> out(g_ostrm);
    EXPECT_EQ(test.run(), BQ_RES_DATAFAIL);
    EXPECT_TRUE(test.m_combinations.empty());
    EXPECT_EQ(test.m_flushStarts, 1);
    EXPECT_EQ(test.m_endTests, 1);
    std::string text = out.text();
    EXPECT_NE(text.find("-- Can't start timing\n"), std::string::npos);
    EXPECT_NE(text.find("| -DATAFAIL   tvkmNoStart"), std::string::npos);
}

TEST_F(TestRun, FirstErrorStopsTheLoopAfterItsDataRelease)
{
    // The second combination's timing reports a library error.
    static int calls;
    calls = 0;
    auto failSecond = [](int n, long long* clocks) -> bqResult {
        *clocks = 1000LL * n;
        // The manual method makes one call per combination.
        return ++calls == 2 ? BQ_RES_FUNCFAIL : BQ_RES_OK;
    };
    TwoParmTest test("tvkmFail", {1, 2}, {10, 20}, failSecond);
    StreamCapture<bqOStream> out(g_ostrm);
    StreamCapture<bqCStream> csv(g_cstrm);
    EXPECT_EQ(test.run(), BQ_RES_FUNCFAIL);
    // The loop stops after {1,20}, whose data is still released; {2,10} and {2,20} are never
    // built.
    EXPECT_EQ(test.m_combinations, (Combos{{1, 10}, {1, 20}}));
    EXPECT_EQ(test.m_dataReleased, 2);
    EXPECT_EQ(test.m_flushStarts, 1);
    // The error is text only; the good combination has its row.
    EXPECT_EQ(csv.text(), "tvkmFail,1,10,nLps=10,1000, ,1,-\n");
    // The error message lists the failing combination's parameters as name=value pairs.
    EXPECT_NE(out.text().find("-- lib function error on test parameters:\nA=1 B=20 \n"), std::string::npos);
}

TEST_F(TestRun, WarningsCountAsSuccessAtErrorsOnlyOutput)
{
    auto warn = [](int n, long long* clocks) -> bqResult {
        *clocks = 1000LL * n;
        return BQ_RES_FUNCWRN;
    };
    // At output level 1 the warning is reported as OK, and at level 7 as FUNCWRN; the row is
    // written either way.
    for (int level : {1, 7}) {
        SCOPED_TRACE(level);
        g_ostrm.setOutLevel(level);
        TwoParmTest test("tvkmWarn", {1}, {1}, warn);
        StreamCapture<bqCStream> csv(g_cstrm);
        EXPECT_EQ(test.run(), level == 1 ? BQ_RES_OK : BQ_RES_FUNCWRN);
        EXPECT_EQ(csv.text(), "tvkmWarn,1,1,nLps=10,1000, ,1,-\n");
    }
}

TEST_F(TestRun, DuplicateRowsGiveADataWarning)
{
    for (int level : {1, 7}) {
        SCOPED_TRACE(level);
        g_ostrm.setOutLevel(level);
        // Two equal B values make two identical rows. At level 1 the run still returns OK with no
        // message; above it the result is DATAWRN and the warning is printed.
        TwoParmTest test("tvkmDup", {1}, {5, 5});
        StreamCapture<bqOStream> out(g_ostrm);
        EXPECT_EQ(test.run(), level == 1 ? BQ_RES_OK : BQ_RES_DATAWRN);
        std::string text = out.text();
        bool shown
            = text.find("-- Warning: duplicate lines in performance table (csv-file)\n") != std::string::npos;
        EXPECT_EQ(shown, level > 1);
    }
}

TEST_F(TestRun, ExceptionEndsTheTestWithItsStepNameAndRunsTheEndSteps)
{
    TwoParmTest test("tvkmThrow", {1, 2}, {10});
    // Throws from the first initData, so exactly one combination's data is built and then
    // released.
    test.m_onInitData = [](TwoParmTest&) { throw bqException(bqString("bad data")); };
    StreamCapture<bqOStream> out(g_ostrm);
    EXPECT_EQ(test.run(), BQ_RES_EXCPTFAIL);
    EXPECT_EQ(test.m_result, BQ_RES_EXCPTFAIL);
    EXPECT_EQ(test.m_dataBuilt, 1);
    EXPECT_EQ(test.m_dataReleased, 1);  // the data release still ran
    EXPECT_EQ(test.m_flushStarts, 1);   // and so did flushStart
    EXPECT_EQ(test.m_endTests, 1);
    std::string text = out.text();
    // The message names the trace step in which the exception was thrown.
    EXPECT_NE(text.find("--TVK. Exception: bad data in initData\n"), std::string::npos);
    EXPECT_STREQ(g_trace.getCurName().c_str(), "");  // no step left open
    EXPECT_NE(text.find("| -EXCPTFAIL  tvkmThrow"), std::string::npos);
}

// Throws from the step named in m_throwIn.
class ThrowingSteps : public TwoParmTest {
public:
    // A {1,2} and B {1} give two combinations, so a throw from flushStart comes after both data
    // builds.
    explicit ThrowingSteps(std::string step) : TwoParmTest("tvkmSteps", {1, 2}, {1}), m_throwIn(step) { }
    bool canStart() override
    {
        TwoParmTest::canStart();
        maybeThrow("canStart");
        return true;
    }
    bool initData() override
    {
        TwoParmTest::initData();
        maybeThrow("initData");
        return true;
    }
    void flushData() override
    {
        TwoParmTest::flushData();
        maybeThrow("flushData");
    }
    void flushStart() override
    {
        TwoParmTest::flushStart();
        maybeThrow("flushStart");
    }
    void maybeThrow(char const* step)
    {
        if (m_throwIn == step)
            throw bqException(bqString("stop"));
    }
    std::string m_throwIn;
};

TEST_F(TestRun, EveryWayOutRunsTheEndStepsOnce)
{
    struct Case {
        char const* step;
        int dataBuilt;
    } cases[] = {{"canStart", 0}, {"initData", 1}, {"flushData", 1}, {"flushStart", 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.step);
        ThrowingSteps test(c.step);
        StreamCapture<bqOStream> out(g_ostrm);
        EXPECT_EQ(test.run(), BQ_RES_EXCPTFAIL);
        EXPECT_EQ(test.m_dataBuilt, c.dataBuilt);
        EXPECT_EQ(test.m_dataReleased, c.dataBuilt);
        EXPECT_EQ(test.m_flushStarts, 1);
        EXPECT_EQ(test.m_endTests, 1);
        EXPECT_NE(
            out.text().find(std::string("--TVK. Exception: stop in ") + c.step + "\n"), std::string::npos)
            << out.text();
        // An end step that throws leaves no trace step open for later tests.
        EXPECT_STREQ(g_trace.getCurName().c_str(), "");
        // The trace stack is empty again, whichever step threw.
        EXPECT_EQ(g_trace.count(), 0);
    }
}

// An end step or a quiet start that throws in the middle of a message of its
// own leaves neither the message level pushed nor its trace step open.
class CutShort : public TwoParmTest {
public:
    explicit CutShort(bool inStart) : TwoParmTest("tvkmCutShort", {1}, {1}), m_inStart(inStart) { }
    bool canStart() override
    {
        TwoParmTest::canStart();
        if (m_inStart)
            cut();
        return true;
    }
    void flushStart() override
    {
        TwoParmTest::flushStart();
        if (!m_inStart)
            cut();
    }
    // Opens a trace step and starts a message, then throws before closing either; the run has to
    // unwind both.
    static void cut()
    {
        g_trace.traceIn("inner");
        g_ostrm << msgPerformance << "half a line";
        throw bqException(bqString("cut"));
    }
    bool m_inStart;
};

TEST_F(TestRun, AnEndStepCutShortLeavesNoMessageLevelOrTraceStepOpen)
{
    int const depth = g_ostrm.levelDepth();
    CutShort test(false);
    StreamCapture<bqOStream> out(g_ostrm);
    EXPECT_EQ(test.run(), BQ_RES_EXCPTFAIL);
    // The message names the inner trace step, not the step that called cut.
    EXPECT_NE(out.text().find("--TVK. Exception: cut in inner\n"), std::string::npos) << out.text();
    EXPECT_EQ(g_ostrm.levelDepth(), depth);
    EXPECT_EQ(g_trace.count(), 0);
}

TEST_F(TestRun, AQuietStartCutShortLeavesNoMessageLevelOrTraceStepOpen)
{
    int const depth = g_ostrm.levelDepth();
    CutShort test(true);
    StreamCapture<bqOStream> out(g_ostrm);
    test.startAndStop();
    // startAndStop reports with its own wording, naming the test, and still calls flushStart.
    EXPECT_EQ(out.text(), "--TVK. Exception: cut in startAndStop of tvkmCutShort test\n");
    EXPECT_EQ(test.m_flushStarts, 1);
    EXPECT_EQ(g_ostrm.levelDepth(), depth);
    EXPECT_EQ(g_trace.count(), 0);
}

// ---- caught signals -------------------------------------------------------

void raiseSegv()
{
    // Maps one page with no access, so the write below raises SIGSEGV.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    *static_cast<volatile int*>(page) = 1;
}

// An x87 division by zero with the zero-divide exception unmasked.
void raiseX87DivideByZero()
{
    // Clearing bit 2 of the control word unmasks the x87 zero-divide exception.
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    unsigned short unmasked = cw & ~0x4;
    // fnclex first clears any pending exception, so only the division below faults.
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(unmasked));
    // fwait makes the pending exception surface inside this function; the two fstp pop the stack
    // back to its earlier depth.
    __asm__ volatile("fldz\n\t"
                     "fld1\n\t"
                     "fdiv %%st(1), %%st\n\t"
                     "fwait\n\t"
                     "fstp %%st(0)\n\t"
                     "fstp %%st(0)"
                     :
                     :
                     : "st", "st(1)");
}

bqResult loopX87Fault(int n, long long* clocks)
{
    // Faults before setting clocks, so the combination gets no row.
    raiseX87DivideByZero();
    *clocks = 1000LL * n;
    return BQ_RES_OK;
}

TEST_F(TestRun, SegvInsideATestEndsItAndTheNextTestRunsNormally)
{
    for (int round = 0; round < 2; ++round) {  // a second signal is caught too
        SCOPED_TRACE(round);
        TwoParmTest faulty("tvkmSegv", {1, 2}, {10});
        faulty.m_onInitData = [](TwoParmTest&) { raiseSegv(); };
        StreamCapture<bqOStream> out(g_ostrm);
        EXPECT_EQ(faulty.run(), BQ_RES_EXCPTFAIL);
        EXPECT_EQ(faulty.m_dataReleased, 1);
        EXPECT_EQ(faulty.m_flushStarts, 1);
        // The signal is reported like an exception, naming the step where it came.
        EXPECT_NE(out.text().find("--TVK. Signal: Illegal storage access. in initData\n"), std::string::npos);

        TwoParmTest next("tvkmNext", {1, 2}, {10, 20});
        EXPECT_EQ(next.run(), BQ_RES_OK);
        EXPECT_EQ(next.m_combinations, (Combos{{1, 10}, {1, 20}, {2, 10}, {2, 20}}));
    }
}

TEST_F(TestRun, X87DivideByZeroInATimedCallEndsTheTestWithAnException)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The fault comes in the first timing, after its data build, so one combination and one
        // release are recorded.
        TwoParmTest faulty("tvkmFpe", {1, 2}, {10}, loopX87Fault);
        StreamCapture<bqOStream> out(g_ostrm);
        EXPECT_EQ(faulty.run(), BQ_RES_EXCPTFAIL);
        EXPECT_EQ(faulty.m_combinations.size(), 1u);
        EXPECT_EQ(faulty.m_dataReleased, 1);
        EXPECT_EQ(faulty.m_flushStarts, 1);
        EXPECT_NE(out.text().find("--TVK. Signal: FP error, such as overflow, division by zero, "
                                  "invalid operation. in "),
            std::string::npos);

        // The next test's normal rows show that a caught x87 fault does not disturb later runs.
        TwoParmTest next("tvkmNext", {3}, {4, 5});
        StreamCapture<bqCStream> csv(g_cstrm);
        EXPECT_EQ(next.run(), BQ_RES_OK);
        EXPECT_EQ(next.m_combinations, (Combos{{3, 4}, {3, 5}}));
        EXPECT_EQ(csv.text(),
            "tvkmNext,3,4,nLps=10,1000, ,1,-\n"
            "tvkmNext,3,5,nLps=10,1000, ,1,-\n");
    }
}

// The second measurement is told to stop inside its window: by a signal
// that comes there, or by one noted before the window opened.  The entry
// point has changed the x87 rounding by then.
bool g_signalInside = true;
int g_stopCalls = 0;
bqResult loopStoppedAtTheSecondCombination(int n, long long* clocks)
{
    // Only the second call, combination {1,20}, is stopped.
    if (++g_stopCalls == 2) {
        // Raises the signal while the window is closed, so the stop is only noted and acted on
        // once the window opens.
        if (!g_signalInside)
            raise(SIGTERM);
        unsigned short cw;
        __asm__ volatile("fnstcw %0" : "=m"(cw));
        // Sets both rounding-control bits, so the check after the run can see whether the control
        // word was put back.
        cw = static_cast<unsigned short>(cw | 0xC00);
        __asm__ volatile("fldcw %0" : : "m"(cw));
        bqOpenStopWindow();
        if (g_signalInside)
            raise(SIGTERM);
        bqCloseStopWindow();
    }
    *clocks = 1000LL * n;
    return BQ_RES_OK;
}

TEST_F(TestRun, AStopInsideAMeasurementEndsTheTestWithoutItsRow)
{
    struct sigaction saved;
    // Saves the SIGTERM action so it can be restored after the cases, since the run's handlers are
    // installed below.
    sigaction(SIGTERM, nullptr, &saved);
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "signal inside the window" : "signal before the window");
        // Each case starts with no noted signal and with the run's handlers installed.
        bqSetInterruptSignal(0);
        bqInstallRunSignals();
        g_signalInside = inside;
        g_stopCalls = 0;
        // Depths before the run, compared after it.
        const int traceDepth = g_trace.count();
        const int msgDepth = g_ostrm.levelDepth();
        TwoParmTest stopped("tvkmStop", {1}, {10, 20, 30}, loopStoppedAtTheSecondCombination);
        StreamCapture<bqOStream> out(g_ostrm);
        StreamCapture<bqCStream> csv(g_cstrm);
        // A stopped test returns UNDEFINED and leaves m_result OK. It writes no row for {1,20},
        // prints no Signal message, and returns the trace and message depths to their earlier
        // values.
        EXPECT_EQ(stopped.run(), BQ_RES_UNDEFINED);
        EXPECT_EQ(stopped.m_result, BQ_RES_OK);
        EXPECT_EQ(stopped.m_combinations, (Combos{{1, 10}, {1, 20}}));
        EXPECT_EQ(stopped.m_dataReleased, 2);
        EXPECT_EQ(stopped.m_flushStarts, 1);
        EXPECT_EQ(csv.text(), "tvkmStop,1,10,nLps=10,1000, ,1,-\n");
        EXPECT_NE(out.text().find("-- tvkmStop interrupted: no result\n"), std::string::npos) << out.text();
        EXPECT_EQ(out.text().find("Signal"), std::string::npos) << out.text();
        EXPECT_EQ(g_trace.count(), traceDepth);
        EXPECT_EQ(g_ostrm.levelDepth(), msgDepth);
        // The checked bits of the x87 control word must equal this value again, so the rounding
        // change made inside the entry point did not survive the stop.
        EXPECT_EQ(bq_get_cw_fpu() & 0xF3F, 0x23Bu);
    }
    bqSetInterruptSignal(0);
    sigaction(SIGTERM, &saved, nullptr);
}

TEST_F(TestRun, OutputLevelIsPutBackAfterAnExceptionDuringTiming)
{
    g_ostrm.setOutLevel(3);
    TwoParmTest faulty("tvkmFpe", {1}, {1}, loopX87Fault);
    StreamCapture<bqOStream> out(g_ostrm);
    EXPECT_EQ(faulty.run(), BQ_RES_EXCPTFAIL);
    // The output level set before the run is restored even though timing ended by a signal.
    EXPECT_EQ(g_ostrm.getOutLevel(), 3);
}

TEST_F(TestRun, NoResultFromTimingIsAnInternalError)
{
    // Only an old-style entry point that the tool cannot see: runTiming of a
    // test without entry points returns 0.
    class Bare : public bqTest {
    public:
        // Has no entry points, so runTiming gives 0, which the run reports as FAIL with an
        // internal-problem message.
        Bare() : bqTest(static_cast<funcLoop>(nullptr), nullptr, "tvkmBare", "x.cpp", "Bare") { }
    } test;
    StreamCapture<bqOStream> out(g_ostrm);
    EXPECT_EQ(test.run(), BQ_RES_FAIL);
    EXPECT_NE(out.text().find("-- Internal test problem: runTiming() function returns undefined result\n"),
        std::string::npos);
}

TEST_F(TestRun, HotOnlyModeSkipsMeasuringOutsideTheHotList)
{
    // At level 7, each of the two combinations prints an omission line; the run then ends with a
    // data error and writes no rows.
    bqTest::m_hot = 2;
    g_ostrm.setOutLevel(7);
    TwoParmTest test("tvkmCold", {1, 2}, {1});
    StreamCapture<bqOStream> out(g_ostrm);
    StreamCapture<bqCStream> csv(g_cstrm);
    EXPECT_EQ(test.run(), BQ_RES_DATAFAIL);
    std::string text = out.text();
    // Counts occurrences, starting each search one past the previous match.
    int omitted = 0;
    for (size_t p = 0; (p = text.find("  measuring is omitted: not hot line\n", p)) != std::string::npos; ++p)
        ++omitted;
    EXPECT_EQ(omitted, 2);
    EXPECT_NE(text.find("-- Error while initialization of function data\n"), std::string::npos);
    EXPECT_EQ(csv.text(), "");
}

TEST_F(TestRun, NameOnlyModeReadsParametersWithoutMeasuring)
{
    // With the name-exit hook returning true, the run goes through the start and end steps but
    // builds no data.
    bqSessionLink::nameExit = [] { return true; };
    TwoParmTest test("tvkmNames", {1, 2}, {1});
    EXPECT_EQ(test.run(), BQ_RES_OK);
    EXPECT_TRUE(test.m_combinations.empty());
    EXPECT_EQ(test.m_flushStarts, 1);
}

TEST_F(TestRun, StartAndStopRegistersParametersQuietly)
{
    g_ostrm.setOutLevel(7);
    TwoParmTest test("tvkmQuiet", {1, 2}, {1});
    StreamCapture<bqOStream> out(g_ostrm);
    // Runs only the start and flush steps; nothing is printed and the output level stays 7.
    test.startAndStop();
    EXPECT_EQ(test.m_canStarts, 1);
    EXPECT_EQ(test.m_flushStarts, 1);
    // Both parameters were registered by the single canStart.
    EXPECT_EQ(test.m_parmList.count(), 2);
    EXPECT_EQ(g_ostrm.getOutLevel(), 7);
    EXPECT_EQ(out.text(), "");
}

TEST_F(TestRun, StartAndStopReportsAnExceptionAndFlushesStart)
{
    class Throwing : public TwoParmTest {
    public:
        Throwing() : TwoParmTest("tvkmQuietThrow", {1}, {1}) { }
        bool canStart() override
        {
            TwoParmTest::canStart();
            throw bqException(bqString("no start"));
        }
    } test;
    StreamCapture<bqOStream> out(g_ostrm);
    test.startAndStop();
    EXPECT_EQ(test.m_flushStarts, 1);
    // An exception in canStart is reported with startAndStop's wording, and flushStart still runs.
    EXPECT_EQ(out.text(), "--TVK. Exception: no start in startAndStop of tvkmQuietThrow test\n");
}

// ---- INI sections, cache mode, output level, status check -------------------

class IniFile {
public:
    // m_dir is declared before m_path, so it is constructed first and m_path can be initialized
    // from it.
    explicit IniFile(char const* text) : m_path(m_dir.file("engine_run.ini"))
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read.
        std::ofstream(m_path) << text;
    }
    // Detaches the INI file from the input stream before the members, and so the temporary
    // directory, are destroyed.
    ~IniFile() { g_istrm.deleteIniFile(); }
    TempDir m_dir;
    std::string m_path;
};

TEST_F(TestRun, PressingModeRunsOnlyTestsWithAnIniSection)
{
    IniFile ini("[tvkmHas]\nA=5\n");
    g_istrm.setIniFile(ini.m_path.c_str(), false);
    bqTest::m_pressing = true;

    TwoParmTest missing("tvkmMissing", {1}, {2});
    StreamCapture<bqOStream> out(g_ostrm);
    // With no section the test is refused before canStart: UNDEFINED is returned, m_result is OK,
    // and nothing is printed.
    EXPECT_EQ(missing.run(), BQ_RES_UNDEFINED);
    EXPECT_EQ(missing.m_result, BQ_RES_OK);  // tells the list not to count it
    EXPECT_EQ(missing.m_canStarts, 0);
    EXPECT_EQ(out.text(), "");

    // The parameters come from the test's own section.
    TwoParmTest has("tvkmHas", {1}, {2});
    EXPECT_EQ(has.run(), BQ_RES_OK);
    // A=5 from the section replaces A's own value 1.
    EXPECT_EQ(has.m_combinations, (Combos{{5, 2}}));
    bqTest::m_pressing = false;
}

TEST_F(TestRun, PressingModeWithoutIniFileRunsNormally)
{
    // With no INI file, pressing mode does not refuse the test.
    g_istrm.deleteIniFile();
    bqTest::m_pressing = true;
    TwoParmTest test("tvkmAny", {1}, {2});
    EXPECT_EQ(test.run(), BQ_RES_OK);
    bqTest::m_pressing = false;
}

TEST_F(TestRun, CacheModeWithoutCacheSupportDoesNotMeasure)
{
    bqTest::m_cache = true;
    TwoParmTest test("tvkmNoCache", {1}, {2});
    StreamCapture<bqOStream> out(g_ostrm);
    // With cache mode on and no cache support, nothing is measured: the run gives UNDEFINED and
    // builds no data, but flushStart still runs.
    EXPECT_EQ(test.run(), BQ_RES_UNDEFINED);
    EXPECT_TRUE(test.m_combinations.empty());
    EXPECT_EQ(test.m_flushStarts, 1);
    EXPECT_NE(out.text().find("-- Can't run In-Outof-Cache timing: no program support for function "
                              "tvkmNoCache\n"),
        std::string::npos);
    bqTest::m_cache = false;
}

// Written by the entry point during timing and read by the test.
int g_levelDuringTiming;

bqResult loopRecordingLevel(int n, long long* clocks)
{
    g_levelDuringTiming = g_ostrm.getOutLevel();
    *clocks = 1000LL * n;
    return BQ_RES_OK;
}

TEST_F(TestRun, OutputLevel3IsRaisedTo7WhileTiming)
{
    for (int level : {1, 3, 5}) {
        SCOPED_TRACE(level);
        g_ostrm.setOutLevel(level);
        StreamCapture<bqOStream> out(g_ostrm);
        TwoParmTest test("tvkmLevel", {1}, {1}, loopRecordingLevel);
        g_levelDuringTiming = -1;
        test.run();
        // Level 3 is raised to 7 only while timing; levels 1 and 5 are kept, and every level is
        // back afterwards.
        EXPECT_EQ(g_levelDuringTiming, level == 3 ? 7 : level);
        EXPECT_EQ(g_ostrm.getOutLevel(), level);
    }
}

bqResult loopSseDivideByZero(int n, long long* clocks)
{
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;  // masked in MXCSR: only the flag is raised
    (void)r;
    *clocks = 1000LL * n;
    return BQ_RES_OK;
}

TEST_F(TestRun, BadSseStatusGivesAStatusWarning)
{
    g_ostrm.setOutLevel(3);
    TwoParmTest test("tvkmSse", {1}, {1}, loopSseDivideByZero);
    StreamCapture<bqOStream> out(g_ostrm);
    StreamCapture<bqCStream> csv(g_cstrm);
    // The divide-by-zero flag left in MXCSR sets m_badSSX only. The run gives BADSTSWRN, prints
    // the SSX status, and keeps the row.
    EXPECT_EQ(test.run(), BQ_RES_BADSTSWRN);
    EXPECT_TRUE(test.m_badSSX);
    EXPECT_FALSE(test.m_bad87);
    std::string text = out.text();
    EXPECT_NE(text.find("-- Status    SSX: "), std::string::npos) << text;
    EXPECT_NE(text.find("-- modified control status on test parameters:\nA=1 B=1 \n"), std::string::npos);
    EXPECT_EQ(csv.text(), "tvkmSse,1,1,nLps=10,1000, ,1,-\n");  // warnings keep their row
}

TEST_F(TestRun, CleanMeasurementLeavesTheStatusFlagsAlone)
{
    TwoParmTest test("tvkmClean", {1}, {1});
    test.m_bad87 = true;
    // With the flags cleared, checkCtrlStatus finds no change and returns UNDEFINED, leaving
    // m_bad87 and m_badSSX untouched.
    bqTest::clearCtrlStatus();
    EXPECT_EQ(test.checkCtrlStatus(), BQ_RES_UNDEFINED);
    EXPECT_TRUE(test.m_bad87);
    EXPECT_FALSE(test.m_badSSX);
}

// ---- data blocks ---------------------------------------------------------

TEST_F(TestRun, DataBlockShiftWrapsBelow32K)
{
    int savedShift = bqGetVectorShift();
    struct Case {
        int shift;
        std::vector<int> expected;  // shift applied to blocks 1, 2, 3, ...
    };
    // The shift grows by the step with each block and resets to 0 once it would reach 32768. With
    // 16384 it goes 0, 16384, then 32768 becomes 0. With 12288 it goes 0, 12288, 24576, then 36864
    // becomes 0, not 4096.
    for (Case c : {Case{16384, {0, 16384, 0, 16384}}, Case{12288, {0, 12288, 24576, 0, 12288}}}) {
        SCOPED_TRACE(c.shift);
        bqSetVectorShift(c.shift);
        // Resets the static block counter and shift, so each case starts at block 1 with shift 0.
        bqTest::m_vectorNum = 0;
        bqTest::m_vectorShift = 0;
        for (int expected : c.expected) {
            EXPECT_EQ(bqTest::m_vectorShift, expected);
            void* p = bqTest::allocate(64, 0, nullptr);
            ASSERT_NE(p, nullptr);
            bqTest::deallocate(p);
            EXPECT_LT(bqTest::m_vectorShift, 32768);
        }
    }
    // Restores the session-wide shift for later tests.
    bqSetVectorShift(savedShift);
}

TEST_F(TestRun, MisalignmentAppliesToTheFirstBlockOnly)
{
    int savedAlign = bqGetVectorAlign();
    bool savedSrc = bqGetAlignSrc();
    bqSetVectorAlign(8);
    bqSetAlignSrc(true);
    bqTest::m_vectorNum = 0;
    bqTest::m_vectorShift = 0;
    // With alignment 8 and source alignment on, the first block sits 8 bytes past a 64-byte
    // boundary and the second is aligned; m_vectorNum counts both.
    void* first = bqTest::allocate(64, -1, nullptr);
    void* second = bqTest::allocate(64, -1, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 8u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 64, 0u);
    EXPECT_EQ(bqTest::m_vectorNum, 2);
    bqTest::deallocate(first);
    bqTest::deallocate(second);
    // Restores both session-wide settings for later tests.
    bqSetVectorAlign(savedAlign);
    bqSetAlignSrc(savedSrc);
}

}  // namespace
