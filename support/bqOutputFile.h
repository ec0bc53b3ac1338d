// Every file a run writes passes one gate before anything is opened, made
// or truncated: it is refused when it is a file this run reads (its options
// and settings, its own program files: bqRunInputs.h), when this run
// already writes it under another option, or when another run holds it.
// Files are compared by what they are (bqFileId.h), not by how an option
// spells them.  Output files are then held for the whole run: each one is
// locked exclusively (flock), and a name reserved for a file that is
// written only later (the end-of-run file, the backup of the INI
// write-back: bqNameLock.h) counts as that file.  What is checked is what is
// written: a file is checked again as it was opened, and truncated only
// once that check has passed and the lock is held.
#pragma once

#include <cstdio>

#include "support/bqString.h"

// The gate alone: false, with the reason written to g_ostrm at level 1,
// when the file at path may not be written by this run.  key is the option
// that names it, for the messages (0 for none); the INI file of -I may be
// the run's INI input, which it writes back.
bool bqOutputAdmitted(bqString const& path, char key);

// Opens path for writing (appending when append is set), the path used as
// given.  The gate checks the name, and then what was opened: a file is
// opened without truncating it and checked again as it was opened before it
// is emptied, and a missing one is made in the directory checked, its name
// held from the check to its making.  Null when the gate refuses it or it
// cannot be opened; the reason has been written to g_ostrm at level 1.
FILE* bqOpenOutputFile(bqString const& path, bool append, char key = 0);

// Forgets a file of bqOpenOutputFile before it is closed; other handles are
// ignored.
void bqReleaseOutputFile(FILE* file);

// True when path no longer names the open file (deleted, or replaced by
// another file), so that what was written to it is lost.
bool bqOutputFileLost(FILE* file, bqString const& path);

// Checks, before any test, the name of a file that the run replaces only
// when it ends (the INI write-back) at the gate, and another run's lock on
// the file there, and holds the name for the whole run: a path that does not
// exist yet passes, and no other run takes it before it is made.
bool bqReserveOutputFile(bqString const& path, char key);

// Holds for the whole run the file that the run has open as fd (the INI file
// of the write-back, as it was read, its name reserved by
// bqReserveOutputFile): the gate for what fd is, then the file locked, so
// that no other run takes it either.
bool bqHoldOpenedFile(int fd, bqString const& path, char key);

// Reserves for the whole run the backup that the write-back of the INI file
// at iniPath may keep at path (the backup is made by a rename onto path):
// the gate for the entry at path (a link there is a name that the rename
// replaces, not what it leads to), the file there held and its name too, so
// that no other run takes it as any of its outputs.  The INI file itself at
// that name (a hard link) is no conflict.
bool bqReserveBackupFile(bqString const& path, bqString const& iniPath);

// Checks, before any test, that a rename by this runner can put a file at
// path: the INI file that the write-back replaces (its link followed), or
// the backup that it keeps.  False, with the reason written to g_ostrm at
// level 1, when a directory is there, the name is too long, or the file
// there is another user's in a sticky directory that is not this runner's
// either (only a process with CAP_FOWNER may replace it then).  A file, a
// link or a FIFO there is otherwise a name that the rename replaces.
bool bqRenameCanTake(bqString const& path);

// Reserves the end-of-run file for the whole run: a check that it can be made
// at all (its directory there and writable, no directory or FIFO at the
// name, no loop of links), the gate, the file there held and its name too;
// its directory stays open and what the name holds now is noted.
bool bqReserveEndFile(bqString const& path);

// Opens the end-of-run file, created anew or emptied where its name led
// when it was reserved (a link to a file not made yet makes that file), in
// the directory reserved; a link put at that name meanwhile is not followed.
// Null, with the reason written to g_ostrm at level 1, when it cannot be
// opened or when the name holds a file that appeared or changed since
// bqReserveEndFile: that file is kept.  A path that was not reserved opens
// as bqOpenOutputFile does.
FILE* bqOpenEndFile(bqString const& path);

// Gives up the reservations of this run (names and reserved files): the
// command line is parsed again for a new run in the same process.
void bqForgetEndFile();
