// The run title: processor line, title pairs, header box and table rows.
#include "bqRunTestSupport.h"
#include "support/bqCpu.h"
#include "support/bqHost.h"
#include "engine/bqRegLibInfo.h"
#include "engine/bqReportHeader.h"

namespace {

// Flattens the title into alternating name and value strings.
std::vector<std::string> strings(bqList<bqString> const& list)
{
    std::vector<std::string> all;
    for (bqString const& s : list)
        all.push_back(s.c_str());
    return all;
}

// Swaps in a library information list of its own for one case.
class LibInfoSwap {
public:
    // Nulls the global so that registering these lines builds a fresh list.
    explicit LibInfoSwap(std::vector<char const*> lines) : m_saved(g_pLibInfoList)
    {
        g_pLibInfoList = nullptr;
        for (char const* line : lines)
            bqRegLibInfo(line);
    }
    // Deletes only the list built for this case and puts back the one saved on entry.
    ~LibInfoSwap()
    {
        delete g_pLibInfoList;
        g_pLibInfoList = m_saved;
    }

private:
    bqStringList* m_saved;
};

class ReportHeader : public EngineRunFixture {
protected:
    // The fixture's start time kStart is what the title shows as its Start pair.
    void SetUp() override
    {
        EngineRunFixture::SetUp();
        // Saved here and restored in TearDown, so a case that installs namedCpu does not leak it
        // into later cases.
        m_savedHook = bqCpuNameHook;
        m_list.m_startTime = kStart;
    }
    void TearDown() override
    {
        bqCpuNameHook = m_savedHook;
        EngineRunFixture::TearDown();
    }

    // A title with fixed facts, as a machine would give them.
    static void fixedFacts(bqReportTitle& title, bool withStart)
    {
        title.clear();
        title.addPair("CPU", "Kelvo Test 2 Duo, 4x2.93 GHz, Max cache size 8192 K");
        title.addPair("OS", "Linux (6.1.0, x86_64)");
        title.addPair("Computer", "bench-host");
        title.addPair("Library", "tvkm, 1.0.0, Jan 1 2026");
        title.addPair("Library", "tvkcore, 1.0.0, Jan 1 2026");
        if (withStart)
            title.addPair("Start", "Tue Nov 14 22:13:20 2023");
    }

