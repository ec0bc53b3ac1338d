// Signals that end a run from outside.  SIGINT, SIGTERM and SIGHUP note the
// signal: the run finishes no more tests, keeps what it measured and then
// ends by the same signal, so that its caller sees the usual status (130,
// 143, 129).  A second signal of the same kind ends the process at once.
// Standard input ends with the first: no console question waits on.
// SIGPIPE is ignored: a closed console is a write error of the console
// alone, not the end of the files.
//
// A single measured run can take minutes, so a stop request must not wait
// for its end.  The timing tool arms a stop point around every measured
// run, and the timed loops open the stop window around nothing but the
// library calls and the counter readings (and, when set-up and use are
// timed together, the copies that put the data back between calls): code
// that holds no lock, no allocation and no half-written output, and so can
// be left at any instruction.  A stop request inside the window, or one already noted when
// the window opens, jumps to the armed point; outside the window it is only
// noted and read between measurements.
#pragma once

#include <csetjmp>

#include <sys/types.h>

// Installs the handlers; a signal that the caller set to be ignored (nohup,
// a background job) stays ignored.
void bqInstallRunSignals();

// The interrupting signal received so far, 0 when none.
int bqInterruptSignal();

// Ends the process by the interrupting signal with its default action;
// returns when there was none.
void bqEndByInterrupt();

// For tests: forget a noted signal, or note one as the handler does.
void bqSetInterruptSignal(int signal);

// Where a stop request inside the window lands.  Construct it, call
// sigsetjmp(point(), 1) in the frame that stays active for the whole run,
// then arm(); a jump back returns 1 there, with the window closed and the
// point disarmed.  One point at a time, on the thread that armed it.
class bqStopPoint {
public:
    bqStopPoint() noexcept = default;
    ~bqStopPoint() { disarm(); }
    bqStopPoint(const bqStopPoint&) = delete;
    bqStopPoint& operator=(const bqStopPoint&) = delete;

    sigjmp_buf& point() noexcept { return m_point; }
    void arm() noexcept;
    void disarm() noexcept;

private:
    sigjmp_buf m_point;
};

// Thrown where a stop request landed: the measured run was abandoned.
struct bqStopRequest { };

// The window of a timed loop.  Plain calls, not a scoped object: the jump
// leaves the loop's frame without running destructors, so that frame may
// hold none.  Without an armed point both do nothing.
void bqOpenStopWindow() noexcept;
void bqCloseStopWindow() noexcept;

// Set-up work on large data (filling out-of-cache data takes seconds) goes a
// piece at a time and ends early once the run was told to stop; the data is
// then left part-done and is not measured.  body(from, to) does the items
// [from, to) of n.
template <class Body> void bqStoppablePieces(long long n, Body&& body)
{
    constexpr long long kPiece = 1 << 20;
    for (long long from = 0; from < n; from += kPiece) {
        if (bqInterruptSignal() != 0)
            return;
        body(from, n - from < kPiece ? n : from + kPiece);
    }
}
