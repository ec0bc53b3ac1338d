// What a path names, told apart by what the file is rather than how it is
// spelt: the file itself (device and inode) when there is one, and in any
// case the place where a write to the path lands, that is its directory
// (device and inode, after following links) and its last name after
// following links, so that a name not made yet is one place too, however a
// link or a relative name reaches it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "support/bqString.h"

struct bqFileId {
    bool exists = false;  // the path leads to a file now
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    bool placed = false;  // the directory of the place was found
    dev_t dirDevice = 0;
    ino_t dirInode = 0;
    std::string dir;     // that directory, links resolved
    std::string name;    // the last name, after following links
    std::string target;  // where a write to the path lands: dir + "/" + name
};

// Follows the links of path to the end, a link to a missing file included.
bqFileId bqFileIdOf(bqString const& path);

// The entry at path itself, its last name not followed: what a rename onto
// path replaces.  Only a regular file or a directory there counts as a file;
// anything else (a link, a device, a FIFO) is a name that the rename takes
// over, and leaves whatever it leads to alone.
bqFileId bqEntryIdOf(bqString const& path);

// What an open descriptor is: the file alone, without a place.
bqFileId bqFileIdOfOpen(int fd);

// Opens the directory of id's place, so that the file is made or replaced in
// the directory that was checked however its path changes meanwhile; id's
// directory fields are then those of what was opened.  Readable when it can
// be (name locks need that), else a path descriptor; -1 without a place or
// when it cannot be opened (errno tells why).
int bqOpenPlaceDir(bqFileId& id);

// Whether two ids name one file: the same file now, or the same place.
bool bqSameFile(bqFileId const& a, bqFileId const& b);

// Whether two looks at a file (stat) found one file: device and inode.
bool bqSameInode(struct stat const& a, struct stat const& b);

// Whether they found one file, unchanged between them: also the same size
// and modification time.
bool bqSameFileUnchanged(struct stat const& a, struct stat const& b);

// Whether the place of id is name in the directory given by device and inode.
bool bqSamePlace(bqFileId const& id, dev_t dirDevice, ino_t dirInode, std::string const& name);
