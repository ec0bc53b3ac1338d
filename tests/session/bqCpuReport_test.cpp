// The processor-information test: the report on this machine, and recorded
// processors played back through the identification hook.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/corePointers.h"
#include "tests/support/fakeCpu.h"
#include "session/bqCpuTest.h"
#include "support/bqCpu.h"
#include "support/bqHost.h"
#include "support/bqOStream.h"
#include "engine/bqReportHeader.h"
#include "engine/bqTest.h"
#include "tests/common/streamCapture.h"

using namespace fake;

namespace {

// Rules 79 characters wide: stars frame the report, equals signs open each section, and dashes sit
// under the feature-table header and above each cache.
const std::string STARS(79, '*'), EQUALS(79, '='), DASHES(79, '-');
// How the report opens on a processor that is not a Kelvo one.
const std::string OTHER_VENDOR_BANNER = STARS
    + "\n"
      "    Kelvo(R) Processor Identification\n"
      "    Got by CPUID Instruction Functions\n"
      "\n"
      "    ATTENTION! It is not Genuine Kelvo processor.\n"
      "    Information below may be inadequate.\n"
    + STARS
    + "\n"
      "\n";

// The core library's feature queries, replaced for the test's lifetime.
struct FakeFeatures {
    // Kept in static members because the tvk_ pointers take plain functions, which cannot carry
    // state of their own.
    static inline TvkStatus status = 0;
    static inline Tvk64u mask = 0, enabled = 0;
    // Hands out the configured mask and status; the second output is never written.
    static TvkStatus getFeatures(Tvk64u* m, Tvk32u*)
    {
        *m = mask;
        return status;
    }
    static Tvk64u getEnabled() { return enabled; }
};

class CpuReport : public ::testing::Test {
protected:
    // Saves the name hook before any test swaps it. The cache-size query is cleared as well, so
    // each test decides for itself whether the core library answers with a size.
    void SetUp() override
    {
        m_nameHook = bqCpuNameHook;
        useFeatures(-2, 0, 0);  // no core library
        tvk_GetMaxCacheSizeB = nullptr;
    }
    void TearDown() override { bqCpuNameHook = m_nameHook; }
    static void useFeatures(TvkStatus status, Tvk64u mask, Tvk64u enabled)
    {
        FakeFeatures::status = status;
        FakeFeatures::mask = mask;
        FakeFeatures::enabled = enabled;
        tvk_GetCpuFeatures = FakeFeatures::getFeatures;
        tvk_GetEnabledCpuFeatures = FakeFeatures::getEnabled;
    }
    // Runs the information test once and returns everything it printed at the given level; the
    // default 7 also shows performance-level lines such as the largest leaves, which msgError
    // hides.
    static std::string report(OutputLevel level = 7)
    {
        __bqKelvoCpuTest test("__bqKelvoCpuTest", "__bqKelvoCpu", "Kelvo CPU information", __FILE__);
        OstrmCapture capture(level);
        test.loopData();
        return capture.text();
    }

    CorePointersKeeper m_pointers;  // every tvk_ pointer back after the test
    decltype(bqCpuNameHook) m_nameHook;
};

// Reads a report line by line against expectations; the first mismatch is
// reported with its line number and ends the reading.
class Lines {
public:
    // getline drops each line feed, so a report ending in one yields no empty last line; the check
    // makes sure the final line was terminated too.
    explicit Lines(const std::string& text)
    {
        EXPECT_TRUE(text.empty() || text.back() == '\n') << "report does not end with a line feed";
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line))
            m_lines.push_back(line);
    }
    bool done() const { return m_pos >= m_lines.size(); }
    // Looks ahead without moving; past the end it returns a marker text that then shows in failure
    // messages.
    std::string peek(size_t ahead = 0) const
    {
        return m_pos + ahead < m_lines.size() ? m_lines[m_pos + ahead] : std::string("<end of report>");
    }
    // The next line must match the pattern.
    void expect(const std::string& pattern)
    {
        if (m_failed)
            return;
        if (!next(pattern)) {
            m_failed = true;
            ADD_FAILURE() << "line " << m_pos + 1 << ": \"" << peek() << "\" does not match /" << pattern
                          << "/";
        }
    }
    void expectText(const std::string& text) { expect(quote(text)); }
    // Takes the next line when it matches.
    bool next(const std::string& pattern)
    {
        if (m_failed || done() || !std::regex_match(m_lines[m_pos], std::regex(pattern)))
            return false;
        ++m_pos;
        return true;
    }
    bool failed() const { return m_failed; }

    // Puts a backslash before each regular-expression special character, the backslash included,
    // so a fixed text matches only itself.
    static std::string quote(const std::string& text)
    {
        static const std::string special = R"(\^$.|?*+()[]{})";
        std::string out;
        for (char c : text) {
            if (special.find(c) != std::string::npos)
                out += '\\';
            out += c;
        }
        return out;
    }

private:
    std::vector<std::string> m_lines;
    size_t m_pos = 0;
    bool m_failed = false;
};

// A value printed "%-4d": at least four characters, blank-padded.
const std::string PAD4 = R"((\d {3}|\d{2} {2}|\d{3} |\d{4,}))";