    bqString (*m_savedHook)(TvkCpuType) = nullptr;
    bqTestList m_list;
};

// Records which type the name hook was asked for.
TvkCpuType s_askedType = tvkCpuNoType;
bqString namedCpu(TvkCpuType type)
{
    s_askedType = type;
    return "Kelvo Test";
}

TvkCpuType cpuType23()
{
    return static_cast<TvkCpuType>(0x23);
}

// MHz counts of 1000 and over are shown as GHz with trailing zeros dropped (2933 gives 2.93, 1000
// gives 1), lower counts stay in MHz, and a count prefix appears only above one processor. Cache
// bytes are divided by 1024 and rounded down (8<<20 gives 8192 K, 1000 gives 0 K). A cache of zero
// bytes leaves the text after the comma empty, and a frequency of 0 shows "?".
TEST(CpuLine, CountFrequencyAndCache)
{
    struct Case {
        int processors, freqMHz, cacheBytes;
        char const* expected;
    } const cases[] = {
        {4, 2933, 8 << 20, "P, 4x2.93 GHz, Max cache size 8192 K"},
        {1, 800, 0, "P, 800 MHz, "},
        {1, 999, 0, "P, 999 MHz, "},
        {2, 1000, 0, "P, 2x1 GHz, "},
        {1, 2400, 1000, "P, 2.4 GHz, Max cache size 0 K"},
        {8, 3000, 6 * 1024 * 1024 + 1023, "P, 8x3 GHz, Max cache size 6144 K"},
        // The estimate was cut short by a stop request.
        {8, 0, 0, "P, 8x? MHz, "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_STREQ(bqCpuLine("P", c.processors, c.freqMHz, c.cacheBytes).c_str(), c.expected);
    }
}

TEST_F(ReportHeader, ProcessorLineTakesItsNameThroughTheHook)
{
    bqCpuTicker::m_freqMHz = 2400;
    // Without a hook, a code with no name is reported by its number.
    EXPECT_STREQ(bqCpuNameByCode(static_cast<TvkCpuType>(35)).c_str(), "Processor type 35");

    bqCpuNameHook = namedCpu;
    // The query pointer is swapped only around cpuInfo and restored at once, so a failing check
    // cannot leave it replaced.
    TvkCpuType (*const saved)() = tvk_GetCpuType;
    tvk_GetCpuType = cpuType23;
    s_askedType = tvkCpuNoType;
    bqString const line = cpuInfo();
    tvk_GetCpuType = saved;
    EXPECT_EQ(s_askedType, 0x23);
    EXPECT_STREQ(
        line.c_str(), bqCpuLine("Kelvo Test", bqGetNumOfProcessors(), 2400, bqGetMaxCacheSizeB()).c_str());

    // Before the core-library pointers are filled the own query answers.
    tvk_GetCpuType = nullptr;
    // With the pointer null, cpuInfo asks bq_tvkGetCpuType instead, and that type is what reaches
    // the hook.
    cpuInfo();
    tvk_GetCpuType = saved;
    EXPECT_EQ(s_askedType, bq_tvkGetCpuType());
}

// Pairs come in the order CPU, OS, Computer, one Library pair per distinct line, then Start, so
// the repeated tvkm line appears once.
TEST_F(ReportHeader, PairsInOrderWithOneLibraryPairPerDistinctLine)
{
    bqCpuTicker::m_freqMHz = 2400;
    bqCpuNameHook = namedCpu;
    {
        LibInfoSwap libs(
            {"tvkm, 1.0.0, Jan 1 2026", "tvkm, 1.0.0, Jan 1 2026", "tvkcore, 1.0.0, Jan 1 2026"});
        bqReportTitle title(m_list);
        std::vector<std::string> const expected = {"CPU", cpuInfo().c_str(), "OS", bqOS().text(), "Computer",
            bqHost().text(), "Library", "tvkm, 1.0.0, Jan 1 2026", "Library", "tvkcore, 1.0.0, Jan 1 2026",
            "Start", "Tue Nov 14 22:13:20 2023"};
        EXPECT_EQ(strings(title), expected);
    }
    {
        LibInfoSwap none({});
        bqReportTitle title(m_list);
        std::vector<std::string> const all = strings(title);
        // With no library lines there are four pairs, eight strings, with Computer at index 4 and
        // Start at index 6.
        ASSERT_EQ(all.size(), 8u);
        EXPECT_EQ(all[4], "Computer");
        EXPECT_EQ(all[6], "Start");
    }
}

// Names are padded to the width of "Computer", a Test line taken from the list is added before the
// end, and the Start time is written without its name, flush against the right border.
TEST_F(ReportHeader, HeaderBox)
{
    bqCpuTicker::m_freqMHz = 2400;
    bqReportTitle title(m_list);
    fixedFacts(title, true);
    StreamCapture<bqOStream> out(g_ostrm);
    // The box pushes an output level of its own; the depth check shows it is popped again.
    int const depth = g_ostrm.levelDepth();
    g_ostrm << title;
    EXPECT_EQ(g_ostrm.levelDepth(), depth) << "the level pushed for the box is popped";
    EXPECT_EQ(out.text(),
        std::string(kRule)
            + "| CPU      : Kelvo Test 2 Duo, 4x2.93 GHz, Max cache size 8192 K              |\n"
              "| OS       : Linux (6.1.0, x86_64)                                            |\n"
              "| Computer : bench-host                                                       |\n"
              "| Library  : tvkm, 1.0.0, Jan 1 2026                                          |\n"
              "| Library  : tvkcore, 1.0.0, Jan 1 2026                                       |\n"
              "| Test     : Timing                                                           |\n"
              "|                                                     Tue Nov 14 22:13:20 2023|\n"
            + kRule);
}

// With no Start pair, the Test line is the last line before the closing rule.
TEST_F(ReportHeader, BoxWithoutStartEndsWithTheTestLine)
{
    bqCpuTicker::m_freqMHz = 2400;
    bqReportTitle title(m_list);
    fixedFacts(title, false);
    StreamCapture<bqOStream> out(g_ostrm);
    g_ostrm << title;
    std::string const text = out.text();
    std::string const tail
        = "| Test     : Timing                                                           |\n"
        + std::string(kRule);
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Both the CSV stream and the summary stream get one "name,value" row per pair, with the commas
// inside values left unquoted and no Test row.
TEST_F(ReportHeader, TableRowsAndSummaryTableLines)
{
    bqCpuTicker::m_freqMHz = 2400;
    bqReportTitle title(m_list);
    fixedFacts(title, true);
    std::string const lines = "CPU,Kelvo Test 2 Duo, 4x2.93 GHz, Max cache size 8192 K\n"
                              "OS,Linux (6.1.0, x86_64)\n"
                              "Computer,bench-host\n"
                              "Library,tvkm, 1.0.0, Jan 1 2026\n"
                              "Library,tvkcore, 1.0.0, Jan 1 2026\n"
                              "Start,Tue Nov 14 22:13:20 2023\n";
    {
        StreamCapture<bqCStream> csv(g_cstrm);
        g_cstrm << title;
        EXPECT_EQ(csv.text(), lines) << "every pair a row, no Test row";
    }
    {
        StreamCapture<bqUStream> sum(g_ustrm);
        g_ustrm << title;
        EXPECT_EQ(sum.text(), lines);
    }
}

}  // namespace
