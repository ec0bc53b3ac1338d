// The identification instruction.
#include "cpuid.h"

namespace tvkcore {

Regs rawCpuid(uint32_t leaf, uint32_t subleaf)
{
    Regs r;
    __asm__ __volatile__("cpuid"
                         : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx)
                         : "a"(leaf), "c"(subleaf));
    return r;
}

}  // namespace tvkcore