// Listed in the order the report prints its feature rows; expectReportStructure expects one row
// for each name.
const char* const featureNames[] = {
    "tvkCPUID_MMX",
    "tvkCPUID_SSE",
    "tvkCPUID_SSE2",
    "tvkCPUID_SSE3",
    "tvkCPUID_SSSE3",
    "tvkCPUID_MOVBE",
    "tvkCPUID_SSE41",
    "tvkCPUID_SSE42",
    "tvkCPUID_AVX",
    "tvkAVX_ENABLEDBYOS",
    "tvkCPUID_AES",
    "tvkCPUID_CLMUL",
    "tvkCPUID_KNEXT",
    "tvkCPUID_RDRAND",
    "tvkCPUID_F16C",
    "tvkCPUID_AVX2",
    "tvkCPUID_ADCOX",
    "tvkCPUID_RDSEED",
    "tvkCPUID_PREFETCHW",
    "tvkCPUID_SHA",
};

// A section opens with an empty line, a rule of equals signs and the indented title.
void expectSectionTitle(Lines& lines, const char* title)
{
    lines.expect("");
    lines.expectText(EQUALS);
    lines.expectText(title);
}

// Caches the processor lists in leaf 4, read directly: the walk ends at
// the first type 0 and after 32 sub-leaves.
int listedLeaf4Caches()
{
    int caches = 0;
    while (caches < 32 && CPUID(4, caches).getBits(0, 4, 0) != 0)
        ++caches;
    return caches;
}

// The structure of the whole report, deciding its optional parts by the
// leaves this processor offers.
void expectReportStructure(const std::string& text, bool withFeatures)
{
    // Optional parts are decided from the processor itself through validFunction, so the same
    // checks fit this machine and every recording.
    Lines lines(text);
    lines.expectText(STARS);
    lines.expectText("    Kelvo(R) Processor Identification");
    lines.expectText("    Got by CPUID Instruction Functions");
    // The two warning lines, after an empty line, appear only when the vendor is not the genuine
    // one.
    if (!tvk_is_GenuineKelvo()) {
        lines.expect("");
        lines.expectText("    ATTENTION! It is not Genuine Kelvo processor.");
        lines.expectText("    Information below may be inadequate.");
    }
    lines.expectText(STARS);
    lines.expect("");
    // These lines require the report to be taken at level 7, as every caller here does; each shows
    // eight upper-case hex digits.
    lines.expect("Largest Standard Function 0x[0-9A-F]{8}");
    lines.expect("Largest Extended Function 0x[0-9A-F]{8}");
    // The vendor text is at most 12 characters and the brand at most 48, with no zero byte
    // printed.
    lines.expect("Vendor-ID      [^\\x00]{0,12}");
    if (validFunction(0x80000004u))
        lines.expect("Brand String   [^\\x00]{0,48}");

    if (validFunction(1)) {
        expectSectionTitle(lines, "    Processor Identification Signature");
        lines.expect("");
        lines.expect(R"(Family   \d+)");
        lines.expect(R"(Model    \d+)");
        lines.expect(R"(Stepping \d+)");
        lines.expect(R"(Type     [0-3])");
        // Optional: the recorded other-vendor processor, whose leaf-1 EBX has a zero low byte,
        // prints no Brand ID line, while the recorded Kelvo one prints 0x0C.
        lines.next(R"(Brand ID 0x[0-9A-F]{2})");

        expectSectionTitle(lines, "    Multi Threading Features");
        lines.expect("");
        lines.expect("Simultaneous multi-threading or core multi-processing is supported|"
                     "Neither simultaneous multi-threading nor core multi-processing is supported");
        lines.expect(R"(Logical Processors \d+ - Number of logical processors per physical package)");
        // Optional, and when present the core count starts at 1.
        lines.next(R"(Cores per Package  [1-9]\d* - Maximum number of processor cores per package)");
    }
    if (validFunction(4)) {
        expectSectionTitle(lines, "    Deterministic Cache Parameters");
        int caches = 0;
        // Another cache block begins with an empty line followed by dashes; anything else ends the
        // list, including the next section's empty line and equals signs.
        while (!lines.failed() && lines.peek() == "" && lines.peek(1) == DASHES) {
            lines.expect("");
            lines.expectText(DASHES);
            lines.expect(R"(    (Data Cache|Instruction Cache|Unified Cache|Cache Type \d+))");
            lines.expect("");
            lines.expect(R"(Cache Level       [0-7])");
            lines.expect(R"(Cache Size Kb     \d+)");
            lines.expect("Threads Sharing   " + PAD4 + " - Maximum number of threads sharing this cache");
            lines.expect(R"(Number of Sets    \d+)");
            lines.expect("Line Size         " + PAD4 + " - System coherency line size");
            lines.expect("Line Partitions   " + PAD4 + " - Physical line partitions");
            lines.expect("Associativity     " + PAD4 + " - Ways of associativity");
            // Each of these four lines appears only when the cache has that property, always in
            // this order.
            lines.next("Fully Associative cache");
            lines.next("Self Initializing cache level");
            lines.next("Cache is inclusive to lower cache levels");
            lines.next("WBINVD/INVD behavior on lower level caches");
            ++caches;
        }
        // Some processors list no cache here at all (leaf 4 valid but empty).
        EXPECT_EQ(caches, listedLeaf4Caches());
    }
    if (validFunction(0x80000006u)) {
        expectSectionTitle(lines, "    Extended L2 Cache Features");
        lines.expect("");
        lines.expect(R"(L2 Cache Size Kb       \d+)");
        lines.expect(R"(L2 Cache Line Size     \d+)");
        // A named associativity, or for any other value the code in two hex digits.
        lines.expect("L2 Cache Associativity (Disabled|Direct mapped|2-Way|4-Way|8-Way|16-Way|"
                     "Fully associative|code 0x[0-9A-F]{2})");
    }
    if (withFeatures) {
        expectSectionTitle(lines, "    Feature Flags");
        lines.expectText("    got by tvkGetCpuFeatures & tvkGetEnabledCpuFeatures");
        lines.expect("");
        lines.expectText("Features            CPU  Enabled  Info");
        lines.expectText(DASHES);
        for (const char* name : featureNames) {
            std::string padded = name;
            padded.resize(20, ' ');
            // Each row is the name padded to 20 columns, the CPU and Enabled digits, then an
            // information column that starts with a non-blank and is 45 characters long in all.
            lines.expect(Lines::quote(padded) + "[01]    [01]        [^ ].{44}");
        }
        // Optional: printed only when the mask holds bits that no row named.
        lines.next("Unknown flags       [0-9a-f]+");
    }
    lines.expectText(STARS);
    lines.expect("");
    // Nothing may follow the closing rule and its empty line.
    EXPECT_TRUE(lines.done()) << "unexpected line: " << lines.peek();
}

}  // namespace

