// Runs the built lumetra program as a user would and checks what it prints,
// the files it writes and its exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "session/bqOptionTexts.h"
#include "session/bqReg.h"
#include "sessionTestSupport.h"
#include "tests/common/runText.h"

namespace {

class LumetraRun : public LinkedProgramTest {
protected:
    // With stdin from /dev/null, and a response file of that text when one
    // is given.
    ProgramOutput run(const std::string& args, const std::string& rsp = "")
    {
        // The designated initializer sets only rsp, so every other ProgramCall field keeps its
        // default and the program runs without any through prefix.
        return runLinked(args, {.rsp = rsp});
    }
};

// The program links the same framework as this test, so a core library is
// present in both or in neither.
bool coreLinked()
{
    // Tests branch on this to choose which help lines and key echoes to expect, so each one passes
    // whether or not the core library is present.
    return tvkEnvironment != nullptr;
}

// Selects the built-in information test only; a run of every registered
// test takes the benchmark's full time.

}  // namespace

TEST_F(LumetraRun, BatchRunExecutesTheInformationTestAndSucceeds)
{
    // The information test alone: the suites' tests would only make it long.
    ProgramOutput r = run("-B -f+__bq");
    EXPECT_EQ(r.status, 0) << r.out;
    // rfind with position 0 can only match at index 0, so comparing its result with 0 checks that
    // the output starts with the echo of -B and nothing precedes it.
    EXPECT_EQ(r.out.rfind("Command line options: \n-B: batch mode\n", 0), 0u) << r.out;
    EXPECT_TRUE(contains(r.out, "Sorting functions...\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "__bqKelvoCpu")) << r.out;
    EXPECT_TRUE(contains(r.out, "Kelvo(R) Processor Identification")) << r.out;
    EXPECT_TRUE(contains(r.out, "-OK")) << r.out;
    // The run title comes before the test, the summary after it.
    size_t header = r.out.find("| Test     : Timing");
    // Only header and summary are asserted found; if test were npos it is the largest size_t, so
    // the EXPECT_LT(test, summary) below fails on its own.
    size_t test = r.out.find("Kelvo(R) Processor Identification");
    size_t summary = r.out.find("BQ Summary");
    ASSERT_NE(header, std::string::npos) << r.out;
    ASSERT_NE(summary, std::string::npos) << r.out;
    EXPECT_LT(header, test);
    EXPECT_LT(test, summary);
}

TEST_F(LumetraRun, QuickHelpListsTheHelpTextsInTableOrder)
{
    ProgramOutput r = run("-h");
    EXPECT_EQ(r.status, 0);
    std::string expected = "Command line options: \n-h: type short help and exit\nQUICK HELP\n";
    // The whole output is compared with EXPECT_EQ, so a missing, extra or reordered help line
    // fails the test, not just an absent one.
    for (const char* help : {B_help, A_help, d_help, i_help, I_help, P_help, o_help, O_help, L_help, r_help,
             R_help, q_help, Q_help, u_help, U_help, g_help, n_help, p_help, l_help, f_help, t_help, m_help,
             k_help, F_help, Y_help, H_help}) {
        expected += help;
    }
    // T_help and N_help fall between H_help and s_help only when the core library is linked,
    // matching the -TAVX echo checked in CoreLibraryStartUp.
    if (coreLinked())
        expected += std::string(T_help) + N_help;
    for (const char* help : {s_help, e_help, v_help, ha_help, h_help})
        expected += help;
    EXPECT_EQ(r.out, expected);
}

TEST_F(LumetraRun, HiddenKeysOnlyWithQuestionMark)
{
    ProgramOutput quick = run("-?");
    EXPECT_EQ(quick.status, 0);
    EXPECT_TRUE(contains(quick.out, "QUICK HELP with hidden keys\n"));
    EXPECT_TRUE(contains(quick.out, std::string(S_help) + C_help + s_help));

    ProgramOutput full = run("-hh");
    EXPECT_TRUE(contains(full.out, "EXTENDED HELP\n\n" + std::string(B_help) + B_descr + "\n" + A_help));
    EXPECT_FALSE(contains(full.out, S_help));
    // hq_descr appears in neither extended listing; only -h? reaches it, as KeyHelp checks.
    EXPECT_FALSE(contains(full.out, hq_descr));

    ProgramOutput hidden = run("-??");
    EXPECT_TRUE(contains(hidden.out, "EXTENDED HELP with hidden keys\n"));
    EXPECT_TRUE(contains(hidden.out,
        std::string("\n") + S_help + "This is hidden key used by developers only\n" + S_descr + "\n"
            + C_help));
    EXPECT_FALSE(contains(hidden.out, hq_descr));
    EXPECT_TRUE(contains(hidden.out, std::string(ha_descr) + "\n" + h_help + h_descr));
}

TEST_F(LumetraRun, KeyHelp)
{
    struct Case {
        const char* args;
        std::string body;
    };
    const Case cases[] = {
        {"-h?", std::string("Key -? is deprecated\n") + hq_descr},
        {"-hx", "Key -x is not valid\n"},
        {"-he", std::string(e_help) + "No extended description for this key\n"},
        {"-hv", std::string(v_help) + "No extended description for this key\n"},
        {"-?h", std::string(h_help) + h_descr},
        {"-hT", coreLinked() ? std::string(T_help) + "This key works only" : "Key -T is not valid\n"},
        {"-hf", std::string(f_help) + f_descr},
    };
    for (const Case& c : cases) {
        ProgramOutput r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        // A body that does not end in a newline, such as "This key works only" for -hT, is matched
        // as a prefix only, so the closing "Use -h option" line is not appended to the
        // expectation.
        bool prefixOnly = c.body.back() != '\n';
        EXPECT_TRUE(contains(r.out,
            "EXTENDED KEY HELP\n" + c.body + (prefixOnly ? "" : "\nUse -h option to type full key list\n")))
            << c.args << "\n"
            << r.out;
    }
}

TEST_F(LumetraRun, VersionBanner)
{
    ProgramOutput r = run("-v");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
        "Command line options: \n-v: type the version number of the Lumetra and exit\n"
        "\nLumetra version " LUMETRA_VERSION "\n");
}

TEST_F(LumetraRun, HelpEndsTheRunBeforeAnyTestButWritesTheEndFile)
{
    // -h stops the run before any test, yet the -g end file is still written, which the checks on
    // done.end below rely on.
    ProgramOutput r = run("-B -g" + m_dir + "/done.end -h");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.out, "-B: ignored because of -h option\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Sorting functions"));
    EXPECT_FALSE(contains(r.out, "__bqKelvoCpu"));
    std::string end = file("done.end");
    EXPECT_EQ(end.substr(0, 9), "00:00:00\n") << end;
    // The file must hold exactly 35 bytes: the 9 of "00:00:00\n" checked above, 25 more
    // characters, and one final byte.
    EXPECT_EQ(end.size(), 9u + 25u + 1u) << end;
}

