#pragma once
// Runs a program as a child with pipes on its standard input and output
// (standard error joins the output), so that a test can wait for a text,
// act on the running program (signal it, close its console, take its
// files away) and then let it end.  Every wait is bounded: a child that
// hangs is killed and the wait reports failure instead of hanging the test.
// As with runShell, a sanitizer report or the sanitizers' exit status fails
// the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/common/shellRun.h"

class ChildRun {
public:
    // args[0] is the program; the child runs in dir with the default action
    // for every signal, whatever the test runner set.
    // outputPipe, when not 0, is the capacity of the output pipe in bytes
    // (at least a page): a child that writes more than that and the buffer
    // of its standard output while the test reads nothing waits in a write.
    ChildRun(const std::string& dir, const std::vector<std::string>& args, int outputPipe = 0)
    {
        giveSanitizersTheirExitCode();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        if (outputPipe != 0 && fcntl(out[0], F_SETPIPE_SZ, outputPipe) < 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(out[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1]})
                close(fd);
            for (int s = 1; s < NSIG; ++s)
                ::signal(s, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (chdir(dir.c_str()) != 0)
                _exit(126);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~ChildRun()
    {
        closeInput();
        closeOutput();
        if (m_pid > 0 && m_status == kRunning) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    // Reads the output until it holds text; false at its end or after the
    // bound.
    bool waitFor(const std::string& text, int seconds = 120)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_text.find(text) == std::string::npos) {
            if (!readSome(end))
                return false;
        }
        return true;
    }
    void write(const std::string& text)
    {
        // A child that has ended must not take the test runner with it.
        struct sigaction ignore = {}, old;
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &old);
        (void)!::write(m_in, text.data(), text.size());
        sigaction(SIGPIPE, &old, nullptr);
    }
    void closeInput() { closeFd(m_in); }
    // The program's console is gone: its next write fails with EPIPE.
    void closeOutput() { closeFd(m_out); }
    void sendSignal(int number) { kill(m_pid, number); }

    // Reads the rest of the output (unless closed) and waits for the end:
    // the exit status, or 128 + the signal that ended it as a shell gives
    // it; -1 when the child had to be killed after the bound.
    int finish(int seconds = 120)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_out >= 0 && readSome(end)) {
        }
        while (m_status == kRunning) {
            int raw = 0;
            pid_t done = waitpid(m_pid, &raw, WNOHANG);
            if (done == m_pid) {
                m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
            } else if (done < 0 || std::chrono::steady_clock::now() > end) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_status = -1;
            } else {
                usleep(10000);
            }
        }
        if (m_status == kSanitizerExitCode || holdsSanitizerReport(m_text))
            ADD_FAILURE() << "sanitizer report (exit status " << m_status << ") from a child run\n" << m_text;
        return m_status;
    }
    const std::string& text() const { return m_text; }
    bool started() const { return m_pid > 0; }

private:
    static constexpr int kRunning = -2;

    bool readSome(std::chrono::steady_clock::time_point end)
    {
        if (m_out < 0)
            return false;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p = {m_out, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0)
                continue;
            char buffer[4096];
            ssize_t n = read(m_out, buffer, sizeof buffer);
            if (n <= 0) {
                closeOutput();
                return false;
            }
            m_text.append(buffer, size_t(n));
            return true;
        }
    }
    static void closeFd(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    int m_status = kRunning;
    std::string m_text;
};
