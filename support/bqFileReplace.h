#pragma once
// Replaces a file's contents as a whole, never part way: the new text goes
// to a temporary file in the same directory, is flushed to the disk and only
// then renamed over the old name.  A failure at any step leaves the old file
// as it was.  A symbolic link stays: the file it points to is replaced, in
// its own directory.

#include "support/bqString.h"

// False when the text could not be written in full (errno tells why; a
// link to a missing file is refused); the old file (if any) is untouched
// and the temporary file removed.  When backup is set the old
// file's contents are first kept as "<path>.bak" the same way.
bool bqReplaceFile(bqString const& path, bqString const& text, bool backup);

// Where bqReplaceFile keeps the backup of the file at path.
bqString bqBackupPath(bqString const& path);

// Whether a file can be created in the directory of path.
bool bqCanReplaceFile(bqString const& path);

// Why path cannot be replaced as a file, or empty: a directory, a device or
// FIFO (opening one may wait for a reader), a link to a missing file (the
// write would create a file elsewhere).  A missing path is no reason.
bqString bqWhyNotReplaceable(bqString const& path);
