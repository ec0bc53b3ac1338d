// Report boxes, test title and result records.
#include "bqRunTestSupport.h"
#include "engine/bqReportFormat.h"
#include "engine/bqTestTitle.h"

namespace {

std::string str(bqString const& s)
{
    return s.c_str();
}

// The rule is 80 characters in all: "+", 77 dashes, "+" and a newline. An empty line is bordered
// or a single blank, depending on the flag given.
TEST(ReportFormat, RuleAndEmptyLine)
{
    std::string rule = str(bqReportFormat::sepLine());
    ASSERT_EQ(rule.size(), 80u);
    EXPECT_EQ(rule, "+" + std::string(77, '-') + "+\n");
    bqReportFormat boxed(true);
    EXPECT_EQ(str(boxed.getLine()), "|" + std::string(77, ' ') + "|\n");
    bqReportFormat open(false);
    EXPECT_EQ(str(open.getLine()), " \n");
}

TEST(ReportFormat, ItemPlacement)
{
    // Items are placed at columns 1 and 12, and the negative third position right-aligns its text
    // so that it ends at column 77, just before the border.
    bqReportFormat f(true, 1, 12, -79);
    struct Case {
        char const* i1;
        char const* i2;
        std::string i3;
        std::string expected;
    } cases[] = {
        // Column 1 lands at column 2, one blank after the border.
        {"a", "", "", "| a" + std::string(75, ' ') + "|\n"},
        // Column 12 already reached by the text before: one blank, at 14.
        {"abcdefghijk", "X", "", "| abcdefghijk X" + std::string(63, ' ') + "|\n"},
        // Right-aligned, 24 characters: columns 54 to 77.
        {"", "", std::string(24, 'r'), "|" + std::string(53, ' ') + std::string(24, 'r') + "|\n"},
        // 78 characters follow one blank after the border; no room for it.
        {"", "", std::string(78, 'r'), "| " + std::string(78, 'r') + "\n"},
        // 79 characters are left out.
        {"", "", std::string(79, 'r'), "|" + std::string(77, ' ') + "|\n"},
    };
    // All cases share one format object, so each line depends only on its own items.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(str(f.getLine(c.i1, c.i2, c.i3.c_str())), c.expected);
    }
}

// The right border is kept only when the content ends by column 77: 76 characters after "| " end
// there, while 77 would reach the border's column and drop it.
TEST(ReportFormat, BorderOnlyWhenTheContentEndsByColumn77)
{
    bqReportFormat f(true, 1);
    EXPECT_EQ(str(f.getLine(std::string(76, 'x').c_str())), "| " + std::string(76, 'x') + "|\n");
    EXPECT_EQ(str(f.getLine(std::string(77, 'x').c_str())), "| " + std::string(77, 'x') + "\n");
}

// firstLine turns the borders on for an open format, and lastLine turns them off again.
TEST(ReportFormat, FirstAndLastLineSwitchTheBorders)
{
    bqReportFormat f(false, 1);
    EXPECT_EQ(str(f.getLine("a")), "  a\n");
    f.firstLine();
    EXPECT_EQ(str(f.getLine("a")), "| a" + std::string(75, ' ') + "|\n");
    f.lastLine();
    EXPECT_EQ(str(f.getLine("a")), "  a\n");
}

// Hours are not capped at two digits (360000 s gives 100 hours), and cutoffNL keeps the text
// before the first newline.
TEST(ReportFormat, DurationsAndCtimeTexts)
{
    EXPECT_STREQ(bqReportFormat::getTimeStr(0).c_str(), "00:00:00");
    EXPECT_STREQ(bqReportFormat::getTimeStr(59).c_str(), "00:00:59");
    EXPECT_STREQ(bqReportFormat::getTimeStr(3600).c_str(), "01:00:00");
    EXPECT_STREQ(bqReportFormat::getTimeStr(3661).c_str(), "01:01:01");
    EXPECT_STREQ(bqReportFormat::getTimeStr(360000).c_str(), "100:00:00");
    EXPECT_STREQ(cutoffNL("no newline").c_str(), "no newline");
    EXPECT_STREQ(cutoffNL("\nrest").c_str(), "");
    EXPECT_STREQ(cutoffNL("Tue Nov 14 22:13:20 2023\n").c_str(), "Tue Nov 14 22:13:20 2023");
}

