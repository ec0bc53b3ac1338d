// Console result lines, performance-table rows, the parameter-name row and
// the registration text.
#include "bqRunTestSupport.h"
#include "engine/bqResultLine.h"

namespace {

// Values below 0.0001 or above 10000000 use exponent form; in between, the decimals are chosen to
// give three significant digits, with at least three shown; zero and negative values give empty
// text.
TEST(ResultLineFormat, ClockFigures)
{
    struct Case {
        double x;
        char const* text;
    } cases[] = {
        {0.00005, "5.000e-05"},
        {0.0005, "0.000500"},
        {0.005, "0.00500"},
        {0.05, "0.0500"},
        {0.5, "0.500"},
        {5.0, "5.00"},
        {12.34, "12.3"},
        {100, "100"},
        {10000000, "10000000"},
        {20000000, "2.000e+07"},
        {0, ""},
        {-1, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_STREQ(bqFormatClocks(c.x).c_str(), c.text);
    }
}

// A negative width pads on the right and a positive one on the left; text longer than the width is
// never cut.
TEST(ResultLineFormat, PaddingKeepsLongTexts)
{
    EXPECT_STREQ(sFormat(bqString("123456789"), -10).c_str(), "123456789 ");
    EXPECT_STREQ(sFormat(bqString("abc"), 5).c_str(), "  abc");
    EXPECT_STREQ(sFormat(bqString("123456789012"), 5).c_str(), "123456789012");
    EXPECT_STREQ(sFormat(1234.5, 9).c_str(), " 1.23e+03");
}

class ResultLine : public EngineRunFixture {
protected:
    // A test standing on its first combination after a measurement of
    // clocks per call.
    void measured(TwoParmTest& test, double clocks, bqTimingMethod method, char const* methodText)
    {
        // These calls leave the test on its first combination; the tool's fields are then set
        // directly, so output uses the given figures without any timing.
        test.beginTest();
        test.canStart();
        ASSERT_TRUE(test.canContinue());
        test.m_firstIteration = false;
        test.m_tool.m_method = method;
        test.m_tool.m_funcClocks = clocks;
        test.m_tool.m_methodText = methodText;
    }
};

class DividedTest : public TwoParmTest {
public:
    DividedTest() : TwoParmTest("tvkmDiv", {1}, {10}) { }
    // A divisor of 16, so the reported clocks per call are divided by it.
    double getDivisor() override { return 16; }
};

TEST_F(ResultLine, ResultStringOfTheAutoMethod)
{
    DividedTest test;
    measured(test, 1234.5, BQ_TIMING_AUTO, "nLps=512");
    test.m_tool.m_accuracy = 0.006;
    // 1234.5 / 16 = 77.156, shown as 77.2; an accuracy of 0.006 is shown as 0.6%.
    EXPECT_STREQ(test.testResultString().c_str(),
        "  acc=0.6%   nLps=512    perf= 1.23e+03/       16=     77.2 clocks");
}

// At errors-only output a success writes nothing to the console, only the CSV row: name, A, B,
// method text, clocks, a blank unit, 1 usec at the fixture's 1000 MHz, and "-" for the missing
// flops.
TEST_F(ResultLine, SuccessWritesOnlyTheRowAtErrorsOnlyOutput)
{
    TwoParmTest test("tvkmOk", {1}, {10});
    measured(test, 1000, BQ_TIMING_MANUAL, "nLps=10");
    StreamCapture<bqOStream> out(g_ostrm);
    StreamCapture<bqCStream> csv(g_cstrm);
    test.outputResult(BQ_RES_OK);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(csv.text(), "tvkmOk,1,10,nLps=10,1000, ,1,-\n");
}

// At level 7, OK prints the performance line. A warning adds the parameter and performance
// headers, and both still write the row. A failure prints only the error and parameters, with no
// row, and an undefined result prints nothing.
TEST_F(ResultLine, ConsoleLinesOfSuccessWarningAndError)
{
    g_ostrm.setOutLevel(7);
    struct Case {
        bqResult r;
        char const* console;
        char const* row;
    } cases[] = {
        {BQ_RES_OK, "  nLps=10     perf=    1e+03/        1=     1000 clocks\n",
            "tvkmLines,1,10,nLps=10,1000, ,1,-\n"},
        {BQ_RES_FUNCWRN,
            "-- lib function warning on test parameters:\n"
            "A=1 B=10 \n"
            "-- performance:\n"
            "  nLps=10     perf=    1e+03/        1=     1000 clocks\n",
            "tvkmLines,1,10,nLps=10,1000, ,1,-\n"},
        {BQ_RES_FUNCFAIL,
            "-- lib function error on test parameters:\n"
            "A=1 B=10 \n",
            ""},
        {BQ_RES_UNDEFINED, "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.r);
        TwoParmTest test("tvkmLines", {1}, {10});
        measured(test, 1000, BQ_TIMING_MANUAL, "nLps=10");
        StreamCapture<bqOStream> out(g_ostrm);
        StreamCapture<bqCStream> csv(g_cstrm);
        test.outputResult(c.r);
        EXPECT_EQ(out.text(), c.console);
        EXPECT_EQ(csv.text(), c.row);
    }
}

TEST_F(ResultLine, ParameterLineAtItsLevel)
{
    TwoParmTest test("tvkmParms", {3}, {7});
    measured(test, 1000, BQ_TIMING_MANUAL, "nLps=10");
    StreamCapture<bqOStream> out(g_ostrm);
    // msgPerformance is below the default level, so only the msgError call is seen.
    test.putTextParms(msgPerformance);  // not shown at errors-only output
    test.putTextParms(msgError);
    EXPECT_EQ(out.text(), "A=3 B=7 \n");
}

class FlopTest : public TwoParmTest {
public:
    FlopTest() : TwoParmTest("tvkmFlop", {1}, {2}) { }
    double getFlops() override { return 2000; }
    bqString getUnit() override { return "e"; }
};

TEST_F(ResultLine, RowWithFlopsAndTheHotColumn)
{
    // With the hot column on and six result columns, a function found in the hot list gets "Hot"
    // at the end of its row.
    bqTest::m_hot = 1;
    bqTest::m_numResultColm = 6;
    // Static, so the capture-free lambda can return its address after this case's locals go away.
    static bqStringList hot;
    hot.clear();
    hot.append("tvkmFlop");
    bqSessionLink::hotList = [] { return static_cast<bqStringList const*>(&hot); };
    FlopTest test;
    measured(test, 500, BQ_TIMING_MANUAL, "nLps=10");
    StreamCapture<bqCStream> csv(g_cstrm);
    test.outputResult(BQ_RES_OK);
    // 1000 MHz x 2000 flops / 500 clocks = 4000 MFlops; 500 clocks = 0.5 usec.
    EXPECT_EQ(csv.text(), "tvkmFlop,1,2,nLps=10,500,e,0.5,4000,Hot\n");
}

TEST_F(ResultLine, ParameterNameRow)
{
    TwoParmTest test("tvkmNames", {1}, {2});
    test.beginTest();
    test.canStart();
    StreamCapture<bqCStream> csv(g_cstrm);
    StreamCapture<bqCStream> names(g_qstrm);

    // Mode 1 writes the row to the CSV stream, mode 2 only to g_qstrm, and mode 3 writes nothing
    // for a "__bq" information test.
    test.putTableName();  // name mode 0: nothing
    bqSessionLink::nameMode = [] { return 1; };
    test.putTableName();
    EXPECT_EQ(csv.text(), "tvkmNames,A,B,parmNames,-,-,-,-\n");

    bqSessionLink::nameMode = [] { return 2; };
    test.putTableName();
    EXPECT_EQ(csv.text(), "tvkmNames,A,B,parmNames,-,-,-,-\n");
    EXPECT_EQ(names.text(), "tvkmNames,A,B,parmNames,-,-,-,-\n");

    TwoParmTest info("__bqKelvoCpu", {1}, {2});
    info.beginTest();
    info.canStart();
    bqSessionLink::nameMode = [] { return 3; };
    info.putTableName();
    EXPECT_EQ(csv.text(), "tvkmNames,A,B,parmNames,-,-,-,-\n");
    EXPECT_EQ(names.text(), "tvkmNames,A,B,parmNames,-,-,-,-\n");
}

// The text lists the registered functions in the order loopMethod, statMethod, funcCall, funcInit,
// and names ZQ_REG when the info text carries it. The one called for measuring follows the timing
// method, with Set&Use shown when requested. With no call, loop or stat function, funcInit alone
// counts for nothing, and no standard method is reported.
TEST_F(ResultLine, RegistrationText)
{
    struct Case {
        funcCall call;
        funcInit init;
        funcLoop loop;
        funcStat stat;
        char const* info;
        bqTimingMethod method;
        bool setAndUse;
        char const* text;
    } cases[] = {
        {call0, nullptr, loop1000, stat1000, "T//ZQ_REG", BQ_TIMING_STATISTIC, false,
            "   Test has been registered by ZQ_REG macro with loopMethod, statMethod, funcCall.\n"
            "   statMethod is called for measuring."},
        {call0, nullptr, loop1000, stat1000, "T//ZQ_REG", BQ_TIMING_MANUAL, false,
            "   Test has been registered by ZQ_REG macro with loopMethod, statMethod, funcCall.\n"
            "   loopMethod is called for measuring."},
        {call0, call0, loop1000, nullptr, "T", BQ_TIMING_AUTO, true,
            "   Test has been registered with loopMethod, funcCall, funcInit.\n"
            "   funcCall with Set&Use is called for measuring."},
        {call0, nullptr, nullptr, nullptr, "T", BQ_TIMING_AUTO, false,
            "   Test has been registered with funcCall.\n"
            "   funcCall is called for measuring."},
        {nullptr, nullptr, loop1000, nullptr, "T", BQ_TIMING_STATISTIC, false,
            "   Test has been registered with loopMethod.\n"
            "   loopMethod is called for measuring."},
        {nullptr, call0, nullptr, nullptr, "T", BQ_TIMING_AUTO, false,
            "   Test has been registered without any function to call.\n"
            " No standard timing method is available"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        bqTest test(c.call, c.init, c.loop, c.stat, "f", "f.cpp", c.info);
        test.m_tool.m_method = c.method;
        test.m_tool.m_setAndUse = c.setAndUse;
        EXPECT_STREQ(test.regInfo().c_str(), c.text);
    }
}

}  // namespace
