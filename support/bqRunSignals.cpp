#include "support/bqRunSignals.h"

#include <csignal>

namespace {

volatile sig_atomic_t s_interrupt = 0;

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

void noteInterrupt(int signal)
{
    if (s_interrupt == 0)
        s_interrupt = signal;
}

}  // namespace

void bqInstallRunSignals()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);

    // No SA_RESTART: a console question waiting for its answer returns, so
    // that an interrupt there takes effect at once.
    struct sigaction note = {};
    note.sa_handler = noteInterrupt;
    sigemptyset(&note.sa_mask);
    for (int signal : kInterrupts) {
        struct sigaction old;
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &note, nullptr);
    }
}

int bqInterruptSignal()
{
    return s_interrupt;
}

void bqEndByInterrupt()
{
    int const signal = s_interrupt;
    if (signal == 0)
        return;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void bqSetInterruptSignal(int signal)
{
    s_interrupt = signal;
}
