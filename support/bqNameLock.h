// A file name reserved for this process before the file exists, so that a
// file written only when the run ends (the end-of-run file) cannot be taken
// meanwhile by another run.  Nothing is created: the reservation is a shared
// record lock on the directory, at an offset made from the name, and another
// run learns that the name is taken by asking for a conflicting lock there.
// The locks belong to the open directory (open-file-description locks), so
// closing some other descriptor never drops them, and they go with the
// process however it ends.  Names are places (bqFileId.h): a last name in a
// directory told by its device and inode.
#pragma once

#include "support/bqFileId.h"

// Reserves the place of id until the process ends or bqReleaseNames, on
// dirFd (the open directory of the place: bqOpenPlaceDir) when given, else on
// the directory its path names.  False when another process holds the name.
// True, with nothing reserved, where id has no place or its directory cannot
// be opened or locked: the file's own checks then decide.
bool bqHoldName(bqFileId const& id, int dirFd = -1);

// Whether another process holds the name of id.
bool bqNameHeldElsewhere(bqFileId const& id);

// Whether this process holds the name of id for the run.
bool bqNameHeldHere(bqFileId const& id);

// Gives up every name this process holds: a new run begins in the same
// process (the command line parsed again).
void bqReleaseNames();

// One name held from the check of a file that is not there yet until it has
// been made, in the directory that it is made in; the made file's own lock
// takes over from there.
class bqNameHold {
public:
    // dirFd: the open directory of id's place (bqOpenPlaceDir); it must stay
    // open while the hold lives.
    bqNameHold(int dirFd, bqFileId const& id);
    ~bqNameHold();
    bqNameHold(bqNameHold const&) = delete;
    bqNameHold& operator=(bqNameHold const&) = delete;
    // False when another process held the name already.
    bool free() const { return m_free; }

private:
    int m_fd;  // the directory that carries the lock, or -1 for none
    long long m_slot;
    bool m_free;
};
