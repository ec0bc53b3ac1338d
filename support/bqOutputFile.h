// Output files held for the whole run.  Each one is locked exclusively
// (flock), so that a second run naming the same file stops instead of
// wiping this run's results; a file named twice by one run is refused for
// the same reason.  Create mode truncates only once the lock is held.  A
// name reserved for a file that is written only at the end (bqNameLock.h)
// counts as that file.
#pragma once

#include <cstdio>

#include "support/bqString.h"

// Opens path for writing (appending when append is set), the path used as
// given.  Null when it cannot be opened, is locked by another process or is
// already an output of this process; the reason has been written to g_ostrm
// at level 1.
FILE* bqOpenOutputFile(bqString const& path, bool append);

// Forgets a file of bqOpenOutputFile before it is closed; other handles are
// ignored.
void bqReleaseOutputFile(FILE* file);

// True when path no longer names the open file (deleted, or replaced by
// another file), so that what was written to it is lost.
bool bqOutputFileLost(FILE* file, bqString const& path);

// Checks, before any test, a file that the run writes only when it ends (the
// end-of-run file, the INI write-back): false, with the same lines as for an
// output file, when this run already writes it under another option or
// another run holds it.  With hold the file stays locked from now on, so
// that no other run takes it either.  A path that does not exist yet passes.
bool bqReserveOutputFile(bqString const& path, bool hold);

// Reserves the end-of-run file for the whole run, as bqReserveOutputFile
// with hold, and its name too while no file is there, so that no other run
// takes it as any of its outputs; notes what the name holds now.
bool bqReserveEndFile(bqString const& path);

// Opens the end-of-run file, created anew or emptied.  Null, with the reason written
// to g_ostrm at level 1, when it cannot be opened or when the name holds a
// file that appeared or changed since bqReserveEndFile: that file is kept.
// A path that was not reserved opens as bqOpenOutputFile does.
FILE* bqOpenEndFile(bqString const& path);

// Gives up the reservation of bqReserveEndFile: the command line is parsed
// again for a new run in the same process.
void bqForgetEndFile();