// ---- this machine ----------------------------------------------------------

TEST_F(CpuReport, ThisProcessorFollowsTheReportLayout)
{
    // With the real core-library queries in place, the feature table must appear.
    tvk_GetCpuFeatures = tvkGetCpuFeatures;
    tvk_GetEnabledCpuFeatures = tvkGetEnabledCpuFeatures;
    expectReportStructure(report(), true);
}

TEST_F(CpuReport, WithoutCoreLibraryTheFeatureTableIsLeftOut)
{
    // With the fixture's status -2, the report leaves out the whole Feature Flags section.
    std::string text = report();
    expectReportStructure(text, false);
    EXPECT_EQ(text.find("Feature Flags"), std::string::npos);
}

TEST_F(CpuReport, RunAsATestPrintsAtErrorLevelAndSucceeds)
{
    __bqKelvoCpuTest test(
        "__bqKelvoCpuTest", "__bqKelvoCpu", "Kelvo CPU information", "session/bqSession.cpp");
    EXPECT_STREQ(test.m_funcName.c_str(), "__bqKelvoCpu");
    EXPECT_STREQ(test.m_testInfo.m_testClass.c_str(), "__bqKelvoCpuTest");
    EXPECT_STREQ(test.m_testInfo.m_testDescr.c_str(), "Kelvo CPU information");

    // The test must leave the output-level stack exactly as deep as it found it.
    int depth = g_ostrm.levelDepth();
    // Cleared first so the OK checked below can only come from this run.
    bqTest::m_currentResult = BQ_RES_UNDEFINED;
    std::string text;
    {
        OstrmCapture capture(msgError);
        test.loopData();
        text = capture.text();
    }
    EXPECT_EQ(bqTest::m_currentResult, BQ_RES_OK);
    EXPECT_EQ(g_ostrm.levelDepth(), depth);
    EXPECT_NE(text.find("    Kelvo(R) Processor Identification\n"), std::string::npos);
    EXPECT_NE(text.find("\nVendor-ID      "), std::string::npos);
    // The largest leaves are performance-level lines.
    EXPECT_EQ(text.find("Largest Standard Function"), std::string::npos);
    EXPECT_EQ(text.find("Largest Extended Function"), std::string::npos);
}

// ---- recorded processors ---------------------------------------------------

