#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/bqCStream.h"
#include "supportTestFiles.h"

namespace {

// A table stream writing to a temporary file.
class bqCStreamTable : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_table.addStream(m_file.bqPath(), false)); }
    std::string written() { return m_file.contents(); }

    TempFile m_file;
    bqCStream m_table;
};

// Captures the warnings g_ostrm writes while the check runs.
class bqCStreamDuplicates : public bqCStreamTable {
protected:
    void SetUp() override
    {
        bqCStreamTable::SetUp();
        m_outLevel = g_ostrm.getOutLevel();
        g_ostrm.setOutLevel(3);
    }
    void TearDown() override { g_ostrm.setOutLevel(m_outLevel); }

    void line(std::initializer_list<char const*> cells)
    {
        for (char const* c : cells)
            m_table << c;
        m_table << "\n";
    }

    OutputLevel m_outLevel = 0;
};

}  // namespace

TEST_F(bqCStreamTable, CellsAndFills)
{
    m_table << "a"
            << "b"
            << "\n";
    m_table << "a" << bqString("b");
    m_table.lineOut(4);
    m_table << "a"
            << ""
            << "c"
            << "\n";
    m_table.lineOut(0);  // no cells: an empty line
    EXPECT_EQ(written(), "a,b\na,b,-,-\na,-,c\n\n");
    EXPECT_EQ(m_table.getLineNumber(), 4);
}

TEST_F(bqCStreamTable, OnlyExactNewlineEndsTheLine)
{
    m_table << "x\n"
            << "\n\n"
            << "\n";
    EXPECT_EQ(written(), "x\n,\n\n\n");
}

TEST_F(bqCStreamTable, ThirtyThreeCellsKeepThirtyTwo)
{
    std::string want;
    for (int i = 0; i < 33; ++i) {
        bqString cell;
        cell << i;
        m_table << cell;
        if (i < 32)
            want += (i ? "," : "") + std::to_string(i);
    }
    EXPECT_EQ(m_table.getColmCount(), 32);
    m_table << "\n";
    EXPECT_EQ(written(), want + "\n");

    // Cell counts above 32 are clamped.
    m_table << "a";
    m_table.lineOut(40);
    std::string dashes = "a";
    for (int i = 1; i < 32; ++i)
        dashes += ",-";
    EXPECT_EQ(written(), want + "\n" + dashes + "\n");
}

TEST_F(bqCStreamTable, SetColmAndGetColmBounds)
{
    struct Case {
        int index;
        bool valid;
    };
    Case const cases[] = {{0, true}, {31, true}, {32, false}, {1000, false}, {-1, false}};
    for (Case const& c : cases) {
        m_table.setColm(c.index, "v");
        bqString got("untouched");
        EXPECT_EQ(m_table.getColm(c.index, got), c.valid) << c.index;
        EXPECT_STREQ(got.c_str(), c.valid ? "v" : "untouched") << c.index;
    }
    m_table.tableFlush();

    // A cell set beyond the column count shows as "-" unless the count covers it.
    m_table.setColm(2, "late");
    m_table << "a";
    m_table.lineOut(3);
    m_table.setColm(1, "b");
    m_table << "a"
            << "x";
    m_table << "\n";
    EXPECT_EQ(written(), "a,-,-\na,x\n");
}

TEST_F(bqCStreamTable, PostponedLines)
{
    m_table << "p1"
            << "q1";
    m_table.linePostpone();
    m_table.setColm(2, "third");  // written through linePostponeOut's count
    m_table << "p2";
    m_table.linePostpone();
    EXPECT_EQ(m_table.getPostponedCount(), 2);
    EXPECT_EQ(written(), "");

    m_table << "now"
            << "\n";
    m_table.linePostponeOut(3);
    EXPECT_EQ(written(), "now\np1,q1,-\np2,-,third\n");
    EXPECT_EQ(m_table.getPostponedCount(), 0);
    EXPECT_EQ(m_table.getLineNumber(), 3);

    m_table << "e";
    m_table.linePostpone();
    m_table.linePostponeOut(0);  // zero cells: an empty line
    m_table.linePostponeOut(3);  // nothing left
    EXPECT_EQ(written(), "now\np1,q1,-\np2,-,third\n\n");

    // Counts above 32 are clamped as for lineOut.
    m_table << "z";
    m_table.linePostpone();
    m_table.linePostponeOut(99);
    std::string dashes = "z";
    for (int i = 1; i < 32; ++i)
        dashes += ",-";
    EXPECT_EQ(written(), "now\np1,q1,-\np2,-,third\n\n" + dashes + "\n");
}

TEST_F(bqCStreamTable, EveryTargetGetsEachLine)
{
    TempFile second;
    ASSERT_TRUE(m_table.addStream(second.bqPath(), false));
    int before = m_table.count();
    EXPECT_FALSE(m_table.addStream("/nonexistent-lumetra/t.csv", false));
    EXPECT_EQ(m_table.count(), before);
    m_table << "a"
            << "\n";
    EXPECT_EQ(written(), "a\n");
    EXPECT_EQ(second.contents(), "a\n");
}