// The text is split at the last blank that fits the width: width 11 gives "alpha beta", and the
// blank is dropped from the rest.
TEST(ReportFormat, WordWrapping)
{
    bqReportFormat f;
    bqString text("alpha beta gamma");
    bqString piece;
    EXPECT_TRUE(f.getPieceItem(text, piece, 11));
    EXPECT_STREQ(piece.c_str(), "alpha beta");
    EXPECT_STREQ(text.c_str(), "gamma");
    // A text already within the width is not split, and the call returns false.
    EXPECT_FALSE(f.getPieceItem(text, piece, 10));  // fits already

    bqString one("unbreakable");
    // With no blank to break at, the call returns false and the text is left whole.
    EXPECT_FALSE(f.getPieceItem(one, piece, 4));
    EXPECT_STREQ(one.c_str(), "unbreakable");
}

// ---------------------------------------------------------------------------

class TestRecords : public EngineRunFixture {
protected:
    // The info text supplies the test name, description and macro shown in the title box. Start
    // and end are equal, so the elapsed time is 0.
    TestRecords()
            : m_test(call0, nullptr, loop1000, stat1000, "tvkmAdd_mm_32f", "suites/p_madd_qx.cpp",
                "TimmAdd/Add matrices/ZQ_REG")
    {
        m_test.m_startTime = kStart;
        m_test.m_endTime = kStart;
        m_test.m_result = BQ_RES_OK;
    }

    // Written between msgError and msgEnd, so the title shows even at errors-only output.
    std::string title()
    {
        StreamCapture<bqOStream> out(g_ostrm);
        bqReportTestTitle record(&m_test);
        g_ostrm << msgError << record << msgEnd;
        return out.text();
    }
    // Written without a message level.
    std::string result()
    {
        StreamCapture<bqOStream> out(g_ostrm);
        bqReportTestResult record(&m_test);
        g_ostrm << record;
        return out.text();
    }

    bqTest m_test;
};

// At the default level each record is one bordered line, with no rules around it.
TEST_F(TestRecords, ErrorsOnlyOutputShowsOneBorderedLineEach)
{
    EXPECT_EQ(title(), "| Function  : tvkmAdd_mm_32f                          Tue Nov 14 22:13:20 2023|\n");
    EXPECT_EQ(result(), "| -OK         tvkmAdd_mm_32f                          Tue Nov 14 22:13:20 2023|\n");
}

// At level 7 rules enclose each record, and the title adds Test, the source file name without its
// directory, and Description lines.
TEST_F(TestRecords, FullOutputShowsTheBoxes)
{
    g_ostrm.setOutLevel(7);
    EXPECT_EQ(title(),
        std::string(kRule)
            + "| Function  : tvkmAdd_mm_32f                          Tue Nov 14 22:13:20 2023|\n"
              "| Test      : TimmAdd                                                         |\n"
              "| Source    : p_madd_qx.cpp                                                   |\n"
              "| Description : Add matrices                                                  |\n"
            + kRule);
    EXPECT_EQ(result(),
        std::string(kRule)
            + "| -OK         tvkmAdd_mm_32f                          Tue Nov 14 22:13:20 2023|\n" + kRule);
}

// An empty middle part of the info text gives no description, so its line is left out.
TEST_F(TestRecords, NoDescriptionLineWhenItIsEmpty)
{
    g_ostrm.setOutLevel(7);
    m_test.m_testInfo = bqTestInfo("TimmAdd//ZQ_REG");
    EXPECT_EQ(title().find("Description"), std::string::npos);
}

// 39 characters keep the time inside the border; 40 push the time to end at column 78, so the
// border is dropped, as in the ReportFormat rule.
TEST_F(TestRecords, LongFunctionNamePushesTheTimeOut)
{
    m_test.m_result = BQ_RES_EXCPTFAIL;
    m_test.m_funcName = std::string(39, 'f').c_str();
    EXPECT_EQ(result(), "| -EXCPTFAIL  fffffffffffffffffffffffffffffffffffffff Tue Nov 14 22:13:20 2023|\n");
    m_test.m_funcName = std::string(40, 'f').c_str();
    EXPECT_EQ(result(), "| -EXCPTFAIL  ffffffffffffffffffffffffffffffffffffffff Tue Nov 14 22:13:20 2023\n");
}

