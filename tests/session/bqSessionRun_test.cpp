// Whole runs of a session inside the test process, with tests of our own in
// place of the registered ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "session/bqSession.h"
#include "session/bqReg.h"
#include "support/bqCStream.h"
#include "support/bqOStream.h"
#include "support/bqIStream.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "engine/bqRegLibInfo.h"
#include "tests/common/fileText.h"
#include "tests/common/seamCommand.h"
#include "tests/common/streamCapture.h"
#include "tests/common/tempDir.h"

namespace {

std::vector<std::string> s_ran;

// A test that ends with a chosen result without measuring anything.
class FixedResultTest : public bqTest {
public:
    FixedResultTest(const char* name, bqResult result, const char* sourcePath = "fixed.cpp")
            : bqTest(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr), name, sourcePath,
                "FixedResultTest"),
              m_fixed(result)
    {
    }
    void loopData() override
    {
        s_ran.push_back(m_funcName.c_str());
        raiseResult(m_fixed);
    }
    bqResult m_fixed;
};

class SessionRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedList = pTestList;
        pTestList = new bqTestList;
        s_ran.clear();
    }
    void TearDown() override
    {
        delete pTestList;  // run() has deleted it already; null then
        pTestList = m_savedList;
        // Leave the message stream as the other tests expect it.
        for (auto it = g_ostrm.head(); it != g_ostrm.endMarker();)
            it = it->value == &c_out ? g_ostrm.erase(it) : it->next;
        g_ostrm.setOutLevel(msgError);
        g_istrm.deleteIniFile();
    }
    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "/tmp/lumetra");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // The run writes to the console; keep the test log readable.
        fflush(stdout);
        int saved = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
        bqSession session;
        int result = session.run(int(argv.size()), argv.data());
        fflush(stdout);
        dup2(saved, 1);
        close(saved);
        return result;
    }
    bqTestList* m_savedList;
};

}  // namespace

TEST_F(SessionRun, AnErrorResultGivesStatusOne)
{
    pTestList->append(new FixedResultTest("b_warn", BQ_RES_FUNCWRN));
    pTestList->append(new FixedResultTest("a_err", BQ_RES_FUNCFAIL));
    EXPECT_EQ(run({"-B", "-f-__bq"}), 1);
    EXPECT_EQ(s_ran, (std::vector<std::string>{"a_err", "b_warn"}));  // sorted by name
    EXPECT_EQ(pTestList, nullptr);                                    // the tests and the list are gone

    // The version getters registered by regUnitA.cpp and regUnitB.cpp.
    ASSERT_NE(g_pLibInfoList, nullptr);
    std::vector<std::string> lines;
    for (const bqString& line : *g_pLibInfoList)
        lines.push_back(line.c_str());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "libA, 1.0, 2026-01-01"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "libB, 1.0, 2026-01-01"), lines.end());
}

TEST_F(SessionRun, WarningsOnlyGiveStatusZeroAndQuickModeKeepsOrder)
{
    pTestList->append(new FixedResultTest("b_warn", BQ_RES_FUNCWRN));
    pTestList->append(new FixedResultTest("a_warn", BQ_RES_WARNING));
    EXPECT_EQ(run({"-B", "-s-", "-f-__bq"}), 0);
    EXPECT_EQ(s_ran, (std::vector<std::string>{"b_warn", "a_warn"}));
}

// Whatever order the build linked the files in, quick mode runs the files
// by name, descending, each in its registration order.
TEST_F(SessionRun, QuickModeRunsTheSourceFilesInDescendingNameOrder)
{
    const std::pair<const char*, const char*> tests[] = {
        {"d_1", "sources/perf/p_m3d_dst_qx"},
        {"s_1", "sources/perf/p_msquare_qx"},
        {"d_2", "sources/perf/p_m3d_dst_qx"},
        {"a_1", "sources/perf/p_maffine_qx"},
        {"s_2", "sources/perf/p_msquare_qx"},
        {"d_3", "sources/perf/p_m3d_dst_qx"},
    };
    for (const auto& t : tests)
        pTestList->append(new FixedResultTest(t.first, BQ_RES_OK, t.second));
    EXPECT_EQ(run({"-B", "-s-", "-f-__bq"}), 0);
    EXPECT_EQ(s_ran, (std::vector<std::string>{"s_1", "s_2", "a_1", "d_1", "d_2", "d_3"}));
}

