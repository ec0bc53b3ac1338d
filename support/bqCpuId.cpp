// Processor identification: the CPUID value class, the feature tests and the
// identification record.
#include "support/bqCpu.h"

#include <cstring>

CPUID::CPUID(unsigned leaf, unsigned subleaf)
{
    if (validFunction(leaf)) {
        int r[4];
        ownGetReg(r, leaf, subleaf);
        std::memcpy(m_reg, r, sizeof m_reg);
    } else {
        m_reg[0] = m_reg[1] = m_reg[2] = m_reg[3] = 0;
    }
}

unsigned CPUID::getBits(int reg, int hi, int lo) const
{
    // Only bits 31..0 exist; a range outside them would shift past the word.
    if (lo < 0 || lo > 31 || hi < lo)
        return 0;
    unsigned v = m_reg[reg & 3];
    int width = hi - lo + 1;
    v >>= lo;
    return width >= 32 ? v : v & ((1u << width) - 1);
}

bool CPUID::getBit(int reg, int bit) const
{
    return getBits(reg, bit, bit) != 0;
}

char CPUID::getByte(int reg, int n) const
{
    return static_cast<char>(getBits(reg, n * 8 + 7, n * 8));
}

unsigned largestFunction()
{
    return CPUID(0).eax();
}

unsigned largestExFunction()
{
    return CPUID(0x80000000u).eax();
}

bool validFunction(unsigned leaf)
{
    if (leaf > 0x80000000u)
        return largestExFunction() >= leaf;
    if (leaf == 0 || leaf == 0x80000000u)
        return true;
    return largestFunction() >= leaf;
}

int tvk_has_cpuid()
{
    return 1;
}

int tvk_max_cpuid_input()
{
    return static_cast<int>(largestFunction());
}

namespace {

bool leaf1Edx(int bit)
{
    return CPUID(1).getBit(3, bit);
}
bool leaf1Ecx(int bit)
{
    return CPUID(1).getBit(2, bit);
}

}  // namespace

int tvk_is_ssx_extension()
{
    return leaf1Edx(25);
}
int tvk_has_rdtsc()
{
    return leaf1Edx(4);
}
int tvk_is_mmx_extension()
{
    return leaf1Edx(23);
}
int tvk_is_sse2_extension()
{
    return leaf1Edx(26);
}
int tvk_is_sse3_extension()
{
    return leaf1Ecx(0);
}
int tvk_is_ssse3_extension()
{
    return leaf1Ecx(9);
}
int tvk_is_sse41_extension()
{
    return leaf1Ecx(19);
}
int tvk_is_sse42_extension()
{
    return leaf1Ecx(20);
}
int tvk_is_movbe()
{
    return leaf1Ecx(22);
}

int tvk_is_htt_extension()
{
    CPUID id(1);
    return id.getBit(3, 28) && id.getBits(1, 23, 16) > 1;
}

int tvk_is_x64_extension()
{
    if (largestExFunction() < 0x80000001u)
        return 0;
    return CPUID(0x80000001u).getBit(3, 29);
}

int tvk_is_avx_extension()
{
    CPUID id(1);
    if (!id.getBit(2, 28) || !id.getBit(2, 27))
        return 0;
    return (bq_get_xcr0() & 6) == 6;
}

int tvk_get_cores_on_die()
{
    if (largestFunction() < 4)
        return 1;
    return static_cast<int>(CPUID(4, 0).getBits(0, 31, 26)) + 1;
}

int tvk_is_GenuineKelvo()
{
    CPUID id(0);
    char vendor[13];
    std::memcpy(vendor, &id.m_reg[1], 4);
    std::memcpy(vendor + 4, &id.m_reg[3], 4);
    std::memcpy(vendor + 8, &id.m_reg[2], 4);
    vendor[12] = 0;
    return std::strcmp(vendor, "GenuineKelvo") == 0;
}

void tvk_get_cpu_ident(bqCpuIdent* p)
{
    CPUID l1(1), l2(2);
    bqCpuIdent r;
    r.family = l1.getBits(0, 11, 8);
    r.stepping = l1.getBits(0, 3, 0);
    r.model = l1.getBits(0, 7, 4);
    r.type = l1.getBits(0, 13, 12);
    r.featureFlags = static_cast<int>(l1.edx());
    r.leaf2Eax = static_cast<int>(l2.eax());
    r.leaf2Edx = static_cast<int>(l2.edx());
    r.mmx = l1.getBit(3, 23);
    r.sse = l1.getBit(3, 25);
    r.sse2 = l1.getBit(3, 26);
    r.htt = l1.getBit(3, 28) && l1.getBits(1, 23, 16) > 1;
    r.sse3 = l1.getBit(2, 0);
    r.x64 = tvk_is_x64_extension();
    r.ssse3 = l1.getBit(2, 9);
    r.coresOnDie = tvk_get_cores_on_die();
    r.sse41 = l1.getBit(2, 19);
    r.sse42 = l1.getBit(2, 20);
    r.extFamily = l1.getBits(0, 27, 20);
    r.extModel = l1.getBits(0, 19, 16);
    r.movbe = l1.getBit(2, 22);
    r.avx = l1.getBit(2, 28);
    r.osxsave = l1.getBit(2, 27);
    *p = r;
}
