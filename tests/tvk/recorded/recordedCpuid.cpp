// The core library's identification instruction replaced by the framework's
// hookable one, so that the processors recorded for the framework's tests
// play back through the core library's own reading of the leaves.
#include "support/bqCpu.h"
#include "tvk/src/core/cpuid.h"

namespace tvkcore {

Regs rawCpuid(uint32_t leaf, uint32_t subleaf)
{
    int r[4];
    ownGetReg(r, leaf, subleaf);
    return Regs{uint32_t(r[0]), uint32_t(r[1]), uint32_t(r[2]), uint32_t(r[3])};
}

}  // namespace tvkcore