TEST_F(CpuReport, RecordedKelvoProcessorGivesTheWholeReport)
{
    const char brand[] = "Kelvo(R) Core K7 CPU @ 3.00GHz";
    // Leaf 4 worked numbers: data cache 8 ways x 1 partition x 64-byte lines x 64 sets = 32768
    // bytes = 32 Kb; unified 16 x 2 x 64 x 1024 = 2048 Kb; the unnamed type reads 1 for each
    // field, 1 byte in all, printed as 0 Kb. Leaf 11 gives 2 threads a core and 8 logical
    // processors, hence 8 / 2 = 4 cores.
    FakeCpu cpu({
        FakeCpu::vendorLeaf(KELVO, 0x0B),
        {1, 0, FakeCpu::signature(6, 0xA, 0, 1, 5), (8u << 16) | 0x0C, 0,
            EDX_MMX | EDX_SSE | EDX_SSE2 | EDX_HTT},
        // data: level 1, self initialising, 2 threads, 4 cores; 8 ways x 64 B x 64 sets
        {4, 0, 1u | (1u << 5) | (1u << 8) | (1u << 14) | (3u << 26), (7u << 22) | 63u, 63, 0},
        // unified: level 2, fully associative, 16 threads; 16 ways x 2 partitions x 64 B x 1024 sets
        {4, 1, 3u | (2u << 5) | (1u << 9) | (15u << 14) | (3u << 26), (15u << 22) | (1u << 12) | 63u, 1023,
            3},
        // a type this report has no name for, all fields at their minimum
        {4, 2, 5u | (3u << 5), 0, 0, 0},
        {11, 0, 0, 2, 0, 0},
        {11, 1, 0, 8, 0, 0},
        {0x80000000u, 0, 0x80000006u, 0, 0, 0},
        {0x80000006u, 0, 0, 0, (256u << 16) | (6u << 12) | 64u, 0},
    });
    // brandLeaves spreads the text over the brand leaves; sizeof - 1 leaves out the terminating
    // zero.
    for (FakeLeaf leaf : brandLeaves(brand, sizeof brand - 1))
        cpu.add(leaf);
    // Unknown bits: 0x100000 | 1 << 40 = 0x10000100000, printed as Unknown flags 10000100000; AVX
    // is in the CPU mask but not in the enabled one, so its row reads 1 0.
    useFeatures(0, tvkCPUID_MMX | tvkCPUID_SSE | tvkCPUID_SSE2 | tvkCPUID_AVX | 0x100000ull | (1ull << 40),
        tvkCPUID_MMX | tvkCPUID_SSE | tvkCPUID_SSE2);

    // Extended leaf: ECX = 256 << 16 | 6 << 12 | 64 gives 256 Kb, associativity code 6 shown as
    // 8-Way, and 64-byte lines; Brand ID 0x0C is the low byte of leaf-1 EBX.
    std::string expected = STARS
        + "\n"
          "    Kelvo(R) Processor Identification\n"
          "    Got by CPUID Instruction Functions\n"
        + STARS
        + "\n"
          "\n"
          "Largest Standard Function 0x0000000B\n"
          "Largest Extended Function 0x80000006\n"
          "Vendor-ID      GenuineKelvo\n"
          "Brand String   Kelvo(R) Core K7 CPU @ 3.00GHz\n"
          "\n"
        + EQUALS
        + "\n"
          "    Processor Identification Signature\n"
          "\n"
          "Family   6\n"
          "Model    26\n"
          "Stepping 5\n"
          "Type     0\n"
          "Brand ID 0x0C\n"
          "\n"
        + EQUALS
        + "\n"
          "    Multi Threading Features\n"
          "\n"
          "Simultaneous multi-threading or core multi-processing is supported\n"
          "Logical Processors 8 - Number of logical processors per physical package\n"
          "Cores per Package  4 - Maximum number of processor cores per package\n"
          "\n"
        + EQUALS
        + "\n"
          "    Deterministic Cache Parameters\n"
          "\n"
        + DASHES
        + "\n"
          "    Data Cache\n"
          "\n"
          "Cache Level       1\n"
          "Cache Size Kb     32\n"
          "Threads Sharing   2    - Maximum number of threads sharing this cache\n"
          "Number of Sets    64\n"
          "Line Size         64   - System coherency line size\n"
          "Line Partitions   1    - Physical line partitions\n"
          "Associativity     8    - Ways of associativity\n"
          "Self Initializing cache level\n"
          "\n"
        + DASHES
        + "\n"
          "    Unified Cache\n"
          "\n"
          "Cache Level       2\n"
          "Cache Size Kb     2048\n"
          "Threads Sharing   16   - Maximum number of threads sharing this cache\n"
          "Number of Sets    1024\n"
          "Line Size         64   - System coherency line size\n"
          "Line Partitions   2    - Physical line partitions\n"
          "Associativity     16   - Ways of associativity\n"
          "Fully Associative cache\n"
          "Cache is inclusive to lower cache levels\n"
          "WBINVD/INVD behavior on lower level caches\n"
          "\n"
        + DASHES
        + "\n"
          "    Cache Type 5\n"
          "\n"
          "Cache Level       3\n"
          "Cache Size Kb     0\n"
          "Threads Sharing   1    - Maximum number of threads sharing this cache\n"
          "Number of Sets    1\n"
          "Line Size         1    - System coherency line size\n"
          "Line Partitions   1    - Physical line partitions\n"
          "Associativity     1    - Ways of associativity\n"
          "\n"
        + EQUALS
        + "\n"
          "    Extended L2 Cache Features\n"
          "\n"
          "L2 Cache Size Kb       256\n"
          "L2 Cache Line Size     64\n"
          "L2 Cache Associativity 8-Way\n"
          "\n"
        + EQUALS
        + "\n"
          "    Feature Flags\n"
          "    got by tvkGetCpuFeatures & tvkGetEnabledCpuFeatures\n"
          "\n"
          "Features            CPU  Enabled  Info\n"
        + DASHES
        + "\n"
          "tvkCPUID_MMX        1    1        Kelvo Architecture MMX technology supported  \n"
          "tvkCPUID_SSE        1    1        Streaming SIMD Extensions                    \n"
          "tvkCPUID_SSE2       1    1        Streaming SIMD Extensions 2                  \n"
          "tvkCPUID_SSE3       0    0        Streaming SIMD Extensions 3                  \n"
          "tvkCPUID_SSSE3      0    0        Supplemental Streaming SIMD Extensions 3     \n"
          "tvkCPUID_MOVBE      0    0        The processor supports MOVBE instruction     \n"
          "tvkCPUID_SSE41      0    0        Streaming SIMD Extensions 4.1                \n"
          "tvkCPUID_SSE42      0    0        Streaming SIMD Extensions 4.2                \n"
          "tvkCPUID_AVX        1    0        Advanced Vector Extensions instruction set   \n"
          "tvkAVX_ENABLEDBYOS  0    0        The operating system supports AVX            \n"
          "tvkCPUID_AES        0    0        AES instruction                              \n"
          "tvkCPUID_CLMUL      0    0        PCLMULQDQ instruction                        \n"
          "tvkCPUID_KNEXT      0    0        Kelvo Next processor family                  \n"
          "tvkCPUID_RDRAND     0    0        Read Random Number instructions              \n"
          "tvkCPUID_F16C       0    0        Float16 instructions                         \n"
          "tvkCPUID_AVX2       0    0        Advanced Vector Extensions 2 instruction set \n"
          "tvkCPUID_ADCOX      0    0        ADCX and ADOX instructions                   \n"
          "tvkCPUID_RDSEED     0    0        The RDSEED instruction                       \n"
          "tvkCPUID_PREFETCHW  0    0        The PREFETCHW instruction                    \n"
          "tvkCPUID_SHA        0    0        SHA new instructions                         \n"
          "Unknown flags       10000100000\n"
        + STARS
        + "\n"
          "\n";
    // The whole report must match byte for byte, including the trailing blanks of the information
    // column.
    EXPECT_EQ(report(), expected);
}

