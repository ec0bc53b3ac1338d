#include "support/tsSignal.h"

#include <unistd.h>

sigjmp_buf* volatile tsSignal::m_jmpbuf = nullptr;
volatile pid_t tsSignal::m_thread = 0;
volatile sig_atomic_t tsSignal::m_code = 0;

tsSignal _g_signal;

tsSignal::tsSignal()
{
    struct sigaction action { };
    action.sa_handler = &tsSignal::sig_fpe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    const int caught[] = {SIGFPE, SIGILL, SIGSEGV};
    for (int sig : caught)
        sigaction(sig, &action, nullptr);
}

void tsSignal::sig_fpe(int sig)
{
    m_code = sig;
    sigjmp_buf* point = m_jmpbuf;
    if (point == nullptr || m_thread != gettid()) {
        // Nothing is guarded on this thread: a jump would land in a finished
        // activity or on another thread's stack.  Let the signal end the
        // process visibly instead.  It is blocked while this handler runs and
        // is delivered with the default action as soon as the handler returns.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    siglongjmp(*point, -1);
}

const char* tsSignal::getInfo()
{
    switch (m_code) {
    case SIGILL:
        return "Illegal instruction.";
    case SIGFPE:
        return "FP error, such as overflow, division by zero, invalid operation.";
    case SIGSEGV:
        return "Illegal storage access.";
    default:
        return "Unknown exception";
    }
}

int tsSignal::code()
{
    return m_code;
}

void tsSignalGuard::arm() noexcept
{
    tsSignal::m_thread = gettid();
    tsSignal::m_jmpbuf = &m_point;
}

void tsSignalGuard::restoreEnclosing() noexcept
{
    // The jump point goes first, so that no signal can pair it with the
    // wrong thread.
    tsSignal::m_jmpbuf = nullptr;
    tsSignal::m_thread = m_enclosingThread;
    tsSignal::m_jmpbuf = m_enclosing;
}

void tsSignalGuard::raise()
{
    restoreEnclosing();
    throw bqException(tsSignal::getInfo());
}
