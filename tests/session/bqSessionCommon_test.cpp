// The common settings read without the console: from "-d" items, the
// common INI section and the defaults, into the timing tool and the
// allocator.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "session/bqSession.h"
#include "session/bqDefaultAlign.h"
#include "session/bqReg.h"
#include "support/bqIStream.h"
#include "support/bqMalloc.h"
#include "engine/bqDefault.h"
#include "engine/bqTool.h"
#include "sessionTestSupport.h"
#include "tests/common/runText.h"

namespace {

// Keeps every piece of global state the readers change and puts it back.
class CommonSettings : public ::testing::Test {
protected:
    // Copies the tool, the four allocator settings, the timing initialiser and the parameter list.
    // With no initialiser and no parameter list, the defaults come from the readers' own table and
    // no registered parameters are echoed.
    void SetUp() override
    {
        m_tool = g_tool;
        m_byByte = bqGetAlignByByte();
        m_align = bqGetVectorAlign();
        m_src = bqGetAlignSrc();
        m_shift = bqGetVectorShift();
        m_init = initTimingMethod;
        m_parms = g_pParmList;
        initTimingMethod = nullptr;
        g_pParmList = nullptr;
        g_istrm.dataList().clear();
        g_istrm.deleteIniFile();
        // A value the accuracy reader would never store.
        g_tool.m_accuracyTarget = 0.123;
        // Each test starts from the auto method, whatever method the saved tool held.
        g_tool.setMethodAuto();
    }
    // Restores in the same set as SetUp and drops any INI file a test opened, so no state leaks
    // into other suites.
    void TearDown() override
    {
        g_tool = m_tool;
        bqSetAlignByByte(m_byByte);
        bqSetVectorAlign(m_align);
        bqSetAlignSrc(m_src);
        bqSetVectorShift(m_shift);
        initTimingMethod = m_init;
        g_pParmList = m_parms;
        g_istrm.dataList().clear();
        g_istrm.deleteIniFile();
    }

    // Reads the settings in batch mode with these "-d" items; the echo is
    // returned.
    std::string read(const std::vector<const char*>& items)
    {
        // Clears items left by an earlier call in the same test, so each read sees only its own
        // list.
        g_istrm.dataList().clear();
        for (const char* item : items)
            g_istrm.dataList().set(bqString(item));
        // A fresh session has no ask mode, so nothing is asked at the console and the whole echo
        // goes through g_ostrm into the capture.
        bqSession session;
        OstrmCapture capture(7);
        // The echo is written between these two markers at output level 7, which is what the
        // capture records.
        g_ostrm << msgPerformance;
        session.readCommonData();
        g_ostrm << msgEnd;
        return capture.text();
    }

    // Values saved by SetUp and put back by TearDown.
    bqTool m_tool;
    bool m_byByte, m_src;
    int m_align, m_shift;
    bqTimingMethodFunc m_init;
    bqList<bqParameter*>* m_parms;
};

}  // namespace