TEST_F(bqCStreamDuplicates, ReportsFirstRepeatedPair)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    line({"before"});  // line 1, not stored
    m_table.identicalLinesStart(2);
    line({"1", "a", "10"});  // line 2
    line({"2", "a", "11"});  // line 3
    line({"1", "a", "12"});  // line 4: same first two cells as line 2
    line({"2", "a", "13"});  // line 5: same as line 3, not reported
    EXPECT_TRUE(m_table.identicalLinesStop());
    EXPECT_EQ(cap.text(), " Performance table warning:\n Lines 2 & 4 have identical parameters\n");
    EXPECT_EQ(m_table.getCheckWidth(), 0);
    EXPECT_EQ(g_ostrm.getMsgLevel(), msgPerformance);
}

TEST_F(bqCStreamDuplicates, DifferingComparedCellsAreNotReported)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    m_table.identicalLinesStart(2);
    line({"1", "a", "same"});
    line({"1", "b", "same"});
    line({"2", "a", "same"});
    EXPECT_FALSE(m_table.identicalLinesStop());  // switches off without a pair too
    EXPECT_EQ(m_table.getCheckWidth(), 0);
    EXPECT_EQ(cap.text(), "");

    // Off: nothing stored, nothing reported.
    line({"1", "a"});
    line({"1", "a"});
    EXPECT_FALSE(m_table.identicalLinesStop());
    EXPECT_EQ(cap.text(), "");
}

TEST_F(bqCStreamDuplicates, StopWithoutStoredLinesKeepsWidth)
{
    m_table.identicalLinesStart(40);
    EXPECT_EQ(m_table.getCheckWidth(), 32);
    EXPECT_FALSE(m_table.identicalLinesStop());
    EXPECT_EQ(m_table.getCheckWidth(), 32);

    // Postponed lines pass through lineOut and so enter the check.
    StreamCapture<bqOStream> cap(g_ostrm);
    m_table.identicalLinesStart(1);
    m_table << "k";
    m_table.linePostpone();
    m_table << "k";
    m_table.linePostpone();
    m_table.linePostponeOut(1);
    EXPECT_TRUE(m_table.identicalLinesStop());
    EXPECT_EQ(cap.text(), " Performance table warning:\n Lines 1 & 2 have identical parameters\n");
}

TEST(bqCStreamStore, ColumnWiseStore)
{
    bqLineStore store;
    bqString cells[bqCStream::maxColms];
    cells[0] = "a";
    cells[31] = "z";
    addStore(store, cells);
    cells[0] = "b";
    addStore(store, cells);
    EXPECT_EQ(getStoreCount(store), 2);

    bqStoreIterator it;
    resetStoreIterator(store, it);
    bqString out[bqCStream::maxColms];
    ASSERT_TRUE(getStoreNext(store, it, out));
    EXPECT_STREQ(out[0].c_str(), "a");
    EXPECT_STREQ(out[31].c_str(), "z");
    ASSERT_TRUE(getStoreNext(store, it, out));
    EXPECT_STREQ(out[0].c_str(), "b");
    EXPECT_FALSE(getStoreNext(store, it, out));
    clearStore(store);
    EXPECT_EQ(getStoreCount(store), 0);

    bqString x[3] = {"1", "2", "3"}, y[3] = {"1", "2", "4"};
    EXPECT_TRUE(bqCStream::identicalColms(x, y, 2));
    EXPECT_FALSE(bqCStream::identicalColms(x, y, 3));
    EXPECT_TRUE(bqCStream::identicalColms(x, y, 0));
}

TEST(bqUStream, WritesEveryTextFromTheStart)
{
    TempFile file;
    bqUStream u;
    ASSERT_TRUE(u.addStream(file.bqPath(), false));
    EXPECT_EQ(u.getOutLevel(), 1);
    EXPECT_EQ(u.getMsgLevel(), msgError);
    u << "title," << 3 << "\n";
    u.flush();
    EXPECT_EQ(file.contents(), "title,3\n");
}

TEST(bqUStream, RowsReachTheFileOnlyWhole)
{
    TempFile file;
    bqUStream u;
    ASSERT_TRUE(u.addStream(file.bqPath(), false));
    // A test's row is begun by its title and ended by its result.
    u << "first,Timing,";
    u.flush();
    EXPECT_EQ(file.contents(), "");
    u << "OK\nsecond,";
    u.flush();
    EXPECT_EQ(file.contents(), "first,Timing,OK\n");
    // A test that did not end leaves no half row.
    u.dropPartialLine();
    u << "third,OK\n";
    u.close();
    EXPECT_EQ(file.contents(), "first,Timing,OK\nthird,OK\n");
}

TEST_F(bqCStreamDuplicates, CheckWritesNamesTheTableThatLostLines)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(m_table.addStream("/dev/full", true));
    line({"a", "b"});
    EXPECT_EQ(written(), "a,b\n");

    StreamCapture<bqOStream> cap(g_ostrm);
    EXPECT_FALSE(m_table.checkWrites());
    EXPECT_EQ(cap.text(), "-- Can't write file /dev/full: No space left on device\n");

    bqCStream healthy;
    TempFile file;
    ASSERT_TRUE(healthy.addStream(file.bqPath(), false));
    healthy << "a"
            << "\n";
    EXPECT_TRUE(healthy.checkWrites());
    EXPECT_EQ(cap.text(), "-- Can't write file /dev/full: No space left on device\n");
}
