#pragma once
// Runs a built program as a user runs it, in a scratch directory, waits for
// its end and collects what it wrote: the black-box tests of every folder
// start the program this way (childRun.h: a run the test acts on while it
// goes).  The shell runs it, so a sanitizer report fails the test (see
// shellRun.h).

#include <fstream>
#include <optional>
#include <string>

#include "tests/common/fileText.h"
#include "tests/common/shellRun.h"
#include "tests/common/tempDir.h"

// What a run is given.
struct ProgramCall {
    // A file of the build directory, or a path holding a '/'.
    std::string program = "lumetra";
    std::string args = {};
    // VAR=value ... put before the command.
    std::string env = {};
    // Text of an INI file, when not empty: written to p.ini in the run's
    // directory and read with -i, before args.
    std::string ini = {};
    // Text of a response file, likewise: r.rsp, read with -@ before args.
    std::string rsp = {};
    // The console's answers, read from a file; none: stdin is /dev/null.
    std::optional<std::string> input = {};
    // The directory it runs in; none: a fresh one of its own, removed after.
    std::string dir = {};
    // Batch mode with the text log and both tables in the run's directory
    // (-B -o -r -u -l), read back into the output.
    bool ownFiles = true;
    // Seconds until it is ended (exit status 124); 0: no bound.
    int timeout = 0;
    // A command that starts the program (setpriv, to run it as another
    // user), or empty.
    std::string through = {};
};

// What a run wrote.
struct ProgramOutput {
    std::string out;  // console, stdout and stderr
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string txt;  // <title>.txt  (with ownFiles)
    std::string csv;  // <title>.csv
    std::string sum;  // <title>_sum.csv
};

inline ProgramOutput runProgram(const ProgramCall& call)
{
    ProgramOutput run;
    std::optional<TempDir> scratch;
    std::string dir = call.dir;
    if (dir.empty()) {
        scratch.emplace("lumetra_run");
        dir = scratch->path();
        if (dir.empty())
            return run;
    }
    const std::string path
        = call.program.find('/') == std::string::npos ? LUMETRA_BINARY_DIR "/" + call.program : call.program;
    std::string cmd = "cd '" + dir + "' && ";
    if (!call.env.empty())
        cmd += call.env + " ";
    if (call.timeout > 0)
        cmd += "timeout " + std::to_string(call.timeout) + " ";
    if (!call.through.empty())
        cmd += call.through + " ";
    cmd += "'" + path + "' ";
    if (call.ownFiles)
        cmd += "-B -o -r -u '-l" + dir + "' ";
    if (!call.ini.empty()) {
        std::ofstream(dir + "/p.ini") << call.ini;
        cmd += "'-i" + dir + "/p.ini' ";
    }
    if (!call.rsp.empty()) {
        std::ofstream(dir + "/r.rsp") << call.rsp;
        cmd += "'-@" + dir + "/r.rsp' ";
    }
    cmd += call.args;
    if (call.input) {
        std::ofstream(dir + "/stdin.txt") << *call.input;
        cmd += " <'" + dir + "/stdin.txt' 2>&1";
    } else {
        cmd += " </dev/null 2>&1";
    }
    const ShellRun shell = runShell(cmd);
    run.out = shell.out;
    run.status = shell.status;
    if (call.ownFiles) {
        const std::string base = dir + "/" + path.substr(path.rfind('/') + 1);
        run.txt = readWholeFile(base + ".txt");
        run.csv = readWholeFile(base + ".csv");
        run.sum = readWholeFile(base + "_sum.csv");
    }
    return run;
}

// The base of a fixture whose tests share one run of the program, made
// before the first of them: Fixture::sharedRun() makes it, s_run holds it.
template <class Fixture> class SharedProgramRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_run = new ProgramOutput(Fixture::sharedRun()); }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }
    static inline ProgramOutput* s_run = nullptr;
};