TEST_F(CpuReport, OtherVendorWithFewLeaves)
{
    // Largest standard leaf 3: no deterministic cache leaf, no extended
    // leaves; the logical-processor count of leaf 1 is not consulted.
    FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 3),
        {1, 0, FakeCpu::signature(15, 2, 1, 0, 9) | (1u << 12), 4u << 16, 0, EDX_SSE | EDX_HTT}});
    // At msgError the largest-leaf lines are hidden, so the vendor line follows the banner
    // directly; with no extended leaves there is no brand line, and with a zero low byte no Brand
    // ID line.
    std::string expected = OTHER_VENDOR_BANNER
        + "Vendor-ID      OtherVendor!\n"
          "\n"
        + EQUALS
        + "\n"
          "    Processor Identification Signature\n"
          "\n"
          "Family   16\n"
          "Model    2\n"
          "Stepping 9\n"
          "Type     1\n"
          "\n"
        + EQUALS
        + "\n"
          "    Multi Threading Features\n"
          "\n"
          "Neither simultaneous multi-threading nor core multi-processing is supported\n"
          "Logical Processors 1 - Number of logical processors per physical package\n"
          "Cores per Package  1 - Maximum number of processor cores per package\n"
        + STARS
        + "\n"
          "\n";
    EXPECT_EQ(report(msgError), expected);
}

TEST_F(CpuReport, AmdLikeProcessorListsNoDeterministicCache)
{
    AmdLikeCpu cpu;
    std::string expected = OTHER_VENDOR_BANNER
        + "Vendor-ID      AuthenticAMD\n"
          "Brand String   "
        + AMD_LIKE_BRAND
        + "\n"
          "\n"
        + EQUALS
        + "\n"
          "    Processor Identification Signature\n"
          "\n"
          "Family   25\n"
          "Model    1\n"
          "Stepping 0\n"
          "Type     0\n"
          "\n"
        + EQUALS
        + "\n"
          "    Multi Threading Features\n"
          "\n"
          "Simultaneous multi-threading or core multi-processing is supported\n"
          "Logical Processors 16 - Number of logical processors per physical package\n"
          "Cores per Package  1 - Maximum number of processor cores per package\n"
          // Leaf 4 is valid, so its section is there, with no cache in it.
          "\n"
        + EQUALS
        + "\n"
          "    Deterministic Cache Parameters\n"
          "\n"
        + EQUALS
        + "\n"
          "    Extended L2 Cache Features\n"
          "\n"
          "L2 Cache Size Kb       1024\n"
          "L2 Cache Line Size     64\n"
          "L2 Cache Associativity 8-Way\n"
        + STARS
        + "\n"
          "\n";
    const std::string text = report(msgError);
    EXPECT_EQ(text, expected);
    // The same processor, reported at the default level, must also fit the general layout.
    expectReportStructure(report(), false);

    // The processor line names the type by features and, with no core
    // library to name the cache size, ends after the frequency.
    tvk_GetCpuType = bq_tvkGetCpuType;
    // Routes the type query and the name hook through this program's own table so that cpuInfo
    // builds its line from the recorded leaves; the fixture puts both back.
    bqCpuNameHook = bqCpuType::cpuName;
    const std::string line = cpuInfo().c_str();
    // rfind with position 0 returning 0 is a starts-with check.
    EXPECT_EQ(line.rfind("processors with Advanced Vector Extensions, ", 0), 0u) << line;
    EXPECT_EQ(line.find("Max cache size"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 2), ", ") << line;
}

