// Plays back a recorded processor through the CPUID hook: a table of leaf
// answers; leaves not in the table answer zeros.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "support/bqCpu.h"

struct FakeLeaf
{
    unsigned leaf;
    unsigned subleaf;
    unsigned eax, ebx, ecx, edx;
};

class FakeCpu
{
public:
    FakeCpu(std::initializer_list<FakeLeaf> leaves, uint64_t xcr0 = 0) : m_leaves(leaves), m_xcr0(xcr0)
    {
        s_current = this;
        m_oldCpuid = bqSetCpuidHook(&FakeCpu::answer);
        m_oldXgetbv = bqSetXgetbvHook(&FakeCpu::xgetbv);
        bqResetCpuFallbacks();
    }
    ~FakeCpu()
    {
        bqSetCpuidHook(m_oldCpuid);
        bqSetXgetbvHook(m_oldXgetbv);
        s_current = nullptr;
        bqResetCpuFallbacks();
    }
    FakeCpu(FakeCpu const&) = delete;
    FakeCpu& operator=(FakeCpu const&) = delete;

    int calls() const { return m_calls; }
    void add(FakeLeaf leaf) { m_leaves.push_back(leaf); }

    // Vendor text as the three leaf-0 registers EBX, EDX, ECX.
    static FakeLeaf vendorLeaf(const char* vendor12, unsigned largest)
    {
        FakeLeaf l{0, 0, largest, 0, 0, 0};
        std::memcpy(&l.ebx, vendor12, 4);
        std::memcpy(&l.edx, vendor12 + 4, 4);
        std::memcpy(&l.ecx, vendor12 + 8, 4);
        return l;
    }
    // Leaf-1 EAX from its fields.
    static unsigned signature(unsigned family, unsigned model, unsigned extFamily = 0, unsigned extModel = 0,
                              unsigned stepping = 0)
    {
        return stepping | (model << 4) | (family << 8) | (extModel << 16) | (extFamily << 20);
    }

private:
    static void answer(unsigned leaf, unsigned subleaf, unsigned regs[4])
    {
        FakeCpu* self = s_current;
        ++self->m_calls;
        regs[0] = regs[1] = regs[2] = regs[3] = 0;
        for (FakeLeaf const& l : self->m_leaves)
            if (l.leaf == leaf && l.subleaf == subleaf) {
                regs[0] = l.eax;
                regs[1] = l.ebx;
                regs[2] = l.ecx;
                regs[3] = l.edx;
                return;
            }
    }
    static uint64_t xgetbv() { return s_current->m_xcr0; }

    std::vector<FakeLeaf> m_leaves;
    uint64_t m_xcr0;
    int m_calls = 0;
    bqCpuidHook m_oldCpuid;
    bqXgetbvHook m_oldXgetbv;
    static inline FakeCpu* s_current = nullptr;
};

// Leaf-1 feature bits used by the tests.
namespace fake {
constexpr unsigned EDX_MMX = 1u << 23, EDX_SSE = 1u << 25, EDX_SSE2 = 1u << 26, EDX_HTT = 1u << 28;
constexpr unsigned ECX_SSE3 = 1u << 0, ECX_SSSE3 = 1u << 9, ECX_FMA = 1u << 12, ECX_SSE41 = 1u << 19,
                   ECX_SSE42 = 1u << 20, ECX_MOVBE = 1u << 22, ECX_OSXSAVE = 1u << 27, ECX_AVX = 1u << 28;
constexpr unsigned L7_BMI1 = 1u << 3, L7_AVX2 = 1u << 5, L7_BMI2 = 1u << 8;
constexpr const char* KELVO = "GenuineKelvo";
constexpr const char* OTHER = "OtherVendor!";
} // namespace fake
