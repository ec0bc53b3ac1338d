#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "support/bqException.h"
#include "support/bqIStream.h"
#include "support/bqPaths.h"
#include "support/bqRunSignals.h"
#include "inputTestSupport.h"
#include "tests/common/streamCapture.h"

namespace {

using inputtest::readWholeFile;
using inputtest::writeWholeFile;

// The console as a pipe holding the given answers, like piped standard input.
i_stream* pipedConsole(const std::string& answers)
{
    int fds[2];
    if (pipe(fds) != 0)
        return nullptr;
    if (write(fds[1], answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()))
        return nullptr;
    close(fds[1]);
    return new i_stream(fdopen(fds[0], "r"));
}

class IStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        iniPath = dir.file("param.ini");
        writeWholeFile(iniPath,
            "[Lumetra]\n"
            "size=16\n"
            "method=auto\n"
            "[tvkmMul_mm_32f]\n"
            "count=3\n");
    }

    // A lookup whose value the caller accepts, as a parameter does.
    void lookUpAccepted(const char* name, const char* def, const char* comment)
    {
        in.recordValue(name, in.getItemValue(name, def, "", comment), comment, true);
    }

    TempDir dir;
    std::string iniPath;
    bqIStream in;
};

TEST_F(IStreamTest, LookupOrderDataItemIniConsoleDefault)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), false));
    in.setIStream(pipedConsole("7\n\n"));

    // A -d item beats the INI file; the console is not asked.
    in.dataList().set("size=8");
    EXPECT_STREQ(in.getItemValue("size", "1", "", "").c_str(), "8");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDataItem);

    // An empty -d value still wins.
    in.dataList().set("method=");
    EXPECT_STREQ(in.getItemValue("method", "manual", "", "").c_str(), "");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDataItem);

    // Without the item: the INI file's current section.
    in.dataList().clear();
    EXPECT_STREQ(in.getItemValue("size", "1", "", "").c_str(), "16");
    EXPECT_EQ(in.valueSource(), bqIStream::FromIniFile);

    // Not in the INI file: the console answers 7 (the first line piped) ...
    testing::internal::CaptureStdout();
    EXPECT_STREQ(in.getItemValue("loops", "100", "Number of loops", "").c_str(), "7");
    EXPECT_EQ(in.valueSource(), bqIStream::FromConsole);
    // ... then an empty answer, then end of input: the default.
    EXPECT_STREQ(in.getItemValue("loops", "100", "", "").c_str(), "100");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDefault);
    EXPECT_STREQ(in.getItemValue("loops", "100", "", "").c_str(), "100");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDefault);
    const std::string asked = testing::internal::GetCapturedStdout();
    EXPECT_EQ(asked,
        "\n Number of loops [100] = "
        "\n loops [100] = "
        "\n loops [100] = ");

    // No console: the default, and nothing is asked.
    in.setIStream(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_STREQ(in.getItemValue("loops", "100", "", "").c_str(), "100");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDefault);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(IStreamTest, OnlyTheCurrentSectionIsSearched)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), false));
    EXPECT_STREQ(in.setIniSection("tvkmMul_mm_32f").c_str(), "Lumetra");
    EXPECT_STREQ(in.getItemValue("size", "4", "", "").c_str(), "4");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDefault);
    EXPECT_STREQ(in.getItemValue("count", "1", "", "").c_str(), "3");
    EXPECT_EQ(in.valueSource(), bqIStream::FromIniFile);
}

// The common section serves the shared names of a test's read, below the
// test's own section and a -d item.  Other names stay unseen there, and
// nothing is served once the names are cleared.
TEST_F(IStreamTest, SharedNamesFallBackToTheCommonSection)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), false));
    in.setIniSection("tvkmMul_mm_32f");
    in.setSharedNames({"size", "count"});
    EXPECT_STREQ(in.getItemValue("size", "4", "", "").c_str(), "16");
    EXPECT_EQ(in.valueSource(), bqIStream::FromIniFile);
    EXPECT_STREQ(in.getItemValue("count", "1", "", "").c_str(), "3");
    EXPECT_STREQ(in.getItemValue("method", "manual", "", "").c_str(), "manual");
    in.dataList().set("size=8");
    EXPECT_STREQ(in.getItemValue("size", "4", "", "").c_str(), "8");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDataItem);
    in.dataList().clear();
    in.setSharedNames({});
    EXPECT_STREQ(in.getItemValue("size", "4", "", "").c_str(), "4");
    EXPECT_TRUE(in.hasCommonValue("size"));
    EXPECT_FALSE(in.hasCommonValue("count"));
}

