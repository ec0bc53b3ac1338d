#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/bqOStream.h"
#include "support/bqPaths.h"
#include "supportTestFiles.h"
#include "tests/common/tempDir.h"

namespace {

// Restores g_ostrm's levels after a test that changes them.
class bqOStreamGlobal : public testing::Test {
protected:
    void SetUp() override
    {
        m_outLevel = g_ostrm.getOutLevel();
        m_depth = g_ostrm.levelDepth();
    }
    void TearDown() override
    {
        g_ostrm.setOutLevel(m_outLevel);
        EXPECT_EQ(g_ostrm.levelDepth(), m_depth) << "a message left its level pushed";
    }

private:
    OutputLevel m_outLevel = 0;
    int m_depth = 0;
};

}  // namespace

TEST(bqOStreamLevels, InitialState)
{
    bqOStream s;
    EXPECT_EQ(s.getOutLevel(), 1);
    EXPECT_EQ(s.getMsgLevel(), msgPerformance);
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.levelDepth(), 0);
}

TEST(bqOStreamLevels, WriteIsABitTest)
{
    struct Case {
        OutputLevel out;
        MessageLevel msg;
        bool written;
    };
    Case const cases[] = {
        {1, msgError, true},
        {1, msgWarning, false},
        {7, msgPerformance, true},
        {7, msgMeasure, false},
        {5, msgWarning, false},
        {16, msgTrace, true},
        {0, msgError, false},
        {127, msgData, true},
    };
    for (Case const& c : cases) {
        bqOStream s;
        StreamCapture<bqOStream> cap(s);
        s.setOutLevel(c.out);
        s << c.msg << "text" << msgEnd;
        EXPECT_EQ(cap.text(), c.written ? "text" : "") << "out " << c.out << " msg " << c.msg;
    }
}

TEST(bqOStreamLevels, BeginMessageComparesNumbers)
{
    struct Case {
        OutputLevel out;
        MessageLevel msg;
        bool begins;
    };
    Case const cases[] = {
        {7, msgMeasure, false},
        {9, msgMeasure, true},
        {5, msgWarning, true},
        {1, msgError, true},
        {1, msgWarning, false},
        {16, msgTrace, true},
    };
    for (Case const& c : cases) {
        bqOStream s;
        s.setOutLevel(c.out);
        EXPECT_EQ(s.beginMessage(c.msg), c.begins) << "out " << c.out << " msg " << c.msg;
        EXPECT_EQ(s.levelDepth(), c.begins ? 1 : 0);
        EXPECT_EQ(s.getMsgLevel(), c.begins ? c.msg : msgPerformance);
    }

    // Output level 5 passes the numeric test for level 2, yet the bit test
    // then drops its texts.
    bqOStream s;
    StreamCapture<bqOStream> cap(s);
    s.setOutLevel(5);
    ASSERT_TRUE(s.beginMessage(msgWarning));
    s << "dropped";
    s.endMessage();
    s << msgError << "kept" << msgEnd;
    EXPECT_EQ(cap.text(), "kept");
}

TEST(bqOStreamLevels, StackPushesAndPops)
{
    bqOStream s;
    StreamCapture<bqOStream> cap(s);
    s.setOutLevel(1);
    s << msgWarning << "a";          // dropped at output level 1
    s << msgError << "b" << msgEnd;  // back to level 2
    s << "c" << msgEnd;              // back to 4: dropped
    EXPECT_EQ(s.getMsgLevel(), msgPerformance);
    s << msgEnd;  // empty stack: level 1
    EXPECT_EQ(s.getMsgLevel(), msgError);
    s << "d";
    s.restoreMsgLevel();
    EXPECT_EQ(s.getMsgLevel(), msgError);
    EXPECT_EQ(cap.text(), "bd");
}

TEST(bqOStreamLevels, IntIsTextAndLevelIsMarker)
{
    bqOStream s;
    StreamCapture<bqOStream> cap(s);
    s.setOutLevel(127);
    s << msgError << 2 << ' ' << 4u << ' ' << 0.125 << ' ' << -3 << ' ' << 3000000000u << ' ' << bqString("s")
      << msgEnd;
    EXPECT_EQ(s.levelDepth(), 0);
    EXPECT_EQ(cap.text(), "2 4 0.125 -3 3000000000 s");
    // tsOutTpl itself.
    tsOutTpl<char const*>(s, "|");
    tsOutTpl<int>(s, 7);
    EXPECT_EQ(cap.text(), "2 4 0.125 -3 3000000000 s|7");
}