TEST_F(CpuReport, ProcessorLineNamesTheCacheSizeOnEitherVendor)
{
    tvk_GetCpuType = bq_tvkGetCpuType;
    bqCpuNameHook = bqCpuType::cpuName;
    // Each case pairs recorded leaves with a core-library answer; the line must end with the size
    // in whole Kb (bytes / 1024, so 1048576 bytes gives 1024 K) or, when there is no size, with
    // the bare separator ", ".
    for (const CacheAnswerCase& c : cacheAnswerCases()) {
        FakeCpu cpu(c.leaves, 0x7);
        CoreCacheAnswer core(c.core);
        const std::string line = cpuInfo().c_str();
        const std::string end
            = c.bytes > 0 ? ", Max cache size " + std::to_string(c.bytes / 1024) + " K" : ", ";
        EXPECT_TRUE(line.ends_with(end)) << c.what << ": " << line;
    }
}

TEST_F(CpuReport, OnlyLeafZeroLeavesTheVendorLine)
{
    // Largest standard leaf 0: nothing beyond the vendor line can be read.
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 0)});
    useFeatures(0, 0, 0);  // a core library that finds no feature at all
    std::string text = report(msgError);
    std::string expected = STARS
        + "\n"
          "    Kelvo(R) Processor Identification\n"
          "    Got by CPUID Instruction Functions\n"
        + STARS
        + "\n"
          "\n"
          "Vendor-ID      GenuineKelvo\n"
          "\n"
        + EQUALS
        + "\n"
          "    Feature Flags\n"
          "    got by tvkGetCpuFeatures & tvkGetEnabledCpuFeatures\n"
          "\n"
          "Features            CPU  Enabled  Info\n"
        + DASHES + "\n";
    // Compared as a prefix, because the twenty feature rows follow.
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    // One header only, every row 0, no line of unknown flags.
    EXPECT_EQ(text.find("    Feature Flags", expected.size()), std::string::npos);
    EXPECT_EQ(text.find("Unknown flags"), std::string::npos);
    EXPECT_NE(text.find("tvkCPUID_SHA        0    0        "), std::string::npos);
}

TEST_F(CpuReport, BrandFillingAll48BytesEndsWithThem)
{
    // 48 bytes with no zero among them must be printed whole; with largest standard leaf 0 and no
    // core library, the closing stars follow the brand line directly.
    std::string full(48, 'B');
    full.replace(0, 5, "Kelvo");
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 0), {0x80000000u, 0, 0x80000004u, 0, 0, 0}});
    for (FakeLeaf leaf : brandLeaves(full.data(), full.size()))
        cpu.add(leaf);
    std::string text = report(msgError);
    EXPECT_NE(text.find("\nBrand String   " + full + "\n" + STARS + "\n"), std::string::npos) << text;
}

TEST_F(CpuReport, BrandStopsAtItsFirstZeroByte)
{
    // An embedded zero byte; sizeof - 1 still feeds the bytes after it into the leaves.
    const char brand[] = "Kelvo K7\0garbage after the end";
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 0), {0x80000000u, 0, 0x80000004u, 0, 0, 0}});
    for (FakeLeaf leaf : brandLeaves(brand, sizeof brand - 1))
        cpu.add(leaf);
    std::string text = report(msgError);
    EXPECT_NE(text.find("\nBrand String   Kelvo K7\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("garbage"), std::string::npos);
}

TEST_F(CpuReport, CacheWalkEndsAfter32SubLeaves)
{
    // Largest standard leaf 4 and 40 sub-leaves, each a level-1 data cache, so the type never
    // turns 0.
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 4)});
    for (unsigned sub = 0; sub < 40; ++sub)  // a cache list that never ends
        cpu.add({4, sub, 1u | (1u << 5), 0, 0, 0});
    std::string text = report();
    int caches = 0;
    for (size_t at = text.find("    Data Cache\n"); at != std::string::npos;
         at = text.find("    Data Cache\n", at + 1))
        ++caches;
    // The walk stops at 32 caches even though the recording offers 40.
    EXPECT_EQ(caches, 32);
    expectReportStructure(text, false);
}

TEST_F(CpuReport, L2AssociativityTexts)
{
    const struct {
        unsigned code;
        const char* text;
    } cases[] = {
        {0, "Disabled"},
        {1, "Direct mapped"},
        {2, "2-Way"},
        {4, "4-Way"},
        {6, "8-Way"},
        {8, "16-Way"},
        {15, "Fully associative"},
        {3, "code 0x03"},
        {10, "code 0x0A"},
    };
    for (const auto& c : cases) {
        // ECX = 512 << 16 | code << 12 | 64: 512 Kb, the associativity code under test and 64-byte
        // lines.
        FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 0), {0x80000000u, 0, 0x80000006u, 0, 0, 0},
            {0x80000006u, 0, 0, 0, (512u << 16) | (c.code << 12) | 64u, 0}});
        OstrmCapture capture(7);
        // The static printer is called on its own, so only this section is captured, starting with
        // its empty line and rule.
        __bqKelvoCpuTest::printExtendedL2();
        std::string expected = "\n" + EQUALS
            + "\n    Extended L2 Cache Features\n\n"
              "L2 Cache Size Kb       512\nL2 Cache Line Size     64\n"
              "L2 Cache Associativity "
            + c.text + "\n";
        EXPECT_EQ(capture.text(), expected) << "code " << c.code;
    }
}