TEST_F(LumetraRun, UnopenableOutputFileIsFatalAndNotASuccess)
{
    ProgramOutput r = run("-B -o/nonexistent_dir_lumetra/log.txt -fAdd");
    // Status 2 marks the fatal error; a failed output file must not end with the 0 that a finished
    // run gives.
    EXPECT_EQ(r.status, 2) << r.out;
    // Every key is still applied and echoed before the run ends.
    EXPECT_TRUE(contains(r.out, "-fAdd: test functions containing 'Add'\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "FATAL ERROR: can't open output file for writing\n")) << r.out;
    // The information test's name being absent shows that no test ran after the fatal error.
    EXPECT_FALSE(contains(r.out, "__bqKelvoCpu"));
}

TEST_F(LumetraRun, OutputFilesGetTheRunAndTheTableTitle)
{
    ProgramOutput r
        = run("-B -f+__bq -o" + m_dir + "/log.txt -r" + m_dir + "/perf.csv -u" + m_dir + "/sum.csv");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(file("log.txt"), "__bqKelvoCpu"));
    EXPECT_TRUE(contains(file("perf.csv"),
        "function,Parm1,Parm2,Parm3,Parm4,Parm5,Parm6,Parm7,Parm8,Comment,Clocks,per,"
        "Time (usec),MFlops\n"));
    EXPECT_TRUE(contains(file("sum.csv"),
        "Function,Class,Control87,Status87,ControlSSX,StatusSSX,Test,Time (sec.),SrcName,"
        "Result,ExeName"));
}

TEST_F(LumetraRun, SelectionCanLeaveNothingToRun)
{
    // An exact match on a name no test has leaves nothing selected, and the run still ends with
    // status 0.
    ProgramOutput r = run("-B -f=nothing");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.out, "-f=nothing: test function equal to 'nothing'\n"));
    EXPECT_FALSE(contains(r.out, "Kelvo(R) Processor Identification"));

    // With -s- the sorting line is absent while the test named by -t still runs and prints its
    // identification.
    ProgramOutput info = run("-B -t=__bqKelvoCpuTest -s-");
    EXPECT_EQ(info.status, 0);
    EXPECT_FALSE(contains(info.out, "Sorting functions"));
    EXPECT_TRUE(contains(info.out, "Kelvo(R) Processor Identification"));
}

