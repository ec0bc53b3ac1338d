// Every file a run writes passes one gate before anything is opened, made
// or truncated: it is refused when it is a file this run reads (its options
// and settings, its own program files: bqRunInputs.h), when this run
// already writes it under another option, or when another run holds it.
// Files are compared by what they are (bqFileId.h), not by how an option
// spells them.  Output files are then held for the whole run: each one is
// locked exclusively (flock), and a name reserved for a file that is
// written only later (the end-of-run file, the backup of the INI
// write-back: bqNameLock.h) counts as that file.  Create mode truncates only
// once the lock is held.
#pragma once

#include <cstdio>

#include "support/bqString.h"

// The gate alone: false, with the reason written to g_ostrm at level 1,
// when the file at path may not be written by this run.  key is the option
// that names it, for the messages (0 for none); the INI file of -I may be
// the run's INI input, which it writes back.
bool bqOutputAdmitted(bqString const& path, char key);

// Opens path for writing (appending when append is set), the path used as
// given.  Null when the gate refuses it or it cannot be opened; the reason
// has been written to g_ostrm at level 1.
FILE* bqOpenOutputFile(bqString const& path, bool append, char key = 0);

// Forgets a file of bqOpenOutputFile before it is closed; other handles are
// ignored.
void bqReleaseOutputFile(FILE* file);

// True when path no longer names the open file (deleted, or replaced by
// another file), so that what was written to it is lost.
bool bqOutputFileLost(FILE* file, bqString const& path);

// Checks, before any test, a file that the run replaces only when it ends
// (the INI write-back) at the gate.  With hold the file stays locked from
// now on, so that no other run takes it either.  A path that does not exist
// yet passes.
bool bqReserveOutputFile(bqString const& path, bool hold, char key);

// Reserves a file that the run makes or replaces only later (the backup of
// the INI write-back) for the whole run: the gate, then the file held as
// bqReserveOutputFile does and its name too, so that no other run takes it
// as any of its outputs.
bool bqReserveLateFile(bqString const& path, char key);

// Reserves the end-of-run file as bqReserveLateFile does, after a check that
// it can be made at all (its directory there and writable, no directory or
// FIFO at the name, no loop of links), and notes what its name holds now.
bool bqReserveEndFile(bqString const& path);

// Opens the end-of-run file, created anew or emptied where its name led
// when it was reserved (a link to a file not made yet makes that file).
// Null, with the reason written to g_ostrm at level 1, when it cannot be
// opened or when the name holds a file that appeared or changed since
// bqReserveEndFile: that file is kept.  A path that was not reserved opens
// as bqOpenOutputFile does.
FILE* bqOpenEndFile(bqString const& path);

// Gives up the reservations of this run (names and reserved files): the
// command line is parsed again for a new run in the same process.
void bqForgetEndFile();