TEST(bqOStreamTargets, EveryTargetInOrderAndFlushMarker)
{
    bqOStream s;
    TempFile first, second;
    ASSERT_TRUE(s.addStream(first.bqPath(), false));
    ASSERT_TRUE(s.addStream(second.bqPath(), false));
    EXPECT_EQ(s.count(), 2);
    s << msgError << "one "
      << "two\n"
      << msgEndFlush;  // -11 flushes both
    EXPECT_EQ(first.contents(), "one two\n");
    EXPECT_EQ(second.contents(), "one two\n");
    s << msgError << "three" << msgEnd;
    s.flush();
    EXPECT_EQ(first.contents(), "one two\nthree");
}

TEST(bqOStreamTargets, AddStreamAppendsOrCreates)
{
    TempFile file;
    file.write("old\n");
    {
        bqOStream s;
        ASSERT_TRUE(s.addStream(file.bqPath(), true));
        s << msgError << "new\n" << msgEnd;
    }  // destructor closes the file
    EXPECT_EQ(file.contents(), "old\nnew\n");
    {
        bqOStream s;
        ASSERT_TRUE(s.addStream(file.bqPath(), false));
        s << msgError << "fresh\n" << msgEnd;
    }
    EXPECT_EQ(file.contents(), "fresh\n");
}

TEST(bqOStreamTargets, CloseNeverClosesStandardOutput)
{
    {
        bqOStream s;
        s.append(&c_out);
        s.close();
        s.close();
    }  // and the destructor closes once more
    EXPECT_EQ(c_out.getFile(), stdout);
    EXPECT_NE(std::fputs("", stdout), EOF);
    EXPECT_EQ(std::fflush(stdout), 0);
}

TEST(bqOStreamTargets, CloseTwiceIsSafe)
{
    TempFile file;
    bqOStream s;
    ASSERT_TRUE(s.addStream(file.bqPath(), false));
    s << msgError << "x" << msgEnd;
    s.close();
    s.close();  // must not close the same handle again
    EXPECT_EQ(file.contents(), "x");
}

TEST_F(bqOStreamGlobal, OpenFailureIsReportedAtLevelOne)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    g_ostrm.setOutLevel(1);
    bqString missing = "/nonexistent-dir-lumetra/none.ini";
    i_stream in(missing, IO_READ | IO_PATH_AS_GIVEN, true);
    EXPECT_FALSE(in.isOpen());
    o_stream out(missing, IO_WRITE | IO_PATH_AS_GIVEN, true);
    EXPECT_FALSE(out.isOpen());
    i_stream quiet(missing, IO_READ | IO_PATH_AS_GIVEN, false);
    io_stream noMode(missing, IO_PATH_AS_GIVEN, false);
    EXPECT_FALSE(noMode.isOpen());
    EXPECT_EQ(cap.text(),
        "-- Can't open file /nonexistent-dir-lumetra/none.ini to read: No such file or directory\n"
        "-- Can't open file /nonexistent-dir-lumetra/none.ini to write: No such file or directory\n");
    EXPECT_EQ(createOStream(missing, false), nullptr);
}

// A directory reads as nothing and opening a FIFO waits for a writer: both
// are refused at once, with the reason.
TEST_F(bqOStreamGlobal, ReadingSomethingThatIsNotAFileIsRefusedWithItsReason)
{
    TempDir dir("notfile");
    ASSERT_FALSE(dir.path().empty());
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    StreamCapture<bqOStream> cap(g_ostrm);
    g_ostrm.setOutLevel(1);
    i_stream fromDir(dir.path().c_str(), IO_READ | IO_PATH_AS_GIVEN, true);
    i_stream fromFifo(fifo.c_str(), IO_READ | IO_PATH_AS_GIVEN, true);
    EXPECT_FALSE(fromDir.isOpen());
    EXPECT_FALSE(fromFifo.isOpen());
    EXPECT_EQ(cap.text(),
        "-- Can't open file " + dir.path() + " to read: Is a directory\n" + "-- Can't open file " + fifo
            + " to read: not a regular file\n");
}

