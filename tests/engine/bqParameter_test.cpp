/*
 * Exercises the parameter base and its reading from input. It covers the single iteration, the
 * "name=value" result line, the table cells and name row, and how fromIStream applies -d items,
 * defaults, refused text and console answers. TextParm fixes valueString so the output forms can
 * be checked without any translation. The FromIStream cases run with a DataItems guard, which
 * clears the data items and drops the console, and an output capture, so each case starts from
 * empty input and sees only its own echo.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "bqParamTestSupport.h"
#include "engine/bqDefault.h"
#include "engine/bqIterator.h"
#include "engine/bqParameter.h"
#include "support/bqCStream.h"
#include "support/tsSignal.h"

namespace {

// Reads one column of the row the CSV stream is building; a missing column fails the case without
// stopping it.
std::string cell(bqCStream& csv, int index)
{
    bqString text;
    EXPECT_TRUE(csv.getColm(index, text));
    return text.c_str();
}

// A parameter whose value text is fixed, to show the table forms.
class TextParm : public bqParameter {
public:
    // The description is left empty, so any prompt falls back to the name, and the value text
    // never changes.
    TextParm(char const* name, char const* value) : bqParameter(name, ""), m_text(value) { }
    bqString valueString() const override { return m_text; }
    bqString m_text;
};

// Places its value in column 5 instead of the next free column.
class FixedColumnParm : public TextParm {
public:
    FixedColumnParm() : TextParm("fixed", "F") { }
    int colmIndex() const override { return 5; }
};

// The base parameter has exactly one value: nextValue ends the walk at once, and firstValue can
// restart it any number of times.
TEST(bqParameterBase, HasOneIteration)
{
    bqParameter parm("plain", "");
    EXPECT_TRUE(parm.firstValue());
    EXPECT_FALSE(parm.nextValue());
    EXPECT_TRUE(parm.firstValue());
    EXPECT_STREQ("", parm.valueString().c_str());
    EXPECT_STREQ("plain", parm.prompt().c_str()) << "empty description falls back to the name";
    EXPECT_STREQ("plain = ", parm.description().c_str());
}

// Each named parameter writes "name=value" followed by a blank; the unnamed one writes nothing, so
// "hidden" is absent.
TEST(bqParameterBase, ResultLineShowsNameEqualsValue)
{
    OstrmCapture capture{127};
    TextParm("count", "50").toOStream(g_ostrm);
    TextParm("", "hidden").toOStream(g_ostrm);
    TextParm("size", "3x3").toOStream(g_ostrm);
    EXPECT_EQ("count=50 size=3x3 ", capture.text());
}

// Columns are taken in call order, one per parameter. A quoted value gets a leading blank and
// double quotes, while a deprecated parameter in use writes its replacement bare despite
// FLAG_QUOTED.
TEST(bqParameterBase, TableCells)
{
    bqCStream csv;
    TextParm plain("length", "3");
    TextParm unnamed("", "not shown");
    TextParm quoted("list", "3; 4");
    quoted.m_flags = bqParameter::FLAG_QUOTED;
    TextParm deprecated("old", "7");
    deprecated.m_flags = bqParameter::FLAG_QUOTED;
    deprecated.m_deprecatedInUse = true;
    deprecated.m_replacement = "seven";

    plain.toCStream(csv);
    unnamed.toCStream(csv);
    quoted.toCStream(csv);
    deprecated.toCStream(csv);
    ASSERT_EQ(4, csv.getColmCount()) << "an unnamed parameter still takes its column";
    EXPECT_EQ("3", cell(csv, 0));
    EXPECT_EQ("", cell(csv, 1));
    EXPECT_EQ(" \"3; 4\"", cell(csv, 2));
    EXPECT_EQ("seven", cell(csv, 3)) << "the replacement is written unquoted";

    // Flushing starts a new row, so the names land in columns 0 and 1 again.
    csv.tableFlush();
    plain.nameToCStream(csv);
    unnamed.nameToCStream(csv);
    ASSERT_EQ(2, csv.getColmCount());
    EXPECT_EQ("length", cell(csv, 0));
    EXPECT_EQ("", cell(csv, 1));
}

// A fixed column is not counted: the count stays 0, and the next parameter still gets column 0
// while "F" sits in column 5.
TEST(bqParameterBase, FixedColumnLeavesTheNextFreeColumn)
{
    bqCStream csv;
    FixedColumnParm fixed;
    TextParm after("after", "A");
    fixed.toCStream(csv);
    EXPECT_EQ(0, csv.getColmCount());
    after.toCStream(csv);
    EXPECT_EQ(1, csv.getColmCount());
    EXPECT_EQ("A", cell(csv, 0));
    EXPECT_EQ("F", cell(csv, 5));
}

class FromIStream : public ::testing::Test {
protected:
    DataItems items;
    OstrmCapture capture{127};
};

// The item "20" beats the default 10, and the echo has the form " name = value" followed by a
// newline.
TEST_F(FromIStream, AppliesADataItemAndEchoesIt)
{
    items.set("NumLoops", "20");
    bqDefault<int> parm(10, "NumLoops", "");
    parm.fromIStream(g_istrm);
    EXPECT_EQ(20, parm.value());
    EXPECT_EQ(bqIStream::FromDataItem, g_istrm.valueSource());
    EXPECT_EQ(" NumLoops = 20\n", capture.text());
}

TEST_F(FromIStream, UsesTheDefaultWithoutInput)
{
    bqDefault<int> parm(10, "NumLoops", "");
    parm.fromIStream(g_istrm);
    EXPECT_EQ(10, parm.value());
    EXPECT_EQ(" NumLoops = 10\n", capture.text());
}

// The step form 2 to 250, times 5, refuses "abc". The error line is followed by the loop form, and
// the first value stays 2.
TEST_F(FromIStream, BadTextIsReportedAndTheValueKept)
{
    items.set("count", "abc");
    bqStepIterator<int> count;
    count.init("count");
    count.m_first = 2;
    count.m_last = 250;
    count.m_step = 5;
    count.m_operation = STEP_MUL;
    count.validate(2, 250, 5, STEP_MUL, count.m_descending);

    count.fromIStream(g_istrm);
    EXPECT_EQ("-Invalid value of count = abc\n for (count = 2; count <= 250; count *= 5)\n", capture.text());
    EXPECT_TRUE(count.isStepForm());
    ASSERT_TRUE(count.firstValue());
    EXPECT_EQ(2, count.value());
}

// With m_input false the item is ignored, and the echo shows the mapped text "Auto" for the
// default 0.
TEST_F(FromIStream, NotLookedUpWithoutTheInputFlag)
{
    items.set("Method", "Statistic");
    bqMapDefault<int> method(0, "Method", "");
    method[0] = "Auto";
    method[2] = "Statistic";
    method.m_input = false;
    method.fromIStream(g_istrm);
    EXPECT_EQ(0, method.value());
    EXPECT_EQ(" Method = Auto\n", capture.text());
}

// An empty name is neither looked up, even with an item stored under "", nor echoed.
TEST_F(FromIStream, UnnamedParameterIsNeitherLookedUpNorEchoed)
{
    items.set("", "5");
    bqDefault<int> parm(3, "", "");
    parm.fromIStream(g_istrm);
    EXPECT_EQ(3, parm.value());
    EXPECT_EQ("", capture.text());
}

// fromIStream restores the output level it found on entry.
TEST_F(FromIStream, RestoresTheOutputLevel)
{
    g_ostrm.setOutLevel(5);
    bqDefault<int> parm(1, "quiet", "");
    parm.fromIStream(g_istrm);
    EXPECT_EQ(5, g_ostrm.getOutLevel());
}

// Records the output level in force while its text is applied.
class LevelProbe : public bqDefault<int> {
public:
    LevelProbe() : bqDefault<int>(1, "NumCalls", "") { }
    void translate(bqString text) override
    {
        // Captured before the base translate runs, so this is the level in force while the text is
        // applied.
        m_levelSeen = g_ostrm.getOutLevel();
        bqDefault<int>::translate(text);
    }
    OutputLevel m_levelSeen = -1;
};

// The answer "7" comes from a temporary file standing in for the console. The level is raised to 7
// while it is read and put back to 1 afterwards.
TEST_F(FromIStream, ConsoleAnswerIsReadAtOutputLevelSeven)
{
    FILE* answers = std::tmpfile();
    std::fputs("7\n", answers);
    std::rewind(answers);
    g_istrm.setIStream(new i_stream(answers));  // owned by g_istrm from here
    g_ostrm.setOutLevel(1);

    LevelProbe parm;
    parm.fromIStream(g_istrm);
    // Dropping the console before the checks keeps later cases from reading from it.
    g_istrm.setIStream(nullptr);

    EXPECT_EQ(7, parm.value());
    EXPECT_EQ(bqIStream::FromConsole, g_istrm.valueSource());
    EXPECT_EQ(7, parm.m_levelSeen);
    EXPECT_EQ(1, g_ostrm.getOutLevel());
}

}  // namespace
