// Registers from a static initialiser of its own translation unit; the
// order against regUnitB.cpp and the session sources is up to the linker.
#include "session/bqReg.h"
#include "engine/bqTest.h"

namespace {
const TvkLibraryVersion* versionA()
{
    static const TvkLibraryVersion v = {1, 0, 0, 1, "px", "libA", "1.0", "2026-01-01"};
    return &v;
}
bool regTestA = bqRegTest(new bqTest(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr),
    "zzRegUnitA", "regUnitA.cpp", "RegUnitA"));
bool regHotA = bqRegHotFunction("zzHotA");
bool regVersionA = bqRegTvkVersion(versionA);
}  // namespace
