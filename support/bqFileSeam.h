// The moments between the check of a file's name and the step that acts on
// it (an output opened or made; the INI write-back renamed over its file),
// where another process could change what the name leads to.  A test sets a
// hook there to make that change at exactly that moment; without a hook
// nothing happens.
#pragma once

#include "support/bqString.h"

using bqFileSeam = void (*)(bqString const& path);

// Sets the hook (null: none) and returns the one before.
bqFileSeam bqSetFileSeam(bqFileSeam seam);

// Runs the hook, if any, for the file at path.
void bqAtFileSeam(bqString const& path);
