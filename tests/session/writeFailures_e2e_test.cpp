// The built lumetra program with output files that cannot take their data:
// a full device opens fine and refuses every byte, so only the write, flush
// or close tells.  Such a run names each lost file and exits with status 2;
// the end-of-run file still follows.  Every test runs in a scratch directory
// of its own holding a "bin" directory with a link to the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sessionTestSupport.h"
#include "tests/common/runText.h"

namespace {

const char* const kOneTest = "-B -f=tvkmIdentity_m4_32f";
const char* const kLost = "-- Can't write file /dev/full: No space left on device\n";

class WriteFailures : public LinkedProgramTest {
protected:
    void SetUp() override
    {
        if (access("/dev/full", W_OK) != 0)
            GTEST_SKIP() << "no /dev/full here";
        LinkedProgramTest::SetUp();
    }

    // Runs bin/lumetra with one test and the given file options; fills the
    // console text and returns the exit status.
    int run(const std::string& files)
    {
        const ProgramOutput r = runLinked(std::string(kOneTest) + " " + files);
        m_out += r.out;
        return r.status;
    }
    // Output files land in the program's directory.
    std::string file(const std::string& name) { return readWholeFile(m_bin + name); }

    std::string m_out;  // console text of the last run
};

}  // namespace

TEST_F(WriteFailures, LostLogIsReportedAndFailsTheRun)
{
    EXPECT_EQ(run("-o/dev/full -grun"), 2);
    EXPECT_EQ(occurrences(m_out, kLost), 1) << m_out;
    // The line comes after the summary, as the last output of the run.
    EXPECT_GT(m_out.rfind(kLost), m_out.rfind("Total time"));
    EXPECT_EQ(occurrences(file("run.end"), "\n"), 3);
}

TEST_F(WriteFailures, EveryLostTableIsNamedAndHealthyFilesAreKept)
{
    EXPECT_EQ(run("-olog -r/dev/full -u/dev/full -rperf"), 2);
    EXPECT_EQ(occurrences(m_out, kLost), 2) << m_out;
    // The healthy log gets the same lines as the console, the healthy table
    // its rows.
    std::string log = file("log.txt");
    EXPECT_EQ(occurrences(log, kLost), 2) << log;
    EXPECT_NE(file("perf.csv").find("\ntvkmIdentity_m4,32f,"), std::string::npos);
}

TEST_F(WriteFailures, HealthyFilesLeaveTheStatusAlone)
{
    EXPECT_EQ(run("-olog -rperf -uperf -grun"), 0) << m_out;
    EXPECT_EQ(occurrences(m_out, "Can't write"), 0);
    EXPECT_EQ(occurrences(file("log.txt"), "Can't write"), 0);
    EXPECT_FALSE(file("perf_sum.csv").empty());
}

TEST_F(WriteFailures, EndOfRunFileThatCannotBeWrittenFailsTheRun)
{
    struct Case {
        std::string end;
        std::string line;
    };
    const Case cases[] = {
        {"/dev/full", kLost},
        // Refused before any test.
        {"/nonexistent_lumetra_dir/run.end",
            "FATAL ERROR: output file /nonexistent_lumetra_dir/run.end can't be written: No such file or "
            "directory\n"},
    };
    for (const Case& c : cases) {
        m_out.clear();
        EXPECT_EQ(run("-dMethod=Manual -dNumLoops=1 -g" + c.end), 2) << c.end;
        EXPECT_EQ(occurrences(m_out, c.line), 1) << m_out;
    }
}

TEST_F(WriteFailures, ConsoleThatCannotBeWrittenFailsTheRun)
{
    const std::string program = "cd '" + m_dir + "' && '" + m_bin + "lumetra' " + kOneTest
        + " -dMethod=Manual -dNumLoops=1 -olog -rperf </dev/null";
    const ShellRun full = runShell(program + " >/dev/full 2>&1");
    EXPECT_EQ(full.status, 2);
    // The log says what the console could not.
    const std::string log = file("log.txt");
    EXPECT_EQ(occurrences(log, "-- Can't write standard output\n"), 1) << log;
    EXPECT_EQ(occurrences(log, "| -OK         tvkmIdentity_m4_32f"), 1) << log;

    // Descriptors closed at the start are not handed to the output files:
    // the table holds no console line.
    const ShellRun closed = runShell(program + " >&- 2>&-");
    EXPECT_EQ(closed.status, 0);
    const std::string table = file("perf.csv");
    EXPECT_EQ(table.rfind("CPU,", 0), 0u) << table;
    EXPECT_EQ(occurrences(table, "Command line options"), 0) << table;
    EXPECT_EQ(occurrences(table, "function,Parm1,"), 1) << table;
}

TEST_F(WriteFailures, TwoOutputsOnOneFileAreRefused)
{
    // perf.csv by -r and by -u; the log appended to by -O and -R; the files
    // written only at the end, the end-of-run file and the INI write-back,
    // on the log and on a table.  The INI file of -I is read first, so a
    // table on a file that is there already would replace an input.
    const std::string twice = "is named twice in this run\n";
    struct Case {
        const char* files;
        std::string refusal;
    };
    const Case cases[] = {{"-rperf -uperf.csv", twice}, {"-Olog.txt -Rlog.txt", twice},
        {"-olog -rperf -ulog.txt", twice}, {"-olog -glog.txt", twice},
        {"-rperf -Iperf.csv", "perf.csv of -r is an input of this run (-I)\n"}, {"-rperf -gend -Iend.end", twice}};
    for (const Case& c : cases) {
        const char* const files = c.files;
        m_out.clear();
        EXPECT_EQ(run(std::string("-dMethod=Manual -dNumLoops=1 ") + files), 2) << files;
        EXPECT_EQ(occurrences(m_out, c.refusal), 1) << files << "\n" << m_out;
        EXPECT_EQ(occurrences(m_out, "FATAL ERROR: can't open output file for writing\n"), 1) << m_out;
        EXPECT_EQ(occurrences(m_out, "Function  :"), 0) << m_out;
        EXPECT_EQ(occurrences(m_out, "Lost file"), 0) << m_out;
    }
    // Nothing was written over the files the run did hold.
    EXPECT_EQ(occurrences(file("log.txt"), "log.txt is named twice in this run\n"), 1) << file("log.txt");
    EXPECT_EQ(file("perf.csv").find("[Lumetra]"), std::string::npos);
    EXPECT_NE(access((m_bin + "perf.csv.bak").c_str(), F_OK), 0);
}
