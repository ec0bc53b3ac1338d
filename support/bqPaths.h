// Path seam: files opened without IO_PATH_AS_GIVEN are resolved through the
// session's input and output directories.  The support library does not know
// the session, so the session installs its resolvers here at start-up; until
// then every path is used as given.
#pragma once

#include "support/bqString.h"

typedef bqString (*bqPathResolver)(bqString path);

// The path to open for reading / writing.
bqString bqResolveInPath(bqString path);
bqString bqResolveOutPath(bqString path);

// Installs the resolvers; a null pointer restores the as-given default.
void bqSetPathResolvers(bqPathResolver inPath, bqPathResolver outPath);
