// The run summary: counts by result, the summary box and the whole summary
// table file in its order.
#include "bqRunTestSupport.h"
#include "engine/bqReportHeader.h"
#include "engine/bqSummary.h"
#include "engine/bqTestTitle.h"

namespace {

// Treats the summary as alternating label and value strings and returns the values only; isValue
// starts false, so the first element is skipped as a label. For L1,V1,L2,V2 it yields V1,V2.
std::vector<std::string> values(bqReportEnd const& summary)
{
    std::vector<std::string> v;
    bool isValue = false;
    for (bqString const& s : summary) {
        if (isValue)
            v.push_back(s.c_str());
        isValue = !isValue;
    }
    return v;
}

// Replaces the session's executable-path hook with a fixed path; the expected rows show only its
// last component, "lumetra", in the ExeName column.
bqString exeInBench()
{
    return "/opt/bench/lumetra";
}

class Summary : public EngineRunFixture {
protected:
    void SetUp() override
    {
        EngineRunFixture::SetUp();
        m_list.m_startTime = kStart;
        // A span of 3725 seconds is 1 hour, 2 minutes and 5 seconds, which the summaries print as
        // 01:02:05.
        m_list.m_endTime = kStart + 3725;
    }
    bqTestList m_list;
};

TEST_F(Summary, CountsFollowTheHierarchyOfLabels)
{
    // Successes 1; warnings 3 and 5; errors 8 and 10; undefined 11, 6, 0.
    for (bqResult r : {BQ_RES_OK, BQ_RES_OK, BQ_RES_BADSTSWRN, BQ_RES_FUNCWRN, BQ_RES_DATAFAIL,
             BQ_RES_EXCPTFAIL, BQ_RES_FAIL, BQ_RES_WARNING, BQ_RES_UNDEFINED})
        m_list.plus(r);
    bqReportEnd summary(m_list);
    // Values in order: tests, successes, failures, fails, -FAIL, -EXCPTFAIL, warnings, -WARNING,
    // -BADSTSWRN, undefined, time. Failures 4 is fails 2 (DATAFAIL, EXCPTFAIL) plus warnings 2
    // (BADSTSWRN, FUNCWRN). The -FAIL row holds DATAFAIL and -WARNING holds FUNCWRN, while the
    // codes FAIL and WARNING themselves go to undefined with UNDEFINED.
    std::vector<std::string> const expected = {"9", "2", "4", "2", "1", "1", "2", "1", "1", "3", "01:02:05"};
    EXPECT_EQ(values(summary), expected);

    StreamCapture<bqOStream> out(g_ostrm);
    int const depth = g_ostrm.levelDepth();
    g_ostrm << summary;
    // Printing the box must leave the output-level stack as deep as before, so no pushed level is
    // left behind.
    EXPECT_EQ(g_ostrm.levelDepth(), depth);
    EXPECT_EQ(out.text(),
        std::string(kRule)
            + "| BQ Summary                                                                  |\n"
              "| .Number of tests : 9                                                        |\n"
              "| .Successes       : 2                                                        |\n"
              "| .Failures        : 4                                                        |\n"
              "| ...Fails         : 2                                                        |\n"
              "| .....-FAIL       : 1                                                        |\n"
              "| .....-EXCPTFAIL  : 1                                                        |\n"
              "| ...Warnings      : 2                                                        |\n"
              "| .....-WARNING    : 1                                                        |\n"
              "| .....-BADSTSWRN  : 1                                                        |\n"
              "| ...Undefined     : 3                                                        |\n"
              "| .Total time      : 01:02:05                                                 |\n"
            + kRule);
}

TEST_F(Summary, SingleResultsLandInTheirOwnCounts)
{
    struct Case {
        bqResult r;
        std::vector<std::string> expected;
    } const cases[] = {
        {BQ_RES_EXCPTFAIL, {"1", "0", "1", "1", "0", "1", "0", "0", "0", "0"}},
        {BQ_RES_BADSTSWRN, {"1", "0", "1", "0", "0", "0", "1", "0", "1", "0"}},
        {BQ_RES_FAIL, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "1"}},
        {BQ_RES_WARNING, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "1"}},
        {BQ_RES_OK, {"1", "1", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    // Each case builds a fresh list, so one case's counts cannot leak into the next.
    for (Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.r));
        bqTestList list;
        list.m_startTime = list.m_endTime = kStart;
        list.plus(c.r);
        bqReportEnd summary(list);
        std::vector<std::string> v = values(summary);
        // Ten counts plus the time; a start equal to the end gives a zero span, 00:00:00.
        ASSERT_EQ(v.size(), 11u);
        EXPECT_EQ(v.back(), "00:00:00");
        v.pop_back();
        EXPECT_EQ(v, c.expected);
    }
}

