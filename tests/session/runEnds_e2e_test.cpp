// The built lumetra program stopped or disturbed while it runs: a signal,
// a closed console, a second run on the same files, its output directory
// taken away.  Most runs are held at their first console question (the
// timing method), after the output files were opened and before any test,
// so the disturbance always comes at the same point; the answer then lets
// the run go on.  Runs stopped between tests are held by a console that
// reads nothing: the run waits in a write once its pipe is full.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "sessionTestSupport.h"
#include "tests/common/childRun.h"
#include "tests/common/programRun.h"
#include "tests/common/runText.h"

namespace {

// A run in batch mode beside the held one, on the same files.
const char* const kSecondRun = "-B -f=tvkmIdentity_m4_32f -dMethod=Manual -dNumLoops=1 ";

class RunEnds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = m_tmp.path();
        ASSERT_FALSE(m_dir.empty());
        m_out = m_dir + "/out";
        ASSERT_EQ(mkdir(m_out.c_str(), 0700), 0);
    }

    // One test, asked for the timing method, the three output files in out/.
    std::vector<std::string> args(const std::vector<std::string>& more = {})
    {
        std::vector<std::string> a = {
            LUMETRA_BINARY_DIR "/lumetra", "-AT", "-f=tvkmIdentity_m4_32f", "-o", "-r", "-u", "-l" + m_out};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    std::string file(const std::string& name) { return readWholeFile(m_out + "/" + name); }

    TempDir m_tmp{"lumetra_end"};
    std::string m_dir;
    std::string m_out;
};

}  // namespace

TEST_F(RunEnds, InterruptKeepsTheFilesAndEndsWithTheSignalsStatus)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        ChildRun run(m_dir, args());
        ASSERT_TRUE(run.waitFor(kQuestion)) << run.text();
        run.sendSignal(sig);
        run.closeInput();
        EXPECT_EQ(run.finish(), 128 + sig) << run.text();
        // No test starts after the signal; the files hold everything up to
        // it, the summary included.
        EXPECT_FALSE(contains(run.text(), "Function  :")) << run.text();
        const std::string log = file("lumetra.txt");
        EXPECT_TRUE(contains(log, "-- Interrupted by signal " + std::to_string(sig) + ": no more tests\n"))
            << log;
        EXPECT_TRUE(contains(log, "| .Number of tests : 0")) << log;
        const std::string table = file("lumetra.csv");
        EXPECT_TRUE(contains(table, "\nfunction,Parm1,")) << table;
        const std::string summary = file("lumetra_sum.csv");
        EXPECT_TRUE(contains(summary, "\nEND_DATA\n.Number of tests,0\n")) << summary;
    }
}

