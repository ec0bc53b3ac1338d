#pragma once
// Runs a shell command as a user would and collects what it printed; shared
// by the end-to-end tests of every folder.
//
// In a sanitizer build a fault of the program must fail the test that ran
// it, whatever the test expects of the program's own status: the sanitizers
// are given an exit status of their own (no status the program uses), and
// a sanitizer report in the output, or that status, is a test failure.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

struct ShellRun {
    std::string out;
    int status = -1;  // exit status; -1 when it could not run or did not exit
};

// Exit status of a program in which a sanitizer found a fault; .ci/run
// sets the same.
constexpr int kSanitizerExitCode = 86;

inline void giveSanitizersTheirExitCode()
{
    const std::string setting = "exitcode=" + std::to_string(kSanitizerExitCode);
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* old = std::getenv(variable);
        std::string value = old && *old ? std::string(old) : std::string();
        if (value.find(setting) != std::string::npos)
            continue;
        // The last setting of an option wins.
        value += (value.empty() ? "" : ":") + setting;
        setenv(variable, value.c_str(), 1);
    }
}

inline bool holdsSanitizerReport(const std::string& out)
{
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "SUMMARY: AddressSanitizer",
             "SUMMARY: LeakSanitizer", "SUMMARY: UndefinedBehaviorSanitizer", ": runtime error: "})
        if (out.find(mark) != std::string::npos)
            return true;
    return false;
}

inline ShellRun runShell(const std::string& cmd)
{
    ShellRun run;
    giveSanitizersTheirExitCode();
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (run.status == kSanitizerExitCode || holdsSanitizerReport(run.out))
        ADD_FAILURE() << "sanitizer report (exit status " << run.status << ") from: " << cmd << "\n"
                      << run.out;
    return run;
}