TEST_F(IStreamTest, ConsoleQuestionNeverReachesTheLogs)
{
    StreamCapture<bqOStream> log(g_ostrm);
    in.setIStream(pipedConsole("5\n"));
    testing::internal::CaptureStdout();
    EXPECT_STREQ(in.getItemValue("size", "8", "Matrix size", "").c_str(), "5");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Matrix size [8] = ");
    EXPECT_EQ(log.text(), "");
}

// Once a stop is noted the console, though it holds an answer, is not
// asked: the default is taken without a question, while a -d item and the
// INI file still answer.
TEST_F(IStreamTest, StopRequestAsksTheConsoleNothingMore)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), false));
    in.setIStream(pipedConsole("7\n"));
    in.dataList().set("count=2");
    bqSetInterruptSignal(SIGTERM);
    testing::internal::CaptureStdout();
    const std::string loops = in.getItemValue("loops", "100", "", "").c_str();
    const int source = in.valueSource();
    const std::string count = in.getItemValue("count", "1", "", "").c_str();
    const std::string size = in.getItemValue("size", "1", "", "").c_str();
    const std::string asked = testing::internal::GetCapturedStdout();
    bqSetInterruptSignal(0);
    EXPECT_EQ(loops, "100");
    EXPECT_EQ(source, bqIStream::FromDefault);
    EXPECT_EQ(count, "2");
    EXPECT_EQ(size, "16");
    EXPECT_EQ(asked, "");
}

TEST_F(IStreamTest, WriteModeRecordsEveryAcceptedValue)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), true));
    EXPECT_TRUE(in.isIniWrite());
    in.dataList().set("loops=50");
    lookUpAccepted("size", "1", "valid: 1..64");      // from the file: keeps its empty comment
    lookUpAccepted("loops", "10", "valid: 1..1000");  // from -d
    lookUpAccepted("accuracy", "5", "");              // default, no comment
    in.setIniSection("tvkmMul_mm_32f");
    lookUpAccepted("count", "1", "valid: 1..9");
    lookUpAccepted("stride", "0", "valid: 0..");

    ASSERT_TRUE(in.deleteIniFile());
    EXPECT_EQ(in.getIniFile(), nullptr);
    EXPECT_FALSE(in.isIniWrite());
    EXPECT_EQ(readWholeFile(iniPath),
        "\n[Lumetra]\n"
        "size=16\n"
        "method=auto\n"
        "loops=50\t// valid: 1..1000\n"
        "accuracy=5\n"
        "\n[tvkmMul_mm_32f]\n"
        "count=3\n"
        "stride=0\t// valid: 0..\n");
}

TEST_F(IStreamTest, ReadModeAndReleaseWithoutWriteBackLeaveTheFile)
{
    const std::string before = readWholeFile(iniPath);
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), false));
    EXPECT_FALSE(in.isIniWrite());
    lookUpAccepted("loops", "10", "c");
    EXPECT_TRUE(in.deleteIniFile());
    EXPECT_EQ(readWholeFile(iniPath), before);

    {
        bqIStream dropped;  // destroyed with a write-mode model still attached
        ASSERT_TRUE(dropped.setIniFile(iniPath.c_str(), true));
        dropped.getItemValue("loops", "10", "", "c");
    }
    EXPECT_EQ(readWholeFile(iniPath), before);
}

TEST_F(IStreamTest, ReplacingTheIniFileWritesTheOldOneBack)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), true));
    lookUpAccepted("loops", "10", "");
    in.setIniFile(dir.file("other.ini").c_str(), true);
    EXPECT_NE(readWholeFile(iniPath).find("loops=10\n"), std::string::npos);
}

TEST_F(IStreamTest, UnreadableFileLeavesAnEmptyModelAttached)
{
    StreamCapture<bqOStream> log(g_ostrm);
    const std::string missing = dir.file("missing.ini");
    EXPECT_FALSE(in.setIniFile(missing.c_str(), false));
    ASSERT_NE(in.getIniFile(), nullptr);
    EXPECT_STREQ(in.getItemValue("size", "2", "", "").c_str(), "2");
    EXPECT_EQ(in.valueSource(), bqIStream::FromDefault);
    EXPECT_NE(log.text().find("-- Can't open file " + missing + " to read"), std::string::npos);
}

