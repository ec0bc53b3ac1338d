/*
 * Tests of the session's option table, help printers, echo texts of the keys, command-line
 * parsing, path building, core-library start-up and the lifetime of run conditions. Much of what
 * they touch is process-wide static state: bqSession::m_exitLevel, m_inDir and m_outDir, the
 * global data list of g_istrm, bqTest and bqTool statics, and the tvk_* function pointers. Each
 * test therefore saves and restores what it changes, and several end with an empty parse to return
 * the paths and flags to their defaults. The CoreLibrary and NoCoreLibrary guards switch
 * tvkEnvironment and tvk_Init for one scope, and the CoreStart fixture swaps five tvk_* entry
 * points for functions whose answers each test sets. Output is captured with OstrmCapture and
 * compared as whole text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session/bqSession.h"
#include "session/bqCommandList.h"
#include "session/bqConditions.h"
#include "session/bqCpuTest.h"
#include "session/bqOptionTexts.h"
#include "session/bqReg.h"
#include "support/bqCpu.h"
#include "support/bqIStream.h"
#include "support/bqOStream.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "engine/bqTool.h"
#include "sessionTestSupport.h"

namespace {

std::string keysOf(bqSession& session)
{
    // Joins the one-letter keys in table order, so a single string comparison checks both which
    // options exist and their help order.
    std::string keys;
    for (bqOption* option : session.getOptionList())
        keys += option->m_key;
    return keys;
}

// Parses a command line into a fresh session; the echo is returned.
std::string parse(bqSession& session, std::vector<std::string> args, bool* ok = nullptr)
{
    // argv[0] carries a directory on purpose: SessionPaths shows its directory "/opt/lumetra/bin/"
    // becoming m_inDir and the base of a relative -l directory.
    args.insert(args.begin(), "/opt/lumetra/bin/lumetra");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // Made before the parse so every echoed key lands in it; the text is read while the capture is
    // still in scope.
    OstrmCapture capture(7);
    bool result = session.parseCommandLine(int(argv.size()), argv.data());
    // ok is optional; callers that only want the echo or the side effects pass nothing.
    if (ok)
        *ok = result;
    return capture.text();
}

// With the stand-in core library wired into the ten pointers.
class CoreLibrary {
public:
    // Both pointers are saved before being replaced; a non-null tvkEnvironment is what makes the
    // session add the T and N keys, as CoreLibraryAddsTheProcessorAndThreadKeys shows.
    CoreLibrary() : m_saved(tvkEnvironment), m_savedInit(tvk_Init)
    {
        tvkEnvironment = [] {};
        tvk_Init = tvkInit;
    }
    // Restoring both pointers lets a guard confined to a block, as in OwnTextsOfTheKeys, affect
    // only that block.
    ~CoreLibrary()
    {
        tvkEnvironment = m_saved;
        tvk_Init = m_savedInit;
    }

private:
    bqTvkEnvironmentFunc m_saved;
    TvkStatus (*m_savedInit)();
};

// As a program without any core library sees it.
class NoCoreLibrary {
public:
    // A null tvkEnvironment is the state in which T and N are left out of the table and their echo
    // reports that the core header is missing.
    NoCoreLibrary() : m_saved(tvkEnvironment), m_savedInit(tvk_Init)
    {
        tvkEnvironment = nullptr;
        tvk_Init = s_tvkInit;
    }
    // Restores the saved pair so later tests see whatever environment was in place before.
    ~NoCoreLibrary()
    {
        tvkEnvironment = m_saved;
        tvk_Init = m_savedInit;
    }

private:
    bqTvkEnvironmentFunc m_saved;
    TvkStatus (*m_savedInit)();
};

}  // namespace

TEST(OptionTable, RecordsInHelpOrder)
{
    // The guard is declared after this call so its null tvkEnvironment is the one in force while
    // the table is built.
    setTvkEnvironment();
    NoCoreLibrary noCore;
    bqSession session;
    session.initSession();
    // Without the core library the table lacks T and N; the next test expects them between H and
    // S.
    EXPECT_EQ(keysOf(session), "BAdiIPoOLrRqQuUgnplftmkFYHSCsev@h?");
    for (bqOption* option : session.getOptionList()) {
        // Only S and C are hidden; every other key shows in the ordinary help.
        EXPECT_EQ(option->m_hidden, option->m_key == 'S' || option->m_key == 'C') << option->m_key;
        // Every key but @ has an echo function, so @ alone never produces an echo line.
        EXPECT_EQ(option->m_info == nullptr, option->m_key == '@') << option->m_key;
    }
    EXPECT_TRUE(session.getOption('?')->m_help.isEmpty());
    EXPECT_STREQ(session.getOption('@')->m_help.c_str(), ha_help);
    EXPECT_EQ(session.getOption('x'), nullptr);
}

TEST(OptionTable, CoreLibraryAddsTheProcessorAndThreadKeys)
{
    CoreLibrary core;
    bqSession session;
    session.initSession();
    EXPECT_EQ(keysOf(session), "BAdiIPoOLrRqQuUgnplftmkFYHTNSCsev@h?");
}

// updateOptions must run after initSession: it puts the processor list into T's description in
// place of its tab.
TEST(OptionTable, ProcessorListReplacesTheTabOfTheTDescription)
{
    CoreLibrary core;
    bqSession session;
    session.initSession();
    session.updateOptions();
    std::string descr = session.getOption('T')->m_descr.c_str();
    std::string head = "To run TVK code optimized for specific processor enter following {cpu-name}:\n";
    std::string list = bqCpuType::optimizedList().c_str();
    EXPECT_NE(descr.find(head + list + "If several -T keys"), std::string::npos) << descr;
    EXPECT_EQ(descr.find('\t'), std::string::npos);
    // The list starts with the entry for unknown processors, and a name left out of the optimized
    // list must not appear in it.
    EXPECT_EQ(list.rfind("Unknown  : non optimized code\n", 0), 0u) << list;
    EXPECT_EQ(list.find("Kelvo Next"), std::string::npos);
}

TEST(OptionTable, HelpPrinters)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    {
        OstrmCapture capture(7);
        // Quick help starts with B and then A in table order and leaves out hidden keys such as S.
        session.hint(1, true);
        std::string text = capture.text();
        EXPECT_EQ(text.rfind(std::string("QUICK HELP\n") + B_help + A_help, 0), 0u);
        EXPECT_EQ(text.find(S_help), std::string::npos);
    }
    {
        OstrmCapture capture(7);
        session.hint('?', false);
        std::string text = capture.text();
        // With false as the second argument the hidden keys are printed too, C with its
        // developers-only line.
        EXPECT_EQ(text.rfind("EXTENDED HELP with hidden keys\n\n", 0), 0u);
        EXPECT_NE(text.find(std::string(C_help) + "This is hidden key used by developers only\n" + C_descr),
            std::string::npos);
        // Keys with an empty description, like e and v, print their help lines back to back with
        // nothing between them.
        EXPECT_NE(text.find(std::string("\n") + e_help + "\n" + v_help), std::string::npos);  // empty descr
    }
    {
        OstrmCapture capture(7);
        session.hint('h', false);  // "h" given to -? describes the key h
        EXPECT_EQ(capture.text(),
            std::string("EXTENDED KEY HELP\n") + h_help + h_descr
                + "\nUse -h option to type full key list\n");
    }
}

TEST(OptionEcho, ExitLevelReplacesTheTextsOfTheKeysItConcerns)
{
    // Rows are the keys B, f, e and o; columns are the exit levels listed in the table's own
    // comment.
    bqString (*const infos[])(bqString) = {B_info, f_info, e_info, o_info};
    const char* args[] = {"", "Add", "", "/tmp/x.txt"};
    const char* texts[4][4] = {
        // no exit, -e, -h, -v
        {"batch mode", "ignored because of -e option", "ignored because of -h option",
            "ignored because of -v option"},
        {"test functions containing 'Add'", "test functions containing 'Add'", "ignored because of -h option",
            "ignored because of -v option"},
        {"enumerate tested functions and exit", "enumerate tested functions and exit",
            "ignored because of -h option", "enumerate tested functions and exit"},
        {"write console output to /tmp/x.txt", "write console output to /tmp/x.txt",
            "write console output to /tmp/x.txt", "write console output to /tmp/x.txt"},
    };
    // m_exitLevel is static, so it is saved and put back to keep the other tests' echo texts
    // unchanged.
    int saved = bqSession::m_exitLevel;
    for (int key = 0; key < 4; ++key)
        for (int level = 0; level < 4; ++level) {
            bqSession::m_exitLevel = level;
            // Example: f_info("Add") at level 2 (-h) becomes "ignored because of -h option", while
            // o_info keeps its text at every level.
            EXPECT_STREQ(infos[key](args[key]).c_str(), texts[key][level]) << key << " at " << level;
        }
    bqSession::m_exitLevel = saved;
}

TEST(OptionEcho, OwnTextsOfTheKeys)
{
    int saved = bqSession::m_exitLevel;
    // Level 0 keeps any "ignored because of" replacement out, so each case shows the key's own
    // text.
    bqSession::m_exitLevel = 0;
    struct Case {
        bqString (*info)(bqString);
        const char* arg;
        const char* text;
    };
    const Case cases[] = {
        {A_info, "TimingParams", "ask timing method, common parameters from console"},
        {A_info, "timing",
            "ask timing method, common parameters, data misalignment, each test parameters from console"},
        {L_info, "DATA", "write errors,warnings,performance results,tracing info,data info to console"},
        {L_info, "x", "ignored: incorrect level of console output"},
        {d_info, "", "ignored: empty data argument"},
        {d_info, " =3", "ignored: incorrect data format"},
        {d_info, "size", "ignored: incorrect data format"},
        {d_info, "size=8", "set BQ parameter size=8"},
        {f_info, "+", "ignored: empty function pattern"},
        {f_info, "-_P", "don't test functions containing '_P'"},
        {t_info, "+Timm", "don't run tests which doesn't contain 'Timm'"},
        {m_info, "=p_madd_qx.cpp", "run test equal from file with exact name 'p_madd_qx.cpp'"},
        {k_info, "or", "keys composition: -f<conditions> OR -t<conditions> OR -m<conditiosn>"},
        {k_info, "and", "keys composition: -f<conditions> AND -t<conditions> AND -m<conditions>"},
        {Y_info, "LOW", "set low process priority"},
        {Y_info, "low", "ignored: incorrect process priority value"},
        {H_info, "ONLY", "run tests for hot functions only"},
        {s_info, "-", "don't sort functions"},
        {e_info, "+", "enumerate applied and not applied library functions and exit"},
        {h_info, "", "type short help and exit"},
        {h_info, "h", "type extended help and exit"},
        {h_info, "?", "type extended help for -? key and exit"},
        {hq_info, "?", "type extended help with hidden keys and exit"},
        {n_info, "", "ignored: empty default name"},
        {n_info, "x", "name ini-file and output files as x.<proper-ext>"},
    };
    // Malformed arguments are named in the echo rather than failing the parse: "size" without '=',
    // " =3" with an empty name, "low" in lower case.
    for (const Case& c : cases)
        EXPECT_STREQ(c.info(c.arg).c_str(), c.text) << c.arg;
    {
        // Without the core library T and N are refused with the same message, whatever their
        // argument.
        NoCoreLibrary noCore;
        EXPECT_STREQ(
            T_info("AVX").c_str(), "ignored: <tvkcore.h> is not included before <zq.h> in test files");
        EXPECT_STREQ(N_info("4").c_str(), "ignored: <tvkcore.h> is not included before <zq.h> in test files");
    }
    {
        CoreLibrary core;
        // The processor label must match exactly, so "AVX" is accepted and "avx" is not; thread
        // counts must be positive numbers.
        EXPECT_STREQ(T_info("AVX").c_str(), "call tvkInitStaticCpu ( tvkCpuAVX )");
        EXPECT_STREQ(T_info("avx").c_str(), "ignored: incorrect CPU type");
        EXPECT_STREQ(N_info("4").c_str(), "call tvkSetNumThreads(4)");
        EXPECT_STREQ(N_info("0").c_str(), "ignored: incorrect number of threads");
        EXPECT_STREQ(N_info("many").c_str(), "ignored: incorrect number of threads");
    }
    bqSession::m_exitLevel = saved;
}

TEST(SessionParse, EchoStateAndConditions)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    bool ok = false;
    // A key given alone takes the next argument as its value ("-f" "Add" echoes as "-fAdd") unless
    // that argument starts with '-', as the "-s" "-s-" pair shows.
    std::string echo
        = parse(session, {"-B", "-AAll", "-f+32f", "-f", "Add", "-kor", "-s", "-s-", "-s", "-z"}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(echo,
        "Command line options: \n"
        "-B: batch mode\n"
        "-AAll: ask timing method, common parameters, data misalignment, each test parameters from console\n"
        "-f+32f: don't test functions without '32f' in the name\n"
        "-fAdd: test functions containing 'Add'\n"
        "-kor: keys composition: -f<conditions> OR -t<conditions> OR -m<conditiosn>\n"
        "-s: sort functions\n"
        "-s-: don't sort functions\n"
        "-s: sort functions\n"
        "-z: ignored: incorrect option key\n");
    EXPECT_TRUE(session.getBatMode());
    // Batch mode forces the ask mode to 0 even though -AAll asked for everything.
    EXPECT_EQ(session.getAskMode(), 0);   // batch mode wins over -A
    EXPECT_TRUE(session.getQuickMode());  // only "-" changes the mode
    // The two -f keys each add one condition, and -kor switches their logic to 1.
    EXPECT_EQ(session.getConditions()->count(), 2);
    EXPECT_EQ(session.getConditions()->m_logic, 1);
}

TEST(SessionParse, AskModeDefaultsAndEnumeration)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    // The same session is parsed twice; the second parse's values show -AMisalign giving ask mode
    // 4 and -e enumeration mode 0.
    parse(session, {"-e-"});
    EXPECT_EQ(session.getAskMode(), 3);
    EXPECT_EQ(session.getEnumMode(), -1);
    parse(session, {"-AMisalign", "-e"});
    EXPECT_EQ(session.getAskMode(), 4);
    EXPECT_EQ(session.getEnumMode(), 0);
    // -e sets exit level 1, matching the -e column of the echo matrix above.
    EXPECT_EQ(bqSession::m_exitLevel, 1);
}

TEST(SessionParse, UnopenableFileFailsAfterEveryKeyIsApplied)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    bool ok = true;
    std::string echo = parse(session, {"-o/nonexistent_lumetra_dir/x.txt", "-B"}, &ok);
    EXPECT_FALSE(ok);
    // -B after the failing -o still took effect: the open failure is reported only after all keys
    // are applied.
    EXPECT_TRUE(session.getBatMode());
    EXPECT_NE(
        echo.find("-o/nonexistent_lumetra_dir/x.txt: write console output to /nonexistent_lumetra_dir/x.txt\n"
                  "-B: batch mode\n"),
        std::string::npos)
        << echo;
    EXPECT_NE(echo.find("FATAL ERROR: can't open output file for writing\n"), std::string::npos);
}

// A new parse is a new run: the end-of-run file that the last one reserved
// is its own again, not "named twice" (the fuzz targets parse the same
// options twice in one process).
TEST(SessionParse, ParsedAgainTheEndFileIsReservedAgain)
{
    setTvkEnvironment();
    TempDir dir{"lumetra_parse"};
    ASSERT_FALSE(dir.path().empty());
    const std::string end = "-g" + dir.path() + "/again.end";
    // Two fresh sessions in one process: the second must reserve the same end-of-run file again
    // and succeed.
    for (int round = 0; round < 2; ++round) {
        bqSession session;
        session.initSession();
        bool ok = false;
        const std::string echo = parse(session, {"-B", end}, &ok);
        EXPECT_TRUE(ok) << round << "\n" << echo;
        // getSglName returns the path without the "-g" key.
        EXPECT_EQ(std::string(session.getSglName().c_str()), dir.path() + "/again.end");
    }
}

TEST(SessionPaths, DirectoriesAndFileNames)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    parse(session, {"-lout", "-nrun"});
    // -l names a directory relative to the program's directory and gets a trailing slash; m_inDir
    // stays the program's directory.
    EXPECT_STREQ(bqSession::m_outDir.c_str(), "/opt/lumetra/bin/out/");
    EXPECT_STREQ(bqSession::m_inDir.c_str(), "/opt/lumetra/bin/");
    struct Case {
        const char* name;
        const char* ext;
        const char* path;
    };
    // Rules traced by the cases: an empty name uses the -n title plus the extension, a name
    // without a dot gets the extension appended literally ("sum" plus "_sum.csv"), a name with a
    // dot keeps its own, and "/abs/name" or "c:name" is returned unchanged.
    const Case cases[] = {
        {"", ".csv", "/opt/lumetra/bin/out/run.csv"},
        {"perf", ".csv", "/opt/lumetra/bin/out/perf.csv"},
        {"perf.txt", ".csv", "/opt/lumetra/bin/out/perf.txt"},
        {"sum", "_sum.csv", "/opt/lumetra/bin/out/sum_sum.csv"},
        {"/abs/name", ".csv", "/abs/name"},
        {"c:name", ".csv", "c:name"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(bqSession::genOutPath(c.name, c.ext).c_str(), c.path) << c.name;
    EXPECT_STREQ(bqSession::genDirName("/abs").c_str(), "/abs/");
    EXPECT_STREQ(bqSession::getOutPath("x.csv").c_str(), "/opt/lumetra/bin/out/x.csv");
    // A path already inside the output directory is not prefixed a second time.
    EXPECT_STREQ(bqSession::getOutPath("/opt/lumetra/bin/out/x.csv").c_str(), "/opt/lumetra/bin/out/x.csv");
    // The paths are static; an empty parse puts them back for later tests.
    parse(session, {});  // back to the defaults for the other tests
}

TEST(SessionTitles, EnterTitleBoxIs79Wide)
{
    std::string box = bqSession::getEnterTitle("Specify timing method, please").c_str();
    std::stringstream lines(box);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        // Every line of the box, frame lines included, is exactly 79 characters.
        EXPECT_EQ(line.size(), 79u) << line;
        ++n;
    }
    EXPECT_EQ(n, 3);
}

TEST(CpuTypeTable, Lookups)
{
    EXPECT_STREQ(bqCpuType::cpuLabel(TvkCpuType(0x77)).c_str(), "Undefined");
    EXPECT_STREQ(bqCpuType::cpuName(TvkCpuType(0x77)).c_str(), "Unknown processor");
    // An unknown label gives -1, and a label read from a type maps back to the same type.
    EXPECT_EQ(bqCpuType::cpuType("no such label"), -1);
    EXPECT_EQ(bqCpuType::cpuType(bqCpuType::cpuLabel(tvkCpuAVX2)), tvkCpuAVX2);
    bqString longLabel("twelve chars");
    EXPECT_STREQ(formatLabel(longLabel).c_str(), "twelve chars");
    bqString shortLabel("AVX");
    // formatLabel pads short labels to nine characters ("AVX" plus six spaces) and leaves longer
    // ones untouched.
    EXPECT_STREQ(formatLabel(shortLabel).c_str(), "AVX      ");
}

namespace {

// Core-library entry points whose answers the tests choose.
TvkStatus s_initCpuStatus;
// Each test sets these statuses before start(), since they are zero-initialised globals shared by
// all CoreStart tests.
TvkStatus s_threadsStatus;
int s_initCalls;
TvkStatus fakeInit()
{
    // Counts calls so a test can tell whether the general initialisation ran.
    ++s_initCalls;
    return 0;
}
TvkStatus fakeInitCpu(TvkCpuType)
{
    return s_initCpuStatus;
}
TvkStatus fakeGetThreads(int* n)
{
    // On failure the count is left unwritten, so the session must report the status rather than
    // print an unset number.
    if (s_threadsStatus >= 0)
        *n = 6;
    return s_threadsStatus;
}
TvkStatus fakeSetThreads(int)
{
    return 0;
}
const char* fakeStatusString(TvkStatus s)
{
    return s < 0 ? "bad" : "fine";
}

// Makes the protected initTvkLibrary callable from the fixture without changing bqSession.
class CoreStartSession : public bqSession {
public:
    using bqSession::initTvkLibrary;
};

class CoreStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The five pointers are kept as void* and cast back to their own types in TearDown.
        m_saved[0] = reinterpret_cast<void*>(tvk_Init);
        m_saved[1] = reinterpret_cast<void*>(tvk_InitCpu);
        m_saved[2] = reinterpret_cast<void*>(tvk_GetNumThreads);
        m_saved[3] = reinterpret_cast<void*>(tvk_SetNumThreads);
        m_saved[4] = reinterpret_cast<void*>(tvk_GetStatusString);
        // The closing setTvkEnvironment() must not put the real ones back.
        m_savedEnvironment = tvkEnvironment;
        tvkEnvironment = nullptr;
        tvk_Init = fakeInit;
        tvk_InitCpu = fakeInitCpu;
        tvk_GetNumThreads = fakeGetThreads;
        tvk_SetNumThreads = fakeSetThreads;
        tvk_GetStatusString = fakeStatusString;
        s_initCalls = 0;
    }
    void TearDown() override
    {
        tvk_Init = reinterpret_cast<TvkStatus (*)()>(m_saved[0]);
        tvk_InitCpu = reinterpret_cast<TvkStatus (*)(TvkCpuType)>(m_saved[1]);
        tvk_GetNumThreads = reinterpret_cast<TvkStatus (*)(int*)>(m_saved[2]);
        tvk_SetNumThreads = reinterpret_cast<TvkStatus (*)(int)>(m_saved[3]);
        tvk_GetStatusString = reinterpret_cast<const char* (*)(TvkStatus)>(m_saved[4]);
        tvkEnvironment = m_savedEnvironment;
        // -1 and 0 mean no processor chosen and no thread count, as start(-1, 0) uses them;
        // resetting them stops one test's choice reaching the next.
        s_cpuType = -1;
        s_numThreads = 0;
    }
    std::string start(int cpuType, int threads)
    {
        // The statics are set before the session is made because initTvkLibrary reads them; the
        // captured text is everything it wrote.
        s_cpuType = cpuType;
        s_numThreads = threads;
        CoreStartSession session;
        OstrmCapture capture(7);
        session.initTvkLibrary();
        return capture.text();
    }
    void* m_saved[5];
    bqTvkEnvironmentFunc m_savedEnvironment;
};

}  // namespace

TEST_F(CoreStart, GeneralInitialisationWritesOnlyTheThreadCount)
{
    s_threadsStatus = 0;
    EXPECT_EQ(start(-1, 0), "\n--calling tvkGetNumThreads: numThreads = 6\n");
    // With no processor chosen tvkInit runs exactly once and only the thread count is reported.
    EXPECT_EQ(s_initCalls, 1);
}

TEST_F(CoreStart, FailedProcessorTypeFallsBackToGeneralInitialisation)
{
    s_initCpuStatus = -14;
    s_threadsStatus = 0;
    std::string label = bqCpuType::cpuLabel(tvkCpuAVX).c_str();
    // A failed tvkInitCpu falls back to tvkInit once, and the requested thread count of 3 is then
    // set and its status reported.
    EXPECT_EQ(start(tvkCpuAVX, 3),
        "\n--calling tvkInitCpu( tvkCpu" + label
            + "=70 )\n"
              "--TVK ERROR. status = -14: bad\n"
              "--calling tvkInit()\n"
              "\n--calling tvkGetNumThreads: numThreads = 6\n"
              "--calling tvkSetNumThreads( 3 )\n"
              "--status = tvkStsNoErr\n");
    EXPECT_EQ(s_initCalls, 1);
}

TEST_F(CoreStart, ChosenProcessorType)
{
    s_initCpuStatus = 0;
    s_threadsStatus = 0;
    std::string text = start(tvkCpuAVX2, 0);
    EXPECT_NE(text.find("=74 )\n--status = tvkStsNoErr\n\n--calling tvkGetNumThreads"), std::string::npos)
        << text;
    // A successful processor initialisation replaces tvkInit, so it is never called.
    EXPECT_EQ(s_initCalls, 0);
}

TEST_F(CoreStart, FailedThreadQueryIsReportedInsteadOfAnUnsetCount)
{
    s_initCpuStatus = 0;
    s_threadsStatus = -2;
    std::string text = start(-1, 0);
    EXPECT_EQ(text, "\n--calling tvkGetNumThreads\n--TVK ERROR. status = -2: bad\n");
}

TEST(SessionParse, OnlyWellFormedDataArgumentsBecomeDataItems)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    // The data list is global, so it is cleared before the parse and again at the end.
    g_istrm.dataList().clear();
    std::string echo = parse(session, {"-dsize", "-d =3", "-d", "-dMethod=s", "-d", "NumLoops = 7"});
    EXPECT_NE(echo.find("-dsize: ignored: incorrect data format\n"
                        "-d =3: ignored: incorrect data format\n"
                        "-d: ignored: empty data argument\n"
                        "-dMethod=s: set BQ parameter Method=s\n"
                        "-dNumLoops = 7: set BQ parameter NumLoops = 7\n"),
        std::string::npos)
        << echo;
    bqString value;
    // Only the two well-formed items are stored, and spaces around '=' are trimmed: "NumLoops = 7"
    // is stored as "7" while its echo keeps the spaces.
    EXPECT_EQ(g_istrm.dataList().count(), 2);
    EXPECT_TRUE(g_istrm.dataList().get("Method", value));
    EXPECT_STREQ(value.c_str(), "s");
    EXPECT_TRUE(g_istrm.dataList().get("NumLoops", value));
    EXPECT_STREQ(value.c_str(), "7");
    g_istrm.dataList().clear();
}

TEST(SessionPaths, TitlesWithADotAndOtherAbsoluteForms)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    // -p sets the input directory; -n gives a title that itself contains a dot.
    parse(session, {"-nrun.v1", "-p/data"});
    EXPECT_STREQ(bqSession::m_inDir.c_str(), "/data/");
    struct Case {
        const char* name;
        const char* ext;
        const char* path;
    };
    const Case cases[] = {
        {"", ".ini", "/data/run.v1.ini"},    // the title gets its extension
        {"run.v1", ".ini", "/data/run.v1"},  // the same name given keeps its own
        {"\\share\\x", ".ini", "\\share\\x"},
        {"../up", ".ini", "/data/../up"},  // a dot in the directory part counts
    };
    for (const Case& c : cases)
        EXPECT_STREQ(bqSession::genInPath(c.name, c.ext).c_str(), c.path) << c.name;
    EXPECT_STREQ(bqSession::getInPath("/data/x.bin").c_str(), "/data/x.bin");
    EXPECT_STREQ(bqSession::getInPath("x.bin").c_str(), "/data/x.bin");

    // A program started without a directory: everything relative to the
    // current directory.
    std::vector<std::string> args = {"lumetra", "-B"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    {
        OstrmCapture capture(7);
        // argv[0] here has no directory, so outputs are relative to the current directory and the
        // default title is the program name.
        session.parseCommandLine(int(argv.size()), argv.data());
    }
    EXPECT_STREQ(bqSession::m_outDir.c_str(), "");
    EXPECT_STREQ(bqSession::genOutPath("", ".csv").c_str(), "lumetra.csv");
    EXPECT_STREQ(bqSession::getOutPath("x.csv").c_str(), "x.csv");
    parse(session, {});
}

TEST(SessionParse, NameExitNeedsAParameterNameTableKey)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    // -Q without any -q is ignored and leaves m_nameExit false.
    std::string echo = parse(session, {"-Q"});
    EXPECT_NE(echo.find("-Q: ignored because -q option is not present in command line\n"), std::string::npos)
        << echo;
    EXPECT_FALSE(bqSession::m_nameExit);

    // -q+ is ignored for lack of -r or -R, yet it still counts as present for -Q, which now sets
    // m_nameExit.
    echo = parse(session, {"-q+", "-Q"});
    EXPECT_NE(echo.find("-q+: ignored because -r or -R options are not present in command line\n"
                        "-Q: exit after function parameter name table creation and don't run tests\n"),
        std::string::npos)
        << echo;
    EXPECT_TRUE(bqSession::m_nameExit);
    EXPECT_EQ(bqSession::m_nameMode, 1);

    // A missing INI file to read ends the run: its settings would be lost.
    bool ok = true;
    echo = parse(session, {"-i/nonexistent_lumetra_dir/x.ini"}, &ok);
    EXPECT_FALSE(ok) << echo;
    EXPECT_NE(echo.find("FATAL ERROR: can't open ini-file for reading\n"), std::string::npos) << echo;
    parse(session, {});
    // The failed parse may leave an INI file open in g_istrm; releasing it keeps later runs from
    // finding one.
    g_istrm.deleteIniFile();
    EXPECT_FALSE(bqSession::m_nameExit);
}

TEST(SessionParse, EffectsOfTheKeys)
{
    setTvkEnvironment();
    // These statics are all changed by the keys below and restored at the end so other tests start
    // from their values.
    const bool pressing = bqTest::m_pressing, cache = bqTest::m_cache, setAndUse = g_tool.m_setAndUse;
    const int hot = bqTest::m_hot, priority = bqTool::m_priority;
    const bqString startFunc = bqTestList::m_startFunc;

    bqSession session;
    session.initSession();
    const std::string echo = parse(session,
        {"-P", "-FtvkmAdd_mm_32f", "-YLOW", "-Ylow", "-H", "-S", "-C", "-LWARN", "-LTRACE", "-gdone", "-e+",
            "-hq"});
    EXPECT_TRUE(bqTest::m_pressing);
    EXPECT_STREQ(bqTestList::m_startFunc.c_str(), "tvkmAdd_mm_32f");
    // -YLOW set priority 3; the later invalid -Ylow is only echoed as ignored and changes nothing.
    EXPECT_EQ(bqTool::m_priority, 3);  // the invalid -Ylow left it as it was
    EXPECT_EQ(bqTest::m_hot, 1);
    EXPECT_TRUE(g_tool.m_setAndUse);
    EXPECT_TRUE(bqTest::m_cache);
    EXPECT_EQ(session.getLevelMode(), 1 | 3 | 23);
    // Named beside the program, whose directory is not there: no run could
    // make the end-of-run file, so none is written.
    EXPECT_NE(echo.find("FATAL ERROR: output file /opt/lumetra/bin/done.end can't be written: "), std::string::npos)
        << echo;
    // The failed -g leaves no end-of-run name in the session.
    EXPECT_STREQ(session.getSglName().c_str(), "");
    EXPECT_EQ(session.getEnumMode(), 1);
    EXPECT_EQ(s_hintArg, 'q');
    EXPECT_TRUE(s_hintHide);

    // A new parse on the same session: -HONLY gives hot mode 2, -? sets the hint argument to 1
    // without hiding, and -v sets the version flag.
    parse(session, {"-HONLY", "-?", "-v"});
    EXPECT_EQ(bqTest::m_hot, 2);
    EXPECT_EQ(s_hintArg, 1);
    EXPECT_FALSE(s_hintHide);
    EXPECT_TRUE(s_version);
    EXPECT_STREQ(session.getSglName().c_str(), "");  // -g belongs to its own parse

    parse(session, {});
    bqTest::m_pressing = pressing;
    bqTest::m_cache = cache;
    g_tool.m_setAndUse = setAndUse;
    bqTest::m_hot = hot;
    bqTool::m_priority = priority;
    bqTestList::m_startFunc = startFunc;
}

TEST(SessionParse, CompiledInLineIsTheLastOfTheThreeSources)
{
    setTvkEnvironment();
    bqSession session;
    session.initSession();
    bqString* savedLine = pCmdLine;
    // A compiled-in command line replaces pCmdLine for this test; the saved pointer is put back at
    // the end.
    pCmdLine = new bqString(" -B -fAdd");

    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string exe = dir.file("prog");
    // The configuration file is looked for beside the program, named as the program path plus
    // ".cfg".
    const std::string cfg = exe + ".cfg";
    auto echoOf = [&](std::vector<std::string> args) {
        args.insert(args.begin(), exe);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        OstrmCapture capture(7);
        session.parseCommandLine(int(argv.size()), argv.data());
        return capture.text();
    };

    // Neither arguments nor a configuration file: the registered line.
    EXPECT_EQ(echoOf({}),
        "Command line options: set by _FORCE_CMDLINE preprocessor definition\n"
        "-B: batch mode\n"
        "-fAdd: test functions containing 'Add'\n");
    EXPECT_TRUE(session.getBatMode());

    // A configuration file beside the program comes before it ...
    std::ofstream(cfg) << "-s-\n";
    // Once the file exists its keys replace the compiled-in line entirely, so batch mode is off
    // again.
    EXPECT_EQ(echoOf({}), "Command line options: read from " + cfg + " file\n-s-: don't sort functions\n");
    EXPECT_FALSE(session.getBatMode());

    // ... and the process arguments before both.
    EXPECT_EQ(echoOf({"-e"}), "Command line options: \n-e: enumerate tested functions and exit\n");

    delete pCmdLine;
    pCmdLine = savedLine;
    // Restores default paths and flags after the parses from the temporary program directory.
    parse(session, {});
}

namespace {

// Counts destructor calls so the test can see which conditions the session freed.
int s_conditionsFreed = 0;

class CountedCondition : public RunCondition {
public:
    // The condition always asks to run its test; only its destruction matters here.
    CountedCondition() : RunCondition(RC_ALTERNATIVE, RC_FUNCTION, "x") { }
    ~CountedCondition() override { ++s_conditionsFreed; }
    bool tobeRun(const bqTest*) override { return true; }
};

}  // namespace

TEST(SessionLifetime, TheSessionFreesItsRunConditions)
{
    setTvkEnvironment();
    s_conditionsFreed = 0;
    {
        bqSession session;
        session.initSession();
        session.addCondition(new CountedCondition);
        // A table built again starts with no conditions.
        session.initSession();
        EXPECT_EQ(s_conditionsFreed, 1);
        EXPECT_EQ(session.getConditions()->count(), 0);
        session.addCondition(new CountedCondition);
    }
    // The session's destructor frees the second condition, so both are freed and none leaks.
    EXPECT_EQ(s_conditionsFreed, 2);
}