TEST_F(CommonSettings, TimingMethodAndItsNumbers)
{
    struct Case {
        std::vector<const char*> items;
        int method;
        double accuracy;  // 0.123: not read
        std::vector<const char*> echoed;
        std::vector<const char*> absent;
    };
    // Accuracy is given in percent: 5 is echoed for the tool's 0.05, 50 becomes 0.5 and 1 becomes
    // 0.01. For 51, 0 and -5 the tool ends up holding 500.0, with no error line expected. An
    // invalid Method or Accuracy prints an error line and then the default.
    const Case cases[] = {
        {{}, BQ_TIMING_AUTO, 0.05, {" Method = Auto\n Accuracy = 5\n"},
            {"NumLoops", "NumCalls", "StartNumLoops"}},
        {{"Method=s"}, BQ_TIMING_STATISTIC, 0.123,
            {" Method = Statistic\n NumCalls = 3\n TotalCpuClocks = 10000\n"}, {"Accuracy", "NumLoops"}},
        {{"Method=Manual", "NumLoops=25"}, BQ_TIMING_MANUAL, 0.123, {" Method = Manual\n NumLoops = 25\n"},
            {"Accuracy"}},
        {{"Method=iter", "StartNumLoops=4", "StopNumLoops=8", "MinCpuClocks=777", "Accuracy=1"},
            BQ_TIMING_ITERATIVE, 0.01,
            {" StartNumLoops = 4\n StopNumLoops = 8\n MinCpuClocks = 777\n Accuracy = 1\n"}, {"NumCalls"}},
        {{"Accuracy=50"}, BQ_TIMING_AUTO, 0.5, {}, {}},
        {{"Accuracy=51"}, BQ_TIMING_AUTO, 500.0, {}, {}},
        {{"Accuracy=0"}, BQ_TIMING_AUTO, 500.0, {}, {}},
        {{"Accuracy=-5"}, BQ_TIMING_AUTO, 500.0, {}, {}},
        {{"Method=bogus", "Accuracy=ten"}, BQ_TIMING_AUTO, 0.05,
            {"-Invalid value of Method = bogus\n Method = Auto\n",
                "-Invalid value of Accuracy = ten\n Accuracy = 5\n"},
            {}},
    };
    for (const Case& c : cases) {
        // Reset before every case, so an expected 0.123 proves the reader left the accuracy alone
        // for that method.
        g_tool.m_accuracyTarget = 0.123;
        std::string echo = read(c.items);
        std::string label = c.items.empty() ? "defaults" : c.items[0];
        EXPECT_EQ(g_tool.m_method, c.method) << label;
        EXPECT_DOUBLE_EQ(g_tool.m_accuracyTarget, c.accuracy) << label;
        for (const char* part : c.echoed)
            EXPECT_TRUE(contains(echo, part)) << label << "\n" << echo;
        for (const char* part : c.absent)
            EXPECT_FALSE(contains(echo, part)) << label << "\n" << echo;
        // No asterisk box is drawn in batch mode, since no group is asked at the console.
        EXPECT_FALSE(contains(echo, "*****")) << "no box without console questions\n" << echo;
    }

    // The numbers reach the tool through its setters and their bounds.
    read({"Method=Manual", "NumLoops=25"});
    EXPECT_EQ(g_tool.m_numLoops, 25);
    // A hex value is accepted: TotalCpuClocks 0x100 reaches the tool as 256.
    read({"Method=Statistic", "NumCalls=7", "TotalCpuClocks=0x100"});
    EXPECT_EQ(g_tool.m_minCalls, 7);
    EXPECT_EQ(g_tool.m_statClocks, 256);
    read({"Method=Iterative", "StartNumLoops=4", "StopNumLoops=8", "MinCpuClocks=777"});
    EXPECT_EQ(g_tool.m_minLoops, 4);
    // With start 4 and stop 8, the tool's maximum comes out as 32.
    EXPECT_EQ(g_tool.m_maxLoops, 32);
    EXPECT_EQ(g_tool.m_minClocks, 777);
    // Counts below 1 reach the setter as read: one loop and no doubling.
    read({"Method=Iterative", "StartNumLoops=0", "StopNumLoops=0"});
    EXPECT_EQ(g_tool.m_minLoops, 1);
    EXPECT_EQ(g_tool.m_maxLoops, 0);
}