namespace {
bqString prefixIn(bqString path)
{
    return "in/" + path;
}
bqString prefixOut(bqString path)
{
    return "out/" + path;
}
}  // namespace

TEST_F(bqOStreamGlobal, PathsResolveThroughTheSeamUnlessGivenAsIs)
{
    EXPECT_STREQ(bqResolveInPath("a.ini").c_str(), "a.ini");
    bqSetPathResolvers(prefixIn, prefixOut);
    EXPECT_STREQ(bqResolveInPath("a.ini").c_str(), "in/a.ini");
    EXPECT_STREQ(bqResolveOutPath("a.txt").c_str(), "out/a.txt");
    {
        StreamCapture<bqOStream> cap(g_ostrm);
        g_ostrm.setOutLevel(1);
        i_stream in("/nonexistent-lumetra", IO_READ, true);
        o_stream out("/nonexistent-lumetra", IO_WRITE, true);
        o_stream given("/nonexistent-lumetra/x", IO_WRITE | IO_PATH_AS_GIVEN, true);
        EXPECT_EQ(cap.text(),
            "-- Can't open file in//nonexistent-lumetra to read: No such file or directory\n"
            "-- Can't open file out//nonexistent-lumetra to write: No such file or directory\n"
            "-- Can't open file /nonexistent-lumetra/x to write: No such file or directory\n");
    }
    bqSetPathResolvers(nullptr, nullptr);
    EXPECT_STREQ(bqResolveOutPath("a.txt").c_str(), "a.txt");
}

TEST(bqIoStream, FlagsSelectTheMode)
{
    TempFile file;
    file.write("first\n");
    {
        o_stream out(file.bqPath(), IO_WRITE | IO_APPEND | IO_PATH_AS_GIVEN, true);
        ASSERT_TRUE(out.isOpen());
        out << "second\n";
    }
    EXPECT_EQ(file.contents(), "first\nsecond\n");
    {
        // Read wins over write: the file is opened for reading and kept.
        i_stream in(file.bqPath(), IO_READ | IO_WRITE | IO_PATH_AS_GIVEN, true);
        ASSERT_TRUE(in.isOpen());
        bqString line;
        EXPECT_TRUE(in.getline(line));
        EXPECT_STREQ(line.c_str(), "first");
    }
    EXPECT_EQ(file.contents(), "first\nsecond\n");
    {
        o_stream out(file.bqPath(), IO_WRITE | IO_BINARY | IO_PATH_AS_GIVEN, true);
        ASSERT_TRUE(out.isOpen());
        out << "bin\r\n";
    }
    EXPECT_EQ(file.contents(), "bin\r\n");
}

TEST(bqIoStream, GetlineLongCrlfAndUnterminated)
{
    TempFile file;
    std::string longLine(600, 'x');
    std::string exact(511, 'y');
    std::string twice(1022, 'z');
    file.write(longLine + "\n" + "crlf\r\n" + "\n" + exact + "\n" + twice + "\n" + "last");
    i_stream in(file.bqPath(), IO_READ | IO_PATH_AS_GIVEN, true);
    ASSERT_TRUE(in.isOpen());

    std::vector<std::string> const want = {longLine, "crlf\r", "", exact, twice, "last"};
    bqString line;
    for (std::string const& expected : want) {
        ASSERT_TRUE(in.getline(line));
        EXPECT_EQ(std::string(line.c_str(), line.length()), expected);
    }
    EXPECT_FALSE(in.getline(line));
    EXPECT_TRUE(line.isEmpty());
}

TEST(bqIoStream, GetlineOnEmptyAndUnopenedStreams)
{
    TempFile empty;
    i_stream in(empty.bqPath(), IO_READ | IO_PATH_AS_GIVEN, true);
    bqString line("stale");
    EXPECT_FALSE(in.getline(line));
    EXPECT_TRUE(line.isEmpty());

    i_stream none("/nonexistent-lumetra", IO_READ | IO_PATH_AS_GIVEN, false);
    line = "stale";
    EXPECT_FALSE(none.getline(line));
    EXPECT_TRUE(line.isEmpty());
}

