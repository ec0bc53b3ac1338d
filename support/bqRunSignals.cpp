#include "support/bqRunSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t s_interrupt = 0;

// The armed stop point, the thread that armed it, and whether its window
// is open.  The point is cleared first and set last, so that the handler
// never pairs it with a stale thread.
sigjmp_buf* volatile s_point = nullptr;
volatile pid_t s_thread = 0;
volatile sig_atomic_t s_window = 0;

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// /dev/null, put in place of standard input on a stop request.
int s_noInput = -1;

// Leaves the open window for the armed point; returns when there is none.
void leaveWindow()
{
    sigjmp_buf* const point = s_point;
    if (point == nullptr || s_window == 0)
        return;
    s_window = 0;
    s_point = nullptr;
    siglongjmp(*point, 1);
}

void noteInterrupt(int signal)
{
    int const savedErrno = errno;
    if (s_interrupt == 0)
        s_interrupt = signal;
    // A console question reads no more once a stop is noted, but one whose
    // read had not begun when the signal came would still wait for an
    // answer: its input ends instead.
    if (s_noInput >= 0)
        dup2(s_noInput, STDIN_FILENO);
    errno = savedErrno;
    // The next one of this kind ends the process at once.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    // On another thread (the library may run threads of its own) a jump
    // would land on the wrong stack; the run then stops at its next window.
    if (s_thread == gettid())
        leaveWindow();
}

}  // namespace

void bqInstallRunSignals()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    if (s_noInput < 0)
        s_noInput = open("/dev/null", O_RDONLY | O_CLOEXEC);

    // No SA_RESTART: a console question waiting for its answer returns, so
    // that an interrupt there takes effect at once.  The three block each
    // other while one is handled, so that none jumps out of another's
    // handler.
    struct sigaction note = {};
    note.sa_handler = noteInterrupt;
    sigemptyset(&note.sa_mask);
    for (int signal : kInterrupts)
        sigaddset(&note.sa_mask, signal);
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

void bqStopPoint::arm() noexcept
{
    s_window = 0;
    s_thread = gettid();
    s_point = &m_point;
}

void bqStopPoint::disarm() noexcept
{
    if (s_point != &m_point)
        return;
    s_point = nullptr;
    s_window = 0;
}

void bqOpenStopWindow() noexcept
{
    // Opened before the noted signal is read: a signal in between finds the
    // window open and jumps itself.
    s_window = 1;
    if (s_interrupt != 0)
        leaveWindow();
}

void bqCloseStopWindow() noexcept
{
    s_window = 0;
}