// Codes 0 to 11 have words of their own, and 12 falls back to UNKNOWN.
TEST_F(TestRecords, ResultWords)
{
    struct Case {
        int r;
        char const* word;
    } cases[] = {{0, "UNDEFINED"}, {1, "OK"}, {3, "BADSTSWRN"}, {8, "DATAFAIL"}, {10, "EXCPTFAIL"},
        {11, "FAIL"}, {12, "UNKNOWN"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.r);
        m_test.m_result = static_cast<bqResult>(c.r);
        bqReportTestResult record(&m_test);
        EXPECT_STREQ(record.m_resultWord.c_str(), c.word);
    }
}

// A row gives the function, the class, four columns for control and status flags, the test, the
// elapsed seconds, the source file, the result and the executable name. Only names that begin with
// "__bq" are of class Information. bad87 marks the Status87 column with "?", and badSSX the
// StatusSSX column.
TEST_F(TestRecords, SummaryTableRow)
{
    // A fixed path, so the ExeName column is the bare "lumetra".
    bqSessionLink::exePath = [] { return bqString("/opt/bin/lumetra"); };
    struct Case {
        char const* name;
        bool bad87, badSSX;
        time_t seconds;
        std::string row;
    } cases[] = {
        {"tvkmAdd_mm_32f", false, false, 0,
            "tvkmAdd_mm_32f,Timing,-,-,-,-,TimmAdd,0,p_madd_qx.cpp,OK,lumetra\n"},
        {"tvkmAdd_mm_32f", true, false, 75,
            "tvkmAdd_mm_32f,Timing,-,?,-,-,TimmAdd,75,p_madd_qx.cpp,OK,lumetra\n"},
        {"tvkmAdd_mm_32f", false, true, 1,
            "tvkmAdd_mm_32f,Timing,-,-,-,?,TimmAdd,1,p_madd_qx.cpp,OK,lumetra\n"},
        {"__bqKelvoCpu", false, false, 0,
            "__bqKelvoCpu,Information,-,-,-,-,TimmAdd,0,p_madd_qx.cpp,OK,lumetra\n"},
        {"x__bq", false, false, 0, "x__bq,Timing,-,-,-,-,TimmAdd,0,p_madd_qx.cpp,OK,lumetra\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.row);
        m_test.m_funcName = c.name;
        m_test.m_bad87 = c.bad87;
        m_test.m_badSSX = c.badSSX;
        m_test.m_endTime = kStart + c.seconds;
        StreamCapture<bqUStream> table(g_ustrm);
        bqReportTestTitle title(&m_test);
        bqReportTestResult result(&m_test);
        g_ustrm << title;
        g_ustrm << result;
        EXPECT_EQ(table.text(), c.row);
    }
}

// A null test gives the header record of the table, with an empty result word.
TEST_F(TestRecords, HeaderRecordOfTheSummaryTable)
{
    bqReportTestResult header(nullptr);
    EXPECT_STREQ(header.m_resultWord.c_str(), "");
    StreamCapture<bqUStream> table(g_ustrm);
    g_ustrm << header;
    EXPECT_EQ(table.text(),
        "Function,Class,Control87,Status87,ControlSSX,StatusSSX,Test,Time (sec.),"
        "SrcName,Result,ExeName\n");
}

TEST_F(TestRecords, ARunWritesBothRecordsToConsoleAndSummary)
{
    TwoParmTest test("tvkmRun", {1}, {2});
    StreamCapture<bqOStream> out(g_ostrm);
    StreamCapture<bqUStream> table(g_ustrm);
    EXPECT_EQ(test.run(), BQ_RES_OK);
    std::string text = out.text();
    // Errors-only output: the bordered "Function" line and the result line.
    ASSERT_EQ(text.size(), 160u) << text;
    EXPECT_EQ(text.substr(0, 23), "| Function  : tvkmRun  ");
    EXPECT_EQ(text.substr(80, 23), "| -OK         tvkmRun  ");
    EXPECT_EQ(text[78], '|');
    EXPECT_EQ(text[158], '|');
    EXPECT_EQ(table.text().substr(0, 31), "tvkmRun,Timing,-,-,-,-,TimmTwo,");
}

}  // namespace
