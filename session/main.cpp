// The entry point of lumetra: runs the one session and returns its status.

#include "session/bqSession.h"
#include "session/bqReg.h"
#include "support/bqMalloc.h"
#include "support/bqRunSignals.h"
#include "support/bqStdFiles.h"
#include "support/bqTrace.h"

int main(int argc, char** argv)
{
    bqOpenMissingStdFiles();
    bqInstallRunSignals();
    g_trace.traceIn("main");
    if (!pSession)
        pSession = new bqSession;
    int result = pSession->run(argc, argv);
    bqFreeAll();
    g_trace.traceOut("main");
    // The run kept what it measured; its caller learns that it was stopped.
    bqEndByInterrupt();
    return result;
}