TEST_F(CpuReport, LogicalProcessorsAndCores)
{
    const struct {
        const char* what;
        unsigned largest, leaf1Ebx, leaf1Edx, leaf4Eax, leaf11Smt, leaf11Core;
        const char* lines;
    } cases[] = {
        {"topology leaf, two threads a core", 11, 0, EDX_HTT, 0, 2, 8,
            "Simultaneous multi-threading or core multi-processing is supported\n"
            "Logical Processors 8 - Number of logical processors per physical package\n"
            "Cores per Package  4 - Maximum number of processor cores per package\n"},
        {"topology leaf, one thread a core", 11, 0, EDX_HTT, 0, 1, 6,
            "Simultaneous multi-threading or core multi-processing is supported\n"
            "Logical Processors 6 - Number of logical processors per physical package\n"
            "Cores per Package  6 - Maximum number of processor cores per package\n"},
        {"empty topology leaf falls back to leaves 1 and 4", 11, 4u << 16, EDX_HTT, 1u << 26, 0, 0,
            "Simultaneous multi-threading or core multi-processing is supported\n"
            "Logical Processors 4 - Number of logical processors per physical package\n"
            "Cores per Package  2 - Maximum number of processor cores per package\n"},
        {"no topology leaf", 4, 2u << 16, EDX_HTT, 0, 0, 0,
            "Simultaneous multi-threading or core multi-processing is supported\n"
            "Logical Processors 2 - Number of logical processors per physical package\n"
            "Cores per Package  1 - Maximum number of processor cores per package\n"},
        {"multi-threading flag clear", 11, 0, 0, 0, 2, 8,
            "Neither simultaneous multi-threading nor core multi-processing is supported\n"
            "Logical Processors 8 - Number of logical processors per physical package\n"
            "Cores per Package  4 - Maximum number of processor cores per package\n"},
        {"one logical processor", 4, 1u << 16, EDX_HTT, 0, 0, 0,
            "Neither simultaneous multi-threading nor core multi-processing is supported\n"
            "Logical Processors 1 - Number of logical processors per physical package\n"
            "Cores per Package  1 - Maximum number of processor cores per package\n"},
    };
    for (const auto& c : cases) {
        // Leaf-11 rows divide the logical processors of sub-leaf 1 by the threads a core of
        // sub-leaf 0 (8 / 2 = 4). With leaf 11 empty, logical processors come from leaf-1 EBX bits
        // 16 up (4) and cores from leaf-4 EAX bits 26 up plus one (1 + 1 = 2). The supported line
        // needs both the HTT flag and more than one logical processor.
        FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, c.largest), {1, 0, 0, c.leaf1Ebx, 0, c.leaf1Edx},
            {4, 0, c.leaf4Eax, 0, 0, 0}, {11, 0, 0, c.leaf11Smt, 0, 0}, {11, 1, 0, c.leaf11Core, 0, 0}});
        OstrmCapture capture(7);
        __bqKelvoCpuTest::printMultiThreading();
        std::string expected = "\n" + EQUALS + "\n    Multi Threading Features\n\n" + c.lines;
        EXPECT_EQ(capture.text(), expected) << c.what;
    }
}

TEST_F(CpuReport, FeatureTableRowsAndUnknownBits)
{
    // With flag 0 and mask 0, printMaskFlag prints the section header and starts a fresh record of
    // printed bits; with flag 0 and a nonzero mask it prints the mask bits no row has named since
    // then, and nothing when none remain. Any other flag prints a row whose CPU and Enabled digits
    // test that flag against the first two arguments.
    OstrmCapture capture(7);
    __bqKelvoCpuTest::printMaskFlag(0, 0, 0, "?", nullptr);
    __bqKelvoCpuTest::printMaskFlag(0x3, 0x1, 0x1, "first", "one");
    __bqKelvoCpuTest::printMaskFlag(0x3, 0x1, 0x2, "second", nullptr);
    __bqKelvoCpuTest::printMaskFlag(0x3 | (1ull << 63), 0, 0, "?", nullptr);
    // A new header forgets the printed bits.
    __bqKelvoCpuTest::printMaskFlag(0, 0, 0, "?", nullptr);
    __bqKelvoCpuTest::printMaskFlag(0x3, 0, 0, "?", nullptr);
    // Every bit printed: no remainder line.
    __bqKelvoCpuTest::printMaskFlag(0x1, 0, 0x1, "first", "one");
    __bqKelvoCpuTest::printMaskFlag(0x1, 0, 0, "?", nullptr);
    std::string header = "\n" + EQUALS
        + "\n    Feature Flags\n    got by tvkGetCpuFeatures & tvkGetEnabledCpuFeatures\n\n"
          "Features            CPU  Enabled  Info\n"
        + DASHES + "\n";
    // The remainder 3 follows the second header because the rows under the first one no longer
    // count; 1 << 63 prints in lower-case hex without leading zeros.
    EXPECT_EQ(capture.text(),
        header
            + "first               1    1        one\n"
              "second              1    0        \n"
              "Unknown flags       8000000000000000\n"
            + header
            + "Unknown flags       3\n"
              "first               1    0        one\n");
}

