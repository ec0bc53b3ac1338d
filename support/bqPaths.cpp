/*
 * Holds the input and output path resolvers the session installs; each defaults to returning the
 * path unchanged, and installing null restores that default.
 */
#include "support/bqPaths.h"

namespace {

bqString pathAsGiven(bqString path)
{
    return path;
}

bqPathResolver s_inPath = pathAsGiven;
bqPathResolver s_outPath = pathAsGiven;

}  // namespace

bqString bqResolveInPath(bqString path)
{
    return s_inPath(path);
}

bqString bqResolveOutPath(bqString path)
{
    return s_outPath(path);
}

void bqSetPathResolvers(bqPathResolver inPath, bqPathResolver outPath)
{
    s_inPath = inPath ? inPath : pathAsGiven;
    s_outPath = outPath ? outPath : pathAsGiven;
}