TEST_F(SessionRun, HelpVersionEnumerationAndFailedParse)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"-B", "-h"}, 0},
        {{"-B", "-v"}, 0},
        {{"-B", "-e"}, 0},
        {{"-B", "-r/nonexistent_lumetra_dir/p.csv"}, 2},
        {{"-B", "-I/nonexistent_lumetra_dir/p.ini"}, 2},
    };
    for (const Case& c : cases) {
        delete pTestList;  // the fixture's list first, then null after each run
        pTestList = new bqTestList;
        pTestList->append(new FixedResultTest("a_err", BQ_RES_FUNCFAIL));
        s_ran.clear();
        EXPECT_EQ(run(c.args), c.status) << c.args[1];
        EXPECT_TRUE(s_ran.empty()) << c.args[1];
    }
}

namespace {

// Takes the directory of the INI file away while the run goes on.
class DirectoryRemovingTest : public FixedResultTest {
public:
    DirectoryRemovingTest(std::string dir) : FixedResultTest("a_ok", BQ_RES_OK), m_dir(dir) { }
    bool canStart() override
    {
        (void)!system(("rm -rf '" + m_dir + "'").c_str());
        return true;
    }
    std::string m_dir;
};

}  // namespace

TEST_F(SessionRun, IniFileWrittenAtTheEndAndAFailedWriteIsNoSuccess)
{
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string ini = dir.file("params.ini");

    pTestList->append(new FixedResultTest("a_ok", BQ_RES_OK));
    EXPECT_EQ(run({"-B", "-f-__bq", "-I" + ini}), 0);
    std::ifstream written(ini);
    std::string first, second;
    std::getline(written, first);
    std::getline(written, second);
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "[Lumetra]");
    EXPECT_EQ(g_istrm.getIniFile(), nullptr);  // released by the session

    pTestList = new bqTestList;
    pTestList->append(new DirectoryRemovingTest(dir.path()));
    EXPECT_EQ(run({"-B", "-f-__bq", "-I" + ini}), 2);
}

namespace {

class SessionRunAtSeam : public SessionRun {
protected:
    void SetUp() override
    {
        SessionRun::SetUp();
        ASSERT_FALSE(m_dir.path().empty());
    }
    void TearDown() override
    {
        // The files of these runs go with their directory; the next run in
        // this process would find them lost.
        g_ostrm.close();
        g_cstrm.close();
        g_qstrm.close();
        g_ustrm.close();
        SessionRun::TearDown();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(m_dir.file(name)) << text; }
    std::string read(const std::string& name) { return readWholeFile(m_dir.file(name)); }

    TempDir m_dir;
    SeamCommand m_seam;
};

}  // namespace