// A number with anything after it, or beyond an int, is refused: the error
// line, then the value kept, which the tool gets.  A loop count below 1 is
// a number like any other: echoed as written, and one loop for the tool.
TEST_F(CommonSettings, NumbersAreTakenAsWrittenOrRefused)
{
    struct Case {
        std::vector<const char*> items;
        const char* echoed;
        int loops;  // the tool's loops, or its start loops for the iterative method
        double accuracy;
    };
    // The int range is enforced: -2147483648 is taken, while -2147483649 is refused and the manual
    // default of 10 is kept. Spaces around " 0x20 " are ignored, which gives 32. An empty value, a
    // fraction or an exponent is refused. For the iterative method the defaults are start 1 and
    // stop 2048. An accuracy of 1e400 does not fit a double and is refused.
    const Case cases[] = {
        {{"Method=Manual", "NumLoops=0"}, " NumLoops = 0\n", 1, 0.123},
        {{"Method=Manual", "NumLoops=-1"}, " NumLoops = -1\n", 1, 0.123},
        {{"Method=Manual", "NumLoops=-2147483648"}, " NumLoops = -2147483648\n", 1, 0.123},
        {{"Method=Manual", "NumLoops=-2147483649"},
            "-Invalid value of NumLoops = -2147483649\n NumLoops = 10\n", 10, 0.123},
        // The 32-bit form of -1, as every int setting reads it.
        {{"Method=Manual", "NumLoops=0xFFFFFFFF"}, " NumLoops = -1\n", 1, 0.123},
        {{"Method=Manual", "NumLoops=1e3"}, "-Invalid value of NumLoops = 1e3\n NumLoops = 10\n", 10, 0.123},
        {{"Method=Manual", "NumLoops=5.9"}, "-Invalid value of NumLoops = 5.9\n NumLoops = 10\n", 10, 0.123},
        {{"Method=Manual", "NumLoops="}, "-Invalid value of NumLoops = \n NumLoops = 10\n", 10, 0.123},
        {{"Method=Manual", "NumLoops= 0x20 "}, " NumLoops = 32\n", 32, 0.123},
        {{"Method=Iterative", "StartNumLoops=0", "StopNumLoops=0"}, " StartNumLoops = 0\n StopNumLoops = 0\n",
            1, 0.05},
        {{"Method=Iterative", "StopNumLoops=-8"}, " StartNumLoops = 1\n StopNumLoops = -8\n", 1, 0.05},
        {{"Method=Iterative", "StartNumLoops=5abc", "StopNumLoops=7.5"},
            "-Invalid value of StartNumLoops = 5abc\n StartNumLoops = 1\n"
            "-Invalid value of StopNumLoops = 7.5\n StopNumLoops = 2048\n",
            1, 0.05},
        {{"Method=Auto", "Accuracy=1e400"}, "-Invalid value of Accuracy = 1e400\n Accuracy = 5\n", 0, 0.05},
        {{"Method=Auto", "Accuracy=2%"}, "-Invalid value of Accuracy = 2%\n Accuracy = 5\n", 0, 0.05},
        {{"Method=Auto", "MutualVectorShift="},
            "-Invalid value of MutualVectorShift = \n MutualVectorShift = 512\n", 0, 0.05},
    };
    for (const Case& c : cases) {
        g_tool.m_accuracyTarget = 0.123;
        std::string echo = read(c.items);
        // Item 0 is always the method, so item 1 names the case being traced.
        SCOPED_TRACE(c.items[1]);
        EXPECT_TRUE(contains(echo, c.echoed)) << echo;
        // The loops field is checked only for the manual and iterative methods; auto cases do not
        // use it.
        if (g_tool.m_method == BQ_TIMING_MANUAL) {
            EXPECT_EQ(g_tool.m_numLoops, c.loops);
        } else if (g_tool.m_method == BQ_TIMING_ITERATIVE) {
            EXPECT_EQ(g_tool.m_minLoops, c.loops);
        }
        // Accuracy is read for the auto and iterative methods, so those cases expect the default
        // 0.05 over the 0.123 preset, while manual cases keep 0.123.
        EXPECT_DOUBLE_EQ(g_tool.m_accuracyTarget, c.accuracy);
    }
    // The last case's empty shift was refused, so the allocator holds the default 512.
    EXPECT_EQ(bqGetVectorShift(), 512);
}

TEST_F(CommonSettings, DefaultsFollowTheRegisteredTimingInitialiser)
{
    // A registered initialiser presets the tool, and its numbers become the defaults that are
    // echoed when no items are given.
    initTimingMethod = [](bqTool& tool) { tool.setMethodStat(9, 5000); };
    std::string echo = read({});
    EXPECT_TRUE(contains(echo, " Method = Statistic\n NumCalls = 9\n TotalCpuClocks = 5000\n")) << echo;
    EXPECT_EQ(g_tool.m_minCalls, 9);

    // A preset of another method leaves the table defaults for this one.
    echo = read({"Method=Manual"});
    EXPECT_TRUE(contains(echo, " NumLoops = 10\n")) << echo;

    // setMethodBest(4, 100, 300) shows up as the iterative method, with start 4, stop 100 and 300
    // clocks.
    initTimingMethod = [](bqTool& tool) { tool.setMethodBest(4, 100, 300); };
    echo = read({});
    EXPECT_TRUE(
        contains(echo, " Method = Iterative\n StartNumLoops = 4\n StopNumLoops = 100\n MinCpuClocks = 300\n"))
        << echo;

    initTimingMethod = nullptr;
    int start, stop;
    long long clocks;
    // Without an initialiser, the MinCpuClocks default comes from getAutoParameters, so it is
    // fetched here rather than written as a literal.
    bqTool::getAutoParameters(start, stop, clocks);
    echo = read({"Method=Iterative"});
    EXPECT_TRUE(contains(
        echo, " StartNumLoops = 1\n StopNumLoops = 2048\n MinCpuClocks = " + std::to_string(clocks) + "\n"))
        << echo;
}

