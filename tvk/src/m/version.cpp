// Version record of the matrix library.
#include "tvkm.h"

extern "C" TVK_API const TvkLibraryVersion* tvkmGetLibVersion(void)
{
    static const TvkLibraryVersion version
        = {1, 0, 0, 1, {'p', 'x', '\0', '\0'}, "tvkm", "1.0.0 (stand-in)", "2026-12-15"};
    return &version;
}
