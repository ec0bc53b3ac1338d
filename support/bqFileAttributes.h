#pragma once
// What a file is besides its text: its owner and group, its mode and its
// extended attributes (an access control list among them).  A file that
// takes another's place by a rename gets these from it, as an editor's
// in-place rewrite keeps them.

#include <sys/stat.h>

// Gives the file open as to what the file open as from has, info being
// from's status: its owner and group where this process may give them (the
// group alone where only that is permitted), its user attributes, access
// control list and security label where the file system takes them (those
// that to had of its own are dropped), and then its mode, last, since a
// change of owner clears the set-ID bits.  A set-ID bit stays only with the
// owner or group it belonged to.  Attributes that vouch for the old
// contents (file capabilities, integrity hashes) or that only the system
// reads (trusted.*) are not given.  False, with errno, only when the mode
// cannot be set.
bool bqGiveFileAttributes(int from, struct stat const& info, int to);