// As above, but the console stays open: once the signal is noted nothing
// more is asked, however many questions were still to come, and the run
// ends at once with its files and its end-of-run file.  The signal comes at
// the first question or, after two answers, at the common parameters with
// the alignment group still to come.
TEST_F(RunEnds, StopAtAnOpenConsoleAsksNothingMoreAndEndsAtOnce)
{
    struct Case {
        int sig;
        const char* ask;
        const char* answers;
        const char* question;
    };
    const Case cases[] = {
        {SIGTERM, "-AT", "", kQuestion},
        {SIGINT, "-AT", "", kQuestion},
        {SIGTERM, "-A", "", kQuestion},
        {SIGINT, "-A", kAnswer, " widthHeight [3; 4; 5; 6; 10; 20] = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ask) + " " + std::to_string(c.sig) + " at" + c.question);
        ChildRun run(m_dir, args({c.ask, "-g" + m_out + "/flag.end"}));
        ASSERT_TRUE(run.waitFor(kQuestion)) << run.text();
        run.write(c.answers);
        ASSERT_TRUE(run.waitFor(c.question)) << run.text();
        const size_t asked = run.text().size();
        run.sendSignal(c.sig);
        ASSERT_EQ(run.finish(2), 128 + c.sig) << run.text();

        const std::string after = run.text().substr(asked);
        EXPECT_FALSE(contains(after, "] = ")) << after;
        EXPECT_FALSE(contains(after, ", please")) << after;
        const std::string log = file("lumetra.txt");
        EXPECT_TRUE(contains(log, "-- Interrupted by signal " + std::to_string(c.sig) + ": no more tests\n"))
            << log;
        EXPECT_TRUE(contains(log, "| .Number of tests : 0")) << log;
        EXPECT_TRUE(contains(file("lumetra.csv"), "\nfunction,Parm1,"));
        const std::string summary = file("lumetra_sum.csv");
        EXPECT_TRUE(contains(summary, "\nEND_DATA\n.Number of tests,0\n")) << summary;
        EXPECT_FALSE(file("flag.end").empty());
        (void)!system(("rm -f '" + m_out + "'/*").c_str());
    }
}

TEST_F(RunEnds, ClosedConsoleFailsTheRunButNotTheFiles)
{
    ChildRun run(m_dir, args());
    ASSERT_TRUE(run.waitFor(kQuestion)) << run.text();
    run.closeOutput();
    run.write(kAnswer);
    run.closeInput();
    EXPECT_EQ(run.finish(), 2);
    const std::string log = file("lumetra.txt");
    EXPECT_TRUE(contains(log, "| -OK         tvkmIdentity_m4_32f")) << log;
    EXPECT_TRUE(contains(log, "| .Total time")) << log;
    EXPECT_TRUE(contains(log, "-- Can't write standard output\n")) << log;
    EXPECT_TRUE(contains(file("lumetra.csv"), "\ntvkmIdentity_m4,32f,"));
    EXPECT_TRUE(contains(file("lumetra_sum.csv"), "\n.Successes      ,1\n"));
}

TEST_F(RunEnds, SecondRunOnTheSameFilesStopsBeforeAnyTest)
{
    ChildRun first(m_dir, args());
    ASSERT_TRUE(first.waitFor(kQuestion)) << first.text();

    // Create mode and append mode alike.
    for (const char* keys : {"-o -r -u", "-O -R -U"}) {
        const ProgramOutput second = runProgram(
            {.args = std::string(kSecondRun) + keys + " '-l" + m_out + "'", .dir = m_dir, .ownFiles = false});
        EXPECT_EQ(second.status, 2) << second.out;
        EXPECT_TRUE(contains(
            second.out, "FATAL ERROR: output file " + m_out + "/lumetra.txt is in use by another run\n"))
            << second.out;
        EXPECT_TRUE(contains(
            second.out, "FATAL ERROR: output file " + m_out + "/lumetra.csv is in use by another run\n"))
            << second.out;
        EXPECT_FALSE(contains(second.out, "Function  :")) << second.out;
    }

    first.write(kAnswer);
    first.closeInput();
    EXPECT_EQ(first.finish(), 0) << first.text();
    // The first run's files are its own, whole and once.
    const std::string log = file("lumetra.txt");
    EXPECT_EQ(occurrences(log, "Command line options:"), 1) << log;
    EXPECT_FALSE(contains(log, "FATAL")) << log;
    EXPECT_EQ(occurrences(file("lumetra.csv"), "function,Parm1,"), 1);
    EXPECT_EQ(occurrences(file("lumetra_sum.csv"), "\ntvkmIdentity_m4_32f,"), 1);
}

// The end-of-run file and the INI write-back of a second run are checked
// against the first run's files too: they used to overwrite its table.
TEST_F(RunEnds, SecondRunsEndFileAndIniWriteBackStopBeforeAnyTest)
{
    ChildRun first(m_dir, args());
    ASSERT_TRUE(first.waitFor(kQuestion)) << first.text();
    const std::string table = m_out + "/lumetra.csv";
    const std::string before = file("lumetra.csv");
    for (const char* key : {"-g", "-I"}) {
        const ProgramOutput second = runProgram(
            {.args = std::string(kSecondRun) + "'" + key + table + "'", .dir = m_dir, .ownFiles = false});
        EXPECT_EQ(second.status, 2) << key << second.out;
        EXPECT_TRUE(contains(second.out, "FATAL ERROR: output file " + table + " is in use by another run\n"))
            << second.out;
        EXPECT_FALSE(contains(second.out, "Function  :")) << second.out;
        EXPECT_EQ(file("lumetra.csv"), before) << key;
    }
    first.write(kAnswer);
    first.closeInput();
    EXPECT_EQ(first.finish(), 0) << first.text();
    EXPECT_EQ(occurrences(file("lumetra.csv"), "\ntvkmIdentity_m4,32f,"), 1) << file("lumetra.csv");
}

TEST_F(RunEnds, OutputDirectoryTakenAwayNamesTheLostFiles)
{
    const std::string replace = "mv '" + m_out + "' '" + m_out + ".old' && mkdir '" + m_out + "'";
    for (const std::string& takeAway : {"rm -rf '" + m_out + "'", replace}) {
        ChildRun run(m_dir, args());
        ASSERT_TRUE(run.waitFor(kQuestion)) << run.text();
        ASSERT_EQ(system(takeAway.c_str()), 0);
        run.write(kAnswer);
        run.closeInput();
        EXPECT_EQ(run.finish(), 2) << takeAway;
        for (const char* name : {"lumetra.txt", "lumetra.csv", "lumetra_sum.csv"})
            EXPECT_TRUE(contains(
                run.text(), "-- Lost file " + m_out + "/" + name + ": deleted or replaced during the run\n"))
                << takeAway << "\n"
                << run.text();
        (void)!system(("rm -rf '" + m_out + ".old'; mkdir -p '" + m_out + "'").c_str());
    }
}

TEST_F(RunEnds, StoppedBetweenTestsKeepsEveryFinishedTestAndNoHalfRow)
{
    // The 17 tests of the suite print far more than the pipe and the
    // console buffer hold, so the run is held long before its end.
    const std::vector<std::string> many = {LUMETRA_BINARY_DIR "/lumetra", "-B", "-mp_m3d_dst_qx",
        "-dMethod=Manual", "-dNumLoops=1", "-LINFO", "-o", "-r", "-u", "-l" + m_out};
    const char* const firstResult = "| -OK         tvkmIdentity_m4_32f";
    for (int sig : {SIGTERM, SIGKILL}) {
        ChildRun run(m_dir, many, 4096);
        ASSERT_TRUE(run.started());
        // The next test's title comes after the first test's files were
        // flushed.
        ASSERT_TRUE(run.waitFor("| Function  : tvkmOrthoLH_m4_32f")) << run.text();
        run.sendSignal(sig);
        EXPECT_EQ(run.finish(), 128 + sig) << run.text();

        const std::string summary = file("lumetra_sum.csv");
        ASSERT_FALSE(summary.empty());
        EXPECT_EQ(summary.back(), '\n') << summary;
        EXPECT_TRUE(contains(summary, "\ntvkmIdentity_m4_32f,Timing,")) << summary;
        EXPECT_TRUE(contains(file("lumetra.csv"), "\ntvkmIdentity_m4,32f,"));
        EXPECT_TRUE(contains(file("lumetra.txt"), firstResult));
        // Every row of a test is complete: its title and its result.
        const int rows = occurrences(summary, ",Timing,");
        EXPECT_EQ(occurrences(summary, ",p_m3d_dst_qx,"), rows) << summary;
        if (sig == SIGKILL)
            continue;
        // Stopped in order: fewer tests than selected, all of them counted.
        EXPECT_LT(rows, 17) << summary;
        EXPECT_TRUE(contains(summary, "\nEND_DATA\n.Number of tests," + std::to_string(rows) + "\n"))
            << summary;
        EXPECT_TRUE(contains(file("lumetra.txt"), "-- Interrupted by signal 15: no more tests\n"));
    }
}

// A stop request while the run starts (the report's header measures the
// processor's clock over seconds) ends it within two seconds too: at the
// first line of output, and a moment later.
TEST_F(RunEnds, StopAtStartUpEndsTheRunWithinSeconds)
{
    const std::vector<std::string> batch = {LUMETRA_BINARY_DIR "/lumetra", "-B", "-f=tvkmIdentity_m4_32f",
        "-dMethod=Manual", "-dNumLoops=1", "-o", "-r", "-u", "-l" + m_out, "-g" + m_out + "/flag.end"};
    for (int delayMs : {0, 200}) {
        SCOPED_TRACE(delayMs);
        ChildRun run(m_dir, batch);
        ASSERT_TRUE(run.waitFor("Command line options:")) << run.text();
        usleep(delayMs * 1000);
        run.sendSignal(SIGTERM);
        ASSERT_EQ(run.finish(2), 128 + SIGTERM) << run.text();

        const std::string log = file("lumetra.txt");
        EXPECT_TRUE(contains(log, "-- Interrupted by signal 15: no more tests\n")) << log;
        EXPECT_TRUE(contains(log, "| .Number of tests : 0")) << log;
        const std::string summary = file("lumetra_sum.csv");
        EXPECT_TRUE(contains(summary, "\nEND_DATA\n.Number of tests,0\n")) << summary;
        EXPECT_FALSE(file("flag.end").empty());
        (void)!system(("rm -f '" + m_out + "'/*").c_str());
    }
}

// One second into a measurement that would run for hours (ten million
// calls on a million elements), a stop request ends the run within two
// seconds: the combination in progress leaves no row, the finished one
// keeps its row, and every file is closed well formed.
TEST_F(RunEnds, StopInsideALongMeasurementEndsTheRunWithinSeconds)
{
    const std::vector<std::string> longRun = {LUMETRA_BINARY_DIR "/lumetra", "-B", "-f=tvkmAdd_vv_32f",
        "-dMethod=Manual", "-dNumLoops=10000000", "-dlength=1;1000000", "-dstride2=4", "-LINFO", "-o", "-r",
        "-u", "-l" + m_out, "-g" + m_out + "/flag.end"};
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ChildRun run(m_dir, longRun);
        ASSERT_TRUE(run.started());
        // The result of the one-element combination: the long one has begun.
        ASSERT_TRUE(run.waitFor("perf=")) << run.text();
        sleep(1);
        run.sendSignal(sig);
        ASSERT_EQ(run.finish(2), 128 + sig) << run.text();

        const std::string log = file("lumetra.txt");
        EXPECT_TRUE(contains(log, "-- tvkmAdd_vv_32f interrupted: no result\n")) << log;
        EXPECT_TRUE(contains(log, "-- Interrupted by signal " + std::to_string(sig) + ": no more tests\n"))
            << log;
        EXPECT_TRUE(contains(log, "| .Number of tests : 0")) << log;
        EXPECT_TRUE(contains(log, "| .Total time")) << log;
        const std::string table = file("lumetra.csv");
        EXPECT_TRUE(contains(table, "\ntvkmAdd_vv,32f,-,1,-,4,")) << table;
        EXPECT_FALSE(contains(table, ",1000000,")) << table;
        const std::string summary = file("lumetra_sum.csv");
        EXPECT_FALSE(contains(summary, "\ntvkmAdd_vv_32f,")) << summary;
        EXPECT_TRUE(contains(summary, "\nEND_DATA\n.Number of tests,0\n")) << summary;
        ASSERT_FALSE(summary.empty());
        EXPECT_EQ(summary.back(), '\n') << summary;
        EXPECT_FALSE(file("flag.end").empty());
        (void)!system(("rm -f '" + m_out + "'/*").c_str());
    }
}