TEST(bqIoStream, StandardWrappers)
{
    EXPECT_EQ(c_out.getFile(), stdout);
    EXPECT_EQ(c_in.getFile(), stdin);
    {
        o_stream wrapper(stdout);
    }  // destroying a wrapper leaves stdout open
    EXPECT_EQ(std::fflush(stdout), 0);
}

// A full device accepts the open and refuses the data: whether the failure
// shows at the write, the flush or the close, the wrapper remembers it.
TEST(bqIoStreamFailure, WriteToFullDeviceIsRemembered)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    std::string const big(70000, 'x');  // more than any stdio buffer
    struct Case {
        char const* name;
        bool large;
        bool close;
    };
    Case const cases[] = {{"flush", false, false}, {"write", true, false}, {"close", false, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        o_stream out("/dev/full", IO_WRITE | IO_PATH_AS_GIVEN, true);
        ASSERT_TRUE(out.isOpen());
        EXPECT_STREQ(out.getPath().c_str(), "/dev/full");
        out << (c.large ? big.c_str() : "line\n");
        if (c.large) {
            EXPECT_TRUE(out.hasFailed());
        }
        if (c.close)
            out.closeFile();
        else
            out.flushFile();
        EXPECT_TRUE(out.hasFailed());
    }

    TempFile healthy;
    o_stream out(healthy.bqPath(), IO_WRITE | IO_PATH_AS_GIVEN, true);
    out << big.c_str();
    out.flushFile();
    out.closeFile();
    EXPECT_FALSE(out.hasFailed());
    EXPECT_EQ(healthy.contents(), big);
}

TEST_F(bqOStreamGlobal, CheckWritesReportsEachFailedFileOnce)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    bqOStream log;
    ASSERT_TRUE(log.addStream("/dev/full", false));
    TempFile good;
    ASSERT_TRUE(log.addStream(good.bqPath(), false));
    log << msgError << "text\n" << msgEnd;  // buffered: fails only when flushed

    StreamCapture<bqOStream> cap(g_ostrm);
    g_ostrm.setOutLevel(1);
    EXPECT_FALSE(log.checkWrites());
    EXPECT_EQ(cap.text(), "-- Can't write file /dev/full: No space left on device\n");
    EXPECT_EQ(good.contents(), "text\n");

    bqOStream healthy;
    TempFile other;
    ASSERT_TRUE(healthy.addStream(other.bqPath(), false));
    healthy << msgError << "text\n" << msgEnd;
    EXPECT_TRUE(healthy.checkWrites());
    EXPECT_EQ(cap.text(), "-- Can't write file /dev/full: No space left on device\n");
}

TEST_F(bqOStreamGlobal, OutputFilesAreHeldOncePerRunAndLostWhenReplaced)
{
    StreamCapture<bqOStream> messages(g_ostrm);
    g_ostrm.setOutLevel(1);
    TempFile file;
    file.write("results of an earlier run\n");
    {
        bqOStream first;
        ASSERT_TRUE(first.addStream(file.bqPath(), false));
        // The same file again, by either mode, is refused and left as the
        // first target wrote it.
        first << msgError << "kept\n" << msgEnd;
        first.flush();
        bqOStream second;
        EXPECT_FALSE(second.addStream(file.bqPath(), false));
        EXPECT_FALSE(second.addStream(file.bqPath(), true));
        EXPECT_EQ(file.contents(), "kept\n");
        EXPECT_TRUE(first.checkWrites());

        // Replaced under the run: what was written is lost.
        ASSERT_EQ(std::rename(file.path().c_str(), (file.path() + ".old").c_str()), 0);
        file.write("another file\n");
        EXPECT_FALSE(first.checkWrites());
        std::remove((file.path() + ".old").c_str());
    }
    // Closed, the file can be an output again.
    bqOStream third;
    EXPECT_TRUE(third.addStream(file.bqPath(), true));
    std::string const text = messages.text();
    std::string const named = "FATAL ERROR: output file " + file.path() + " is named twice in this run\n";
    EXPECT_EQ(text, named + named + "-- Lost file " + file.path() + ": deleted or replaced during the run\n");
}