TEST_F(LumetraRun, EchoOfUnknownKeysAndEnumeration)
{
    // -e lists the selected functions and exits, so -B is echoed as ignored and neither a test
    // result nor the summary is printed.
    ProgramOutput r = run("-B -x -e");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.out, "-B: ignored because of -e option\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "-x: ignored: incorrect option key\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "-e: enumerate tested functions and exit\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Kelvo(R) Processor Identification"));
    EXPECT_FALSE(contains(r.out, "BQ Summary"));
    EXPECT_TRUE(contains(r.out, "__bqKelvoCpu")) << r.out;  // listed, not run
}

TEST_F(LumetraRun, ResponseFileAddsItsKeys)
{
    // With no arguments the keys come from the response file alone, echoed in the order its lines
    // give them.
    ProgramOutput r = run("", "-B\n-f=nothing\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.out, "-B: batch mode\n-f=nothing: test function equal to 'nothing'\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "Kelvo(R) Processor Identification"));
}

TEST_F(LumetraRun, ConfigurationFileOnlyWithoutArguments)
{
    // The configuration file is read only when the command line is empty, and only its first line;
    // the -v on the second line would otherwise print the version banner.
    std::ofstream(m_dir + "/lumetra.cfg") << "-B \"-f=nothing\"\n-v\n";
    ProgramOutput fromFile = run("");
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out.rfind("Command line options: read from lumetra.cfg file\n-B: batch mode\n"
                                 "-f=nothing: test function equal to 'nothing'\n",
                  0),
        0u)
        << fromFile.out;
    EXPECT_FALSE(contains(fromFile.out, "Lumetra version"));  // the second line is not read

    ProgramOutput withArgs = run("-B -f+__bq");
    // Once arguments are given, the echo header lacks "read from lumetra.cfg file", showing the
    // configuration file was passed over.
    EXPECT_EQ(withArgs.out.rfind("Command line options: \n-B: batch mode\n", 0), 0u) << withArgs.out;
    EXPECT_TRUE(contains(withArgs.out, "Kelvo(R) Processor Identification"));
}

TEST_F(LumetraRun, NoOptionsAtAllEchoNothing)
{
    // Without options every registered test runs with the default timing:
    // the program without suite files keeps that to the information test.
    const std::string program = m_dir + "/bin/lumetra";
    // The existing link must be removed first, since symlink fails when the name already exists.
    ASSERT_EQ(unlink(program.c_str()), 0);
    ASSERT_EQ(symlink(LUMETRA_BINARY_DIR "/lumetra_bare", program.c_str()), 0);
    ProgramOutput r = run("");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(contains(r.out, "Command line options")) << r.out;
    EXPECT_TRUE(contains(r.out, "Kelvo(R) Processor Identification")) << r.out;
}

TEST_F(LumetraRun, CoreLibraryStartUp)
{
    // Without the core library, -T is not a known key: it is echoed as incorrect and no
    // "--calling" line is printed.
    if (!coreLinked()) {
        ProgramOutput r = run("-B -TAVX -N2 -f=nothing");
        EXPECT_TRUE(contains(r.out, "-TAVX: ignored: incorrect option key\n")) << r.out;
        EXPECT_FALSE(contains(r.out, "--calling"));
        return;
    }
    ProgramOutput r = run("-B -TAVX -N2 -f=nothing");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(
        contains(r.out, "-TAVX: call tvkInitStaticCpu ( tvkCpuAVX )\n-N2: call tvkSetNumThreads(2)\n"))
        << r.out;
    // The start-up calls follow the echoed keys, each printed as a "--calling" line.
    EXPECT_TRUE(contains(r.out, "\n--calling tvkInitCpu( tvkCpuAVX=70 )\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "\n--calling tvkGetNumThreads: numThreads = ")) << r.out;
    EXPECT_TRUE(contains(r.out, "--calling tvkSetNumThreads( 2 )\n")) << r.out;

    // Out-of-range values for both keys are echoed as ignored, and neither the CPU set-up call nor
    // the thread-count call is then made.
    ProgramOutput bad = run("-B -Tnone -N0 -f=nothing");
    EXPECT_TRUE(
        contains(bad.out, "-Tnone: ignored: incorrect CPU type\n-N0: ignored: incorrect number of threads\n"))
        << bad.out;
    EXPECT_FALSE(contains(bad.out, "tvkInitCpu("));
    EXPECT_FALSE(contains(bad.out, "tvkSetNumThreads("));
}