TEST_F(CommonSettings, DataAlignmentIsBoundedAndBadValuesKeepTheDefaults)
{
    struct Case {
        std::vector<const char*> items;
        bool byByte;
        int align;
        bool firstOnly;  // the allocator's own setting is false before each case
        int shift;
        const char* echoed;
    };
    // VectorAlign is reduced below 64, so 65 gives 1; negatives are refused.
    // MisalignFirstVectorOnly is read only when the alignment is nonzero, so after -3 is refused
    // its "yes" is ignored. MutualVectorShift is rounded down to a multiple of 64, so 100 gives
    // 64. It must lie between 0 and 32768; 32769 is refused rather than rounded.
    const Case cases[] = {
        {{}, false, 0, false, 512, " AlignVectorsBy = element\n VectorAlign = 0\n MutualVectorShift = 512\n"},
        {{"AlignVectorsBy=b", "VectorAlign=65", "MisalignFirstVectorOnly=no"}, true, 1, false, 512,
            " AlignVectorsBy = byte\n VectorAlign = 1\n MisalignFirstVectorOnly = no\n"},
        {{"VectorAlign=3"}, false, 3, true, 512, " VectorAlign = 3\n MisalignFirstVectorOnly = yes\n"},
        {{"VectorAlign=-3", "MisalignFirstVectorOnly=yes"}, false, 0, false, 512,
            "-Invalid value of VectorAlign = -3\n VectorAlign = 0\n MutualVectorShift"},
        {{"VectorAlign=-64"}, false, 0, false, 512, "-Invalid value of VectorAlign = -64\n"},
        {{"VectorAlign=x"}, false, 0, false, 512, "-Invalid value of VectorAlign = x\n"},
        {{"MutualVectorShift=100"}, false, 0, false, 64, " MutualVectorShift = 64\n"},
        {{"MutualVectorShift=0"}, false, 0, false, 0, " MutualVectorShift = 0\n"},
        {{"MutualVectorShift=32768"}, false, 0, false, 32768, " MutualVectorShift = 32768\n"},
        {{"MutualVectorShift=-64"}, false, 0, false, 512,
            "-Invalid value of MutualVectorShift = -64\n MutualVectorShift = 512\n"},
        {{"MutualVectorShift=-1"}, false, 0, false, 512, "-Invalid value of MutualVectorShift = -1\n"},
        {{"MutualVectorShift=32769"}, false, 0, false, 512, "-Invalid value of MutualVectorShift = 32769\n"},
        {{"MutualVectorShift=2147483647"}, false, 0, false, 512,
            "-Invalid value of MutualVectorShift = 2147483647\n"},
        {{"AlignVectorsBy=word"}, false, 0, false, 512, "-Invalid value of AlignVectorsBy = word\n"},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so firstOnly reflects only that case's reading.
        bqSetAlignSrc(false);
        std::string echo = read(c.items);
        std::string label = c.items.empty() ? "defaults" : c.items[0];
        EXPECT_EQ(bqGetAlignByByte(), c.byByte) << label;
        EXPECT_EQ(bqGetVectorAlign(), c.align) << label;
        EXPECT_EQ(bqGetAlignSrc(), c.firstOnly) << label;
        EXPECT_EQ(bqGetVectorShift(), c.shift) << label;
        EXPECT_TRUE(contains(echo, c.echoed)) << label << "\n" << echo;
        if (c.align == 0) {
            EXPECT_FALSE(contains(echo, "MisalignFirstVectorOnly")) << label << "\n" << echo;
        }
    }
}

