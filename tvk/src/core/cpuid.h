// Identification instruction access inside the core library.
#pragma once

#include <cstdint>

namespace tvkcore {

struct Regs {
    uint32_t eax, ebx, ecx, edx;
};

// The instruction itself, alone in its own file so that a test program can
// link recorded answers in its place.
Regs rawCpuid(uint32_t leaf, uint32_t subleaf);
// Answer of one leaf; zeros for a leaf the processor does not offer.
Regs cpuid(uint32_t leaf, uint32_t subleaf = 0);
// XCR0, or 0 when the operating system has not enabled XSAVE.
uint64_t xcr0();
// Feature mask and the subset this process may use.
uint64_t featureMask();
uint64_t enabledMask();
bool hasX64();

inline bool bit(uint32_t reg, int n)
{
    return (reg >> n) & 1u;
}

}  // namespace tvkcore