// The gate used to check the name, and the open to follow it again 1-3 ms
// later: a link retargeted in between to the run's -i file got that file
// truncated and filled with the log.
TEST_F(SessionRunAtSeam, AnOutputIsCheckedAgainAsItWasOpened)
{
    const std::string settings = "[Lumetra]\nNumLoops=1\n";
    ASSERT_EQ(mkdir(m_dir.file("plain").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(m_dir.file("inputs").c_str(), 0700), 0);
    struct Case {
        const char* name;
        std::string output;   // as the option names it
        std::string command;  // what changes between the check and the open
        std::string refusal;
    };
    const Case cases[] = {
        {"link retargeted to the -i file", m_dir.file("log.txt"),
            "ln -sfn inputs/log.txt '" + m_dir.file("log.txt") + "'", " of -o is an input of this run (-i)"},
        {"linked directory retargeted", m_dir.file("at/log.txt"), "ln -sfn inputs '" + m_dir.file("at") + "'",
            " of -o is an input of this run (-i)"},
        {"link retargeted to the run's own table", m_dir.file("log.txt"),
            "ln -sfn table.csv '" + m_dir.file("log.txt") + "'", " is named twice in this run"},
        {"link made at a missing name", m_dir.file("new.txt"),
            "ln -s inputs/log.txt '" + m_dir.file("new.txt") + "'", " of -o is an input of this run (-i)"},
    };
    for (const Case& c : cases) {
        for (const char* name : {"log.txt", "at", "new.txt"})
            unlink(m_dir.file(name).c_str());
        write("inputs/log.txt", settings);
        write("plain/log.txt", "harmless\n");
        write("table.csv", "table\n");
        ASSERT_EQ(symlink("plain/log.txt", m_dir.file("log.txt").c_str()), 0);
        ASSERT_EQ(symlink("plain", m_dir.file("at").c_str()), 0);
        delete pTestList;
        pTestList = new bqTestList;
        pTestList->append(new FixedResultTest("a_ok", BQ_RES_OK));
        s_ran.clear();
        m_seam.at(c.output, c.command);
        StreamCapture<bqOStream> log(g_ostrm);
        EXPECT_EQ(run({"-B", "-f-__bq", "-i" + m_dir.file("inputs/log.txt"), "-r" + m_dir.file("table.csv"),
                      "-o" + c.output}),
            2)
            << c.name;
        EXPECT_TRUE(m_seam.reached()) << c.name << ": the seam was not reached";
        EXPECT_NE(log.text().find("FATAL ERROR: output file " + c.output + c.refusal + "\n"), std::string::npos)
            << c.name << "\n"
            << log.text();
        EXPECT_TRUE(s_ran.empty()) << c.name;
        EXPECT_EQ(read("inputs/log.txt"), settings) << c.name;
        EXPECT_EQ(read("plain/log.txt"), "harmless\n") << c.name;
    }
}

// -g X and -o X started at the same instant with X missing both ran: the
// name was free when each looked.  -I naming a missing file took no name
// until the file was made either: another run's -g reserved it meanwhile,
// and the write-back then read that run's end-of-run file as its settings.
// The name is held now from its check to the file's making, so the run that
// comes second is refused at its start.
TEST_F(SessionRunAtSeam, AMissingOutputsNameIsHeldUntilItIsMade)
{
    struct Case {
        const char* option;
        const char* file;
    };
    for (const Case c : {Case{"-o", "x.txt"}, Case{"-I", "c.ini"}}) {
        const std::string path = m_dir.file(c.file);
        unlink(path.c_str());
        delete pTestList;
        pTestList = new bqTestList;
        pTestList->append(new FixedResultTest("a_ok", BQ_RES_OK));
        m_seam.at(path, "cd '" + m_dir.path() + "' && '" LUMETRA_BINARY_DIR "/lumetra' -B -f=tvkmIdentity_m4_32f "
                        "-dMethod=Manual -dNumLoops=1 '-g" + path + "' >other.out 2>&1 </dev/null; echo $? >other.status");
        EXPECT_EQ(run({"-B", "-f-__bq", c.option + path}), 0) << c.option;
        EXPECT_TRUE(m_seam.reached()) << c.option << ": the seam was not reached";
        EXPECT_EQ(read("other.status"), "2\n") << c.option << "\n" << read("other.out");
        EXPECT_NE(read("other.out").find("FATAL ERROR: output file " + path + " is in use by another run\n"),
            std::string::npos)
            << c.option << "\n"
            << read("other.out");
        EXPECT_EQ(read(c.file).find("tvkmIdentity"), std::string::npos) << c.option << "\n" << read(c.file);
        g_ostrm.close();
    }
    EXPECT_NE(read("x.txt").find("a_ok"), std::string::npos) << read("x.txt");
}
