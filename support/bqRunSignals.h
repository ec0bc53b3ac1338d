// Signals that end a run from outside.  SIGINT, SIGTERM and SIGHUP only
// note the signal: the run finishes no more tests, keeps what it measured
// and then ends by the same signal, so that its caller sees the usual
// status (130, 143, 129).  SIGPIPE is ignored: a closed console is a write
// error of the console alone, not the end of the files.
#pragma once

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