TEST_F(CpuReport, ProcessorLineNamesTheTypeAndTheLeaf2Cache)
{
    // Below leaf 4 the cache size comes from the leaf-2 descriptors.
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 2), {1, 0, FakeCpu::signature(6, 9), 0, 0, EDX_SSE | EDX_SSE2},
        {2, 0, 0x00000001u, 0x00000049u, 0, 0}});
    // With no core-library size query set, the 4096 K must come from the recorded leaf-2 values.
    tvk_GetCpuType = bq_tvkGetCpuType;
    bqCpuNameHook = bqCpuType::cpuName;
    std::string line = cpuInfo().c_str();
    EXPECT_EQ(line.rfind("processors with Streaming SIMD Extensions 2, ", 0), 0u) << line;
    EXPECT_NE(line.find(", Max cache size 4096 K"), std::string::npos) << line;

    std::string text = report();
    // Largest leaf 2 gives no leaf-4 section, and with leaf-1 EBX 0 the logical count is 1.
    EXPECT_EQ(text.find("Deterministic Cache Parameters"), std::string::npos);
    EXPECT_NE(text.find("Logical Processors 1 - "), std::string::npos);
    expectReportStructure(text, false);
}

// ---- processor-type table --------------------------------------------------

TEST(CpuTypeTable, EveryCoreLibraryCodeHasItsOwnLabel)
{
    // Each code must have a label other than Undefined that maps back to the same code, and a
    // non-empty name.
    const int codes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x10, 0x11,
        0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
        0x4A, 0x4B, 0x60};
    for (int code : codes) {
        bqString label = bqCpuType::cpuLabel(TvkCpuType(code));
        EXPECT_NE(std::string(label.c_str()), "Undefined") << code;
        EXPECT_EQ(bqCpuType::cpuType(label), code) << label.c_str();
        EXPECT_NE(std::string(bqCpuType::cpuName(TvkCpuType(code)).c_str()), "") << code;
    }
    // A code that lies between the listed ones has no label.
    EXPECT_STREQ(bqCpuType::cpuLabel(TvkCpuType(0x12)).c_str(), "Undefined");
    // Label lookup is exact and case-sensitive; an empty label gives tvkCpuNoType.
    EXPECT_EQ(bqCpuType::cpuType("sse2"), tvkCpuNoType);  // labels match exactly
    EXPECT_EQ(bqCpuType::cpuType(""), tvkCpuNoType);
}

TEST(CpuTypeTable, OptimizedListLeavesOutTheNextFamily)
{
    std::istringstream list(bqCpuType::optimizedList().c_str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);)
        lines.push_back(line);
    // One unoptimized line plus one line for each optimized type; the Next family is left out.
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "Unknown  : non optimized code");
    for (size_t i = 1; i < lines.size(); ++i) {
        // The text starts at column 9, matching the nine-character padding that formatLabel gives.
        EXPECT_EQ(lines[i].find(": optimized for "), 9u) << lines[i];
        EXPECT_EQ(lines[i].find("Kelvo Next"), std::string::npos) << lines[i];
    }
}

TEST(CpuTypeTable, FormatLabelPadsToNine)
{
    bqString shortLabel("SSE");
    // formatLabel pads the label in place and returns it; a label longer than nine characters is
    // left whole.
    EXPECT_STREQ(formatLabel(shortLabel).c_str(), "SSE      ");
    EXPECT_STREQ(shortLabel.c_str(), "SSE      ");
    bqString longLabel("TwelveChars!");
    EXPECT_STREQ(formatLabel(longLabel).c_str(), "TwelveChars!");
}

TEST(CpuTypeTable, CoreCountWordFollowsTheTwo)
{
    // The name of tvkCpuKCore2Plus contains " 2 ", and the core-count word goes right after it.
    std::string plain = bqCpuType::cpuName(tvkCpuKCore2Plus).c_str();
    size_t two = plain.find(" 2 ");
    ASSERT_NE(two, std::string::npos);
    const struct {
        unsigned cores;
        const char* word;
    } cases[] = {{1, ""}, {2, "Duo "}, {4, "Quad "}, {8, ""}};
    for (const auto& c : cases) {
        // Leaf-4 EAX bits 26 up hold the core count minus one; 2 cores give Duo, 4 give Quad, and
        // 1 or 8 add nothing.
        FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 4), {4, 0, 1u | ((c.cores - 1) << 26), 0, 0, 0}});
        std::string expected = plain;
        expected.insert(two + 3, c.word);
        EXPECT_EQ(bqCpuType::cpuName(tvkCpuKCore2Plus).c_str(), expected) << c.cores << " cores";
        // Only that row takes the word.
        EXPECT_EQ(std::string(bqCpuType::cpuName(tvkCpuKCore2).c_str()).find("Duo"), std::string::npos);
    }
}

TEST(InfoTests, HostAndOperatingSystemLines)
{
    // Each information test prints one line: a leading blank, a label padded to the same width,
    // then the host or operating-system text.
    __bqHostTest host("__bqHostTest", "__bqHost", "Host information", __FILE__);
    __bqOSTest os("__bqOSTest", "__bqOS", "OS information", __FILE__);
    OstrmCapture capture(msgError);
    host.loopData();
    os.loopData();
    EXPECT_EQ(capture.text(),
        std::string(" Computer : ") + bqHost().text() + "\n OS       : " + bqOS().text() + "\n");
}
