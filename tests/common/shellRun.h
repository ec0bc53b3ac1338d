#pragma once
// Runs a shell command as a user would and collects what it printed; shared
// by the end-to-end tests of every folder.

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ShellRun {
    std::string out;
    int status = -1;  // exit status; -1 when it could not run or did not exit
};

inline ShellRun runShell(const std::string& cmd)
{
    ShellRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}