TEST(DefaultAlignment, TheBoundingParametersAlone)
{
    // The bounding runs without a session: align 63 stays 63, 64 and 0x41 wrap to 0 and 1, and
    // shift 127 and 63 round to 64 and 0.
    DefaultAlign align(0, "VectorAlign");
    EXPECT_EQ(align.validItem("63"), 63);
    EXPECT_EQ(align.validItem("64"), 0);
    EXPECT_EQ(align.validItem("0x41"), 1);
    EXPECT_THROW(align.validItem("-1"), bqException);
    DefaultShift shift(512, "MutualVectorShift");
    EXPECT_EQ(shift.validItem("127"), 64);
    EXPECT_EQ(shift.validItem("63"), 0);
    EXPECT_THROW(shift.validItem("-64"), bqException);
    EXPECT_THROW(shift.validItem("65536"), bqException);
    // A refused text leaves the value as it was.
    shift.translate("100");
    EXPECT_THROW(shift.translate("-100"), bqException);
    EXPECT_EQ(shift.value(), 64);
}

TEST_F(CommonSettings, CommonParametersAreReadOnceForAllTests)
{
    bqDefault<int> width(4, "width");
    bqDefault<int> depth(2, "depth");
    bqList<bqParameter*> parms;
    parms.append(&width);
    parms.append(&depth);
    // The list points at this test's locals; TearDown restores the saved pointer afterwards.
    g_pParmList = &parms;
    // width takes 9 from the data item, and depth keeps its default of 2.
    std::string echo = read({"width=9"});
    EXPECT_EQ(width.value(), 9);
    EXPECT_EQ(depth.value(), 2);
    EXPECT_FALSE(width.m_input);  // the tests take the value as read here
    EXPECT_FALSE(depth.m_input);
    // After the timing settings, before the alignment.
    EXPECT_TRUE(contains(echo, " Accuracy = 5\n width = 9\n depth = 2\n AlignVectorsBy")) << echo;

    // With the list empty, no parameter lines are echoed at all.
    parms.clear();
    echo = read({"width=9"});
    EXPECT_FALSE(contains(echo, "width")) << echo;
}

TEST_F(CommonSettings, DataItemsWinOverTheIniSectionWhichWinsOverDefaults)
{
    TempDir dir;
    std::string path = dir.file("common.ini");
    // The first section is the common one read by readCommonData; the tvkmAdd section's NumLoops=3
    // must not be used. An invalid INI value is refused just like a data item.
    std::ofstream(path) << "[Lumetra]\nMethod=Manual\nNumLoops=25\nVectorAlign=-1\n[tvkmAdd]\nNumLoops=3\n";
    ASSERT_TRUE(g_istrm.setIniFile(path.c_str(), false));
    // Whatever section a test left current, the common one is read.
    g_istrm.setIniSection("tvkmAdd");
    std::string echo = read({});
    EXPECT_EQ(g_tool.m_method, BQ_TIMING_MANUAL);
    EXPECT_EQ(g_tool.m_numLoops, 25);
    EXPECT_TRUE(contains(echo, "-Invalid value of VectorAlign = -1\n")) << echo;
    EXPECT_EQ(bqGetVectorAlign(), 0);

    // A data item overrides the INI section's 25.
    echo = read({"NumLoops=7"});
    EXPECT_EQ(g_tool.m_numLoops, 7);
}

TEST_F(CommonSettings, IniWriteModeRecordsTheCommonSection)
{
    TempDir dir;
    std::string path = dir.file("written.ini");
    // Write mode: closeIniFile writes the common section with every value in effect, defaults
    // included.
    ASSERT_TRUE(g_istrm.setIniFile(path.c_str(), true));
    read({"Method=Statistic", "NumCalls=4"});
    bqSession session;
    EXPECT_TRUE(session.closeIniFile());
    // Choice settings carry their options after a tab and "//"; numeric lines carry no hint.
    EXPECT_EQ(readWholeFile(path),
        "\n[Lumetra]\n"
        "Method=Statistic\t// Auto|Manual|Statistic|Iterative\n"
        "NumCalls=4\n"
        "TotalCpuClocks=10000\n"
        "AlignVectorsBy=element\t// byte|element\n"
        "VectorAlign=0\n"
        "MutualVectorShift=512\n");
}