TEST_F(IStreamTest, IniPathIsResolvedThroughTheInputDirectory)
{
    static std::string base;
    base = dir.path() + "/";
    bqSetPathResolvers([](bqString path) { return bqString(base.c_str()) + path; }, nullptr);
    const bool opened = in.setIniFile("param.ini", false);
    bqSetPathResolvers(nullptr, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_STREQ(in.getItemValue("size", "1", "", "").c_str(), "16");
}

TEST(bqDataList, ParsesDataArguments)
{
    struct Case {
        const char* text;
        bool stored;
        const char* name;
        const char* value;
    } cases[] = {
        {"size=8", true, "size", "8"},
        {" size = 8 ", true, "size", "8"},
        {"name=", true, "name", ""},
        {"a=b=c", true, "a", "b"},
        {"a==b", true, "a", "b"},
        {"novalue", false, "novalue", nullptr},
        {"", false, "", nullptr},
        {"=5", false, "5", nullptr},
        {" \t=5", false, "5", nullptr},
    };
    for (const Case& c : cases) {
        bqDataList items;
        EXPECT_EQ(items.set(bqString(c.text)), c.stored) << "'" << c.text << "'";
        bqString value;
        EXPECT_EQ(items.get(c.name, value), c.stored) << "'" << c.text << "'";
        if (c.stored)
            EXPECT_STREQ(value.c_str(), c.value) << "'" << c.text << "'";
        else
            EXPECT_TRUE(items.isEmpty()) << "'" << c.text << "'";
    }
}

TEST(bqDataList, LaterItemReplacesEarlierAndGoesLast)
{
    bqDataList items;
    items.set(bqString("a=1"));
    items.set(bqString("b=2"));
    items.set(bqString("a=3"));
    ASSERT_EQ(items.count(), 2);
    EXPECT_STREQ(items.head()->value.name.c_str(), "b");
    bqString value;
    ASSERT_TRUE(items.get("a", value));
    EXPECT_STREQ(value.c_str(), "3");
    EXPECT_EQ(items.find("A"), items.endMarker());  // names are case-sensitive
    items.set("  ", "x");                           // empty name: nothing stored
    EXPECT_EQ(items.count(), 2);
}

}  // namespace

// A looked-up value is no longer written into the model before its
// parameter has checked it; the parameter records what it accepted.  A text
// that would change the file's structure is refused in write mode.
TEST_F(IStreamTest, WriteModeRefusesTextsTheFileCannotHold)
{
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), true));
    in.dataList().set("size", "Bogus");
    EXPECT_STREQ(in.getItemValue("size", "1", "", "").c_str(), "Bogus");
    in.recordValue("size", "1", "", false);  // refused: the file's 16 stays

    const char* const hostile[] = {"7[a]", "7\n[x]\nNumLoops=10", "1\r2", "7 // c", "[Other]"};
    for (const char* text : hostile) {
        in.dataList().set("loops", text);
        if (in.dataList().find("loops") == in.dataList().endMarker())
            continue;  // trimmed away to nothing
        EXPECT_THROW(in.getItemValue("loops", "10", "", ""), bqException) << text;
        EXPECT_FALSE(bqIniFile::keepsStructure(text)) << text;
    }
    EXPECT_TRUE(bqIniFile::keepsStructure("2; 250; *5"));
    EXPECT_TRUE(bqIniFile::keepsStructure("a=b [c"));

    ASSERT_TRUE(in.deleteIniFile());
    EXPECT_EQ(readWholeFile(iniPath), "\n[Lumetra]\nsize=16\nmethod=auto\n\n[tvkmMul_mm_32f]\ncount=3\n");

    // In read mode nothing is written, so nothing needs refusing.
    ASSERT_TRUE(in.setIniFile(iniPath.c_str(), false));
    in.dataList().set("loops", "7[a]");
    EXPECT_STREQ(in.getItemValue("loops", "10", "", "").c_str(), "7[a]");
}

// Black-box size case: each -d item used to be found by walking the list,
// so 200,000 distinct items took minutes to store.
TEST(DataListTest, HundredsOfThousandsOfItems)
{
    bqDataList items;
    for (int i = 0; i < 200000; ++i) {
        bqString name("k"), value;
        name << i;
        value << i;
        items.set(name, value);
    }
    items.set("k7", "again");
    bqString value;
    ASSERT_TRUE(items.get("k199999", value));
    EXPECT_STREQ(value.c_str(), "199999");
    ASSERT_TRUE(items.get("k7", value));
    EXPECT_STREQ(value.c_str(), "again");
    EXPECT_EQ(items.count(), 200000);
    items.clear();
    EXPECT_FALSE(items.get("k7", value));
}
