#include "cpuid.h"

#include "tvkcore.h"

namespace tvkcore {

Regs cpuid(uint32_t leaf, uint32_t subleaf)
{
    uint32_t top = rawCpuid(leaf & 0x80000000u, 0).eax;
    if (leaf != (leaf & 0x80000000u) && leaf > top)
        return Regs{0, 0, 0, 0};
    return rawCpuid(leaf, subleaf);
}

uint64_t xcr0()
{
    if (!bit(cpuid(1).ecx, 27))  // OSXSAVE
        return 0;
    uint32_t lo, hi;
    __asm__ __volatile__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (uint64_t(hi) << 32) | lo;
}

bool hasX64()
{
    return bit(cpuid(0x80000001u).edx, 29);
}

uint64_t featureMask()
{
    Regs l1 = cpuid(1), l7 = cpuid(7, 0), e1 = cpuid(0x80000001u);
    uint64_t m = 0;
    if (bit(l1.edx, 23))
        m |= tvkCPUID_MMX;
    if (bit(l1.edx, 25))
        m |= tvkCPUID_SSE;
    if (bit(l1.edx, 26))
        m |= tvkCPUID_SSE2;
    if (bit(l1.ecx, 0))
        m |= tvkCPUID_SSE3;
    if (bit(l1.ecx, 9))
        m |= tvkCPUID_SSSE3;
    if (bit(l1.ecx, 22))
        m |= tvkCPUID_MOVBE;
    if (bit(l1.ecx, 19))
        m |= tvkCPUID_SSE41;
    if (bit(l1.ecx, 20))
        m |= tvkCPUID_SSE42;
    if (bit(l1.ecx, 28))
        m |= tvkCPUID_AVX;
    if (bit(l1.ecx, 27) && (xcr0() & 6) == 6)
        m |= tvkAVX_ENABLEDBYOS;
    if (bit(l1.ecx, 25))
        m |= tvkCPUID_AES;
    if (bit(l1.ecx, 1))
        m |= tvkCPUID_CLMUL;
    if (bit(l1.ecx, 30))
        m |= tvkCPUID_RDRAND;
    if (bit(l1.ecx, 29))
        m |= tvkCPUID_F16C;
    if (bit(l7.ebx, 5))
        m |= tvkCPUID_AVX2;
    if (bit(l7.ebx, 19))
        m |= tvkCPUID_ADCOX;
    if (bit(l7.ebx, 18))
        m |= tvkCPUID_RDSEED;
    if (bit(e1.ecx, 8))
        m |= tvkCPUID_PREFETCHW;
    if (bit(l7.ebx, 29))
        m |= tvkCPUID_SHA;
    return m;
}

uint64_t enabledMask()
{
    uint64_t m = featureMask();
    // Instructions on the 256-bit state need the operating system to save it.
    const uint64_t avxState = tvkCPUID_AVX | tvkCPUID_F16C | tvkCPUID_AVX2;
    if (!(m & tvkAVX_ENABLEDBYOS))
        m &= ~avxState;
    return m;
}

}  // namespace tvkcore
