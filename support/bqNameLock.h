// A file name reserved for this process before the file exists, so that a
// file written only when the run ends (the end-of-run file) cannot be taken
// meanwhile by another run.  Nothing is created: the reservation is a shared
// record lock on the directory, at an offset made from the name, and another
// run learns that the name is taken by asking for a conflicting lock there.
// The locks belong to the open directory (open-file-description locks), so
// closing some other descriptor never drops them, and they go with the
// process however it ends.
#pragma once

#include "support/bqString.h"

// Reserves the place of path (its last name in its directory, links
// followed, bqFileId.h) until the process ends or bqReleaseNames.  False when another process holds the name.  True, with nothing
// reserved, where the directory cannot be opened or locked: the file's own
// checks then decide.
bool bqHoldName(bqString const& path);

// Whether another process holds the name of path.
bool bqNameHeldElsewhere(bqString const& path);

// Whether this process holds the name of path (through any spelling of its
// directory, or a link to it).
bool bqNameHeldHere(bqString const& path);

// Gives up every name this process holds: a new run begins in the same
// process (the command line parsed again).
void bqReleaseNames();
