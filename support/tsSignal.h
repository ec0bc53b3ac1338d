#pragma once
// Turns SIGFPE, SIGILL and SIGSEGV raised inside a guarded activity into a
// bqException thrown at that activity.
//
// The handler never throws: it jumps back to the innermost armed guard, which
// throws in normal context.  Guards nest; each one remembers the jump point
// that was armed before it and puts it back when its scope ends, normally or
// by an exception.  A signal that arrives with no guard armed ends the
// process with that signal's default action, and so does a signal on any
// thread other than the one that armed the guard (the library under test may
// run threads of its own; a jump there would land on another thread's stack).
//
// Use in a function that stays active for the whole guarded region:
//
//     TS_SIGNAL_GUARD(guard);
//     ... code whose faults become bqException ...
//
// or wrap the region in a callable: tsSignal::guarded([&] { ... });

#include <csetjmp>
#include <csignal>

#include <sys/types.h>

#include "support/bqException.h"

class tsSignal {
public:
    // Installs the handler for SIGFPE, SIGILL and SIGSEGV, in that order.
    tsSignal();

    static void sig_fpe(int sig);

    // Text of the last caught signal.
    static const char* getInfo();
    static int code();

    // Runs body inside a guard of its own.
    template <class F> static void guarded(F&& body);

    // The innermost armed jump point; null while no guard is armed.
    static sigjmp_buf* volatile m_jmpbuf;
    // Thread that armed it.
    static volatile pid_t m_thread;
    // Number of the last caught signal.
    static volatile sig_atomic_t m_code;
};

extern tsSignal _g_signal;

// One guarded region.  Construct it, call sigsetjmp on point() in the frame
// that stays active, then arm(); TS_SIGNAL_GUARD does exactly that.
class tsSignalGuard {
public:
    tsSignalGuard() noexcept : m_enclosing(tsSignal::m_jmpbuf), m_enclosingThread(tsSignal::m_thread) { }
    ~tsSignalGuard() { restoreEnclosing(); }
    tsSignalGuard(const tsSignalGuard&) = delete;
    tsSignalGuard& operator=(const tsSignalGuard&) = delete;

    sigjmp_buf& point() noexcept { return m_point; }
    void arm() noexcept;

    // Called when the jump came back: gives the jump point back to the
    // enclosing guard and throws the signal's exception.
    [[noreturn]] void raise();

private:
    void restoreEnclosing() noexcept;

    sigjmp_buf m_point;
    sigjmp_buf* m_enclosing;
    pid_t m_enclosingThread;
};

// The mask is saved with the jump point, so a caught signal does not stay
// blocked and the next one of its kind is caught as well.
#define TS_SIGNAL_GUARD(guard)            \
    tsSignalGuard guard;                  \
    if (sigsetjmp(guard.point(), 1) != 0) \
        guard.raise();                    \
    guard.arm()

template <class F> void tsSignal::guarded(F&& body)
{
    TS_SIGNAL_GUARD(guard);
    body();
}
