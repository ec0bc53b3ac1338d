#pragma once
// Replaces a file's contents as a whole, never part way: the new text goes
// to a temporary file in the same directory, is flushed to the disk and only
// then renamed over the old name.  A failure at any step leaves the old file
// as it was.  A symbolic link is replaced itself; the file it points to is
// never written.

#include "support/bqString.h"

// False when the text could not be written in full; the old file (if any)
// is untouched and the temporary file removed.  When backup is set the old
// file's contents are first kept as "<path>.bak" the same way.
bool bqReplaceFile(bqString const& path, bqString const& text, bool backup);

// Whether a file can be created in the directory of path.
bool bqCanReplaceFile(bqString const& path);
