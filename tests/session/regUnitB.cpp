// Registers from a static initialiser of its own translation unit; the
// order against regUnitA.cpp and the session sources is up to the linker.
#include "session/bqReg.h"
#include "engine/bqTest.h"

namespace {
const TvkLibraryVersion* versionB()
{
    static const TvkLibraryVersion v = {1, 0, 0, 1, "px", "libB", "1.0", "2026-01-01"};
    return &v;
}
bool regTestB = bqRegTest(new bqTest(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr),
    "zzRegUnitB", "regUnitB.cpp", "RegUnitB"));
bool regHotB = bqRegHotFunction("zzHotB");
bool regVersionB = bqRegTvkVersion(versionB);
}  // namespace