TEST_F(Summary, SummaryTableFileInItsOrder)
{
    // Makes the ExeName column predictable for the expected text.
    bqSessionLink::exePath = exeInBench;
    // Built without entry points; the expected rows show this test's Class as Information and
    // add's as Timing. Its time is 0 because start equals end.
    bqTest info(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr), "__bqKelvoCpu",
        "session/bqSession.cpp", "__bqKelvoCpuTest/Kelvo CPU information");
    bqTest add(call0, nullptr, loop1000, stat1000, "tvkmAdd_mm_32f", "suites/p_madd_qx.cpp",
        "TimmAdd/Add matrices/ZQ_REG");
    info.m_startTime = info.m_endTime = kStart;
    info.m_result = BQ_RES_OK;
    add.m_startTime = kStart + 1;
    add.m_endTime = kStart + 4;
    add.m_result = BQ_RES_DATAFAIL;
    // Only the SSX status flag is set, so the row shows "?" under StatusSSX and "-" in the other
    // three control and status columns.
    add.m_badSSX = true;
    m_list.plus(info.m_result);
    m_list.plus(add.m_result);

    StreamCapture<bqUStream> sum(g_ustrm);
    bqReportTitle title(m_list);
    // Removes the pairs the title starts with, so only the fixed pairs below are written and the
    // expected text does not depend on the machine.
    title.clear();
    title.addPair("CPU", "Kelvo Test, 2.4 GHz, ");
    title.addPair("OS", "Linux (6.1.0, x86_64)");
    title.addPair("Computer", "bench-host");
    title.addPair("Library", "tvkm, 1.0.0, Jan 1 2026");
    title.addPair("Start", "Tue Nov 14 22:13:20 2023");
    g_ustrm << title;
    // A null test writes the column header row instead of a result row.
    bqReportTestResult columns(nullptr);
    g_ustrm << columns;
    for (bqTest* t : {&info, &add}) {
        bqReportTestTitle testTitle(t);
        g_ustrm << testTitle;
        bqReportTestResult result(t);
        g_ustrm << result;
    }
    // The total time still comes from the list's span set in SetUp, 3725 seconds, not from the two
    // tests' own times.
    bqReportEnd summary(m_list);
    g_ustrm << summary;

    // The DATAFAIL test's time is end minus start, 3. The summary block follows END_DATA, with
    // labels padded to one width and a comma before each value.
    EXPECT_EQ(sum.text(),
        "CPU,Kelvo Test, 2.4 GHz, \n"
        "OS,Linux (6.1.0, x86_64)\n"
        "Computer,bench-host\n"
        "Library,tvkm, 1.0.0, Jan 1 2026\n"
        "Start,Tue Nov 14 22:13:20 2023\n"
        "Function,Class,Control87,Status87,ControlSSX,StatusSSX,Test,Time (sec.),SrcName,Result,ExeName\n"
        "__bqKelvoCpu,Information,-,-,-,-,__bqKelvoCpuTest,0,bqSession.cpp,OK,lumetra\n"
        "tvkmAdd_mm_32f,Timing,-,-,-,?,TimmAdd,3,p_madd_qx.cpp,DATAFAIL,lumetra\n"
        "END_DATA\n"
        ".Number of tests,2\n"
        ".Successes      ,1\n"
        ".Failures       ,1\n"
        "...Fails        ,1\n"
        ".....-FAIL      ,1\n"
        ".....-EXCPTFAIL ,0\n"
        "...Warnings     ,0\n"
        ".....-WARNING   ,0\n"
        ".....-BADSTSWRN ,0\n"
        "...Undefined    ,0\n"
        ".Total time     ,01:02:05\n");
}

TEST_F(Summary, TableStreamFormHasTheSameRows)
{
    m_list.plus(BQ_RES_OK);
    bqReportEnd summary(m_list);
    StreamCapture<bqCStream> csv(g_cstrm);
    g_cstrm << summary;
    std::string const text = csv.text();
    // The table stream also starts the summary with END_DATA; only the beginning and the time row
    // are checked.
    EXPECT_EQ(text.substr(0, 31), "END_DATA\n.Number of tests,1\n.Su");
    EXPECT_NE(text.find("\n.Total time     ,01:02:05\n"), std::string::npos);
}

}  // namespace