TEST_F(CommonSettings, FailedIniWriteBackIsReported)
{
    TempDir dir;
    std::string sub = dir.file("gone");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    std::string path = sub + "/lost.ini";
    ASSERT_TRUE(g_istrm.setIniFile(path.c_str(), true));
    // The file and its directory are removed after reading, so the write-back on close has nowhere
    // to go.
    read({});
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(rmdir(sub.c_str()), 0);
    bqSession session;
    OstrmCapture capture(7);
    // The failure returns false and prints a "-- Can't write file" line, and the session still
    // lets go of the INI file.
    EXPECT_FALSE(session.closeIniFile());
    EXPECT_TRUE(contains(capture.text(), "-- Can't write file " + path)) << capture.text();
    EXPECT_EQ(g_istrm.getIniFile(), nullptr);
}

namespace {

// Standard input read from a text and standard output collected, for the
// console questions, which bypass the message stream.
class ConsoleRedirect {
public:
    // Standard output is flushed before descriptors 0 and 1 are swapped, so earlier buffered text
    // reaches the real terminal. clearerr drops any end-of-file flag left on stdin by earlier
    // reads.
    ConsoleRedirect(const std::string& dir, const std::string& answers)
            : m_in(dir + "/answers.txt"), m_out(dir + "/console.txt")
    {
        std::ofstream(m_in) << answers;
        fflush(stdout);
        m_savedIn = dup(0);
        m_savedOut = dup(1);
        int in = open(m_in.c_str(), O_RDONLY);
        int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        close(in);
        close(out);
        clearerr(stdin);
    }
    ~ConsoleRedirect() { restore(); }
    // Restores first, which flushes stdout into the file before it is read.
    std::string text()
    {
        restore();
        return readWholeFile(m_out);
    }

private:
    // The -1 sentinel makes restore safe to call from both text() and the destructor.
    void restore()
    {
        if (m_savedIn < 0)
            return;
        fflush(stdout);
        dup2(m_savedIn, 0);
        dup2(m_savedOut, 1);
        close(m_savedIn);
        close(m_savedOut);
        clearerr(stdin);
        m_savedIn = m_savedOut = -1;
    }
    std::string m_in, m_out;
    int m_savedIn = -1, m_savedOut = -1;
};

// The framed title the session prints, built the same way here to form the expected console text.
std::string box(const std::string& title)
{
    return bqSession::getEnterTitle(title.c_str()).c_str();
}

}  // namespace

TEST_F(CommonSettings, CommonParametersAskedAtTheConsole)
{
    bqDefault<int> width(4, "width", "Matrix width");
    bqList<bqParameter*> parms;
    parms.append(&width);
    g_pParmList = &parms;
    TempDir dir;
    bqSession session;
    // Ask mode 2 asks only the common test parameters; the timing and alignment settings are still
    // read quietly.
    session.addAskMode(2);
    std::string console;
    {
        ConsoleRedirect redirect(dir.path(), "12\n");
        // The echo goes to standard output too, in order with the questions.
        bool hadConsole = false;
        // c_out is added to g_ostrm only if it was missing, and removed afterwards in that case
        // only, so the echo lands in the same redirected file as the questions.
        for (o_stream* target : g_ostrm)
            hadConsole = hadConsole || target == &c_out;
        if (!hadConsole)
            g_ostrm.append(&c_out);
        OutputLevel level = g_ostrm.getOutLevel();
        g_ostrm.setOutLevel(7);
        g_ostrm << msgPerformance;
        session.readCommonData();
        g_ostrm << msgEnd;
        g_ostrm.setOutLevel(level);
        if (!hadConsole)
            for (auto it = g_ostrm.head(); it != g_ostrm.endMarker();)
                it = it->value == &c_out ? g_ostrm.erase(it) : it->next;
        console = redirect.text();
    }
    g_istrm.setIStream(nullptr);
    EXPECT_EQ(width.value(), 12);
    // Only the group of the ask mode is asked; the others are read quietly.
    EXPECT_TRUE(contains(console,
        " Method = Auto\n Accuracy = 5\n" + box("Specify common test parameters, please")
            + "\n Matrix width [4] =  width = 12\n AlignVectorsBy = element\n"
              " VectorAlign = 0\n MutualVectorShift = 512\n"
            + box("End of common specifications")))
        << console;
    EXPECT_FALSE(contains(console, "Specify timing")) << console;
}
