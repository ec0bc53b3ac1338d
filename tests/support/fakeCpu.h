// Plays back a recorded processor through the CPUID hook: a table of leaf
// answers; leaves not in the table answer zeros.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "support/bqCpu.h"

struct FakeLeaf {
    unsigned leaf;
    unsigned subleaf;
    unsigned eax, ebx, ecx, edx;
};

class FakeCpu {
public:
    FakeCpu(std::initializer_list<FakeLeaf> leaves, uint64_t xcr0 = 0)
            : FakeCpu(std::vector<FakeLeaf>(leaves), xcr0)
    {
    }
    explicit FakeCpu(std::vector<FakeLeaf> leaves, uint64_t xcr0 = 0)
            : m_leaves(std::move(leaves)), m_xcr0(xcr0)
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
    static unsigned signature(
        unsigned family, unsigned model, unsigned extFamily = 0, unsigned extModel = 0, unsigned stepping = 0)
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

// Leaves 0x80000002..4 spelling text (zero-filled to 48 bytes).
inline std::vector<FakeLeaf> brandLeaves(const char* text, size_t length)
{
    unsigned regs[12] = {};
    std::memcpy(regs, text, length < 48 ? length : 48);
    std::vector<FakeLeaf> leaves;
    for (unsigned i = 0; i < 3; ++i)
        leaves.push_back(
            {0x80000002u + i, 0, regs[4 * i], regs[4 * i + 1], regs[4 * i + 2], regs[4 * i + 3]});
    return leaves;
}

// Leaf-1 feature bits used by the tests.
namespace fake {
constexpr unsigned EDX_MMX = 1u << 23, EDX_SSE = 1u << 25, EDX_SSE2 = 1u << 26, EDX_HTT = 1u << 28;
constexpr unsigned ECX_SSE3 = 1u << 0, ECX_SSSE3 = 1u << 9, ECX_FMA = 1u << 12, ECX_SSE41 = 1u << 19,
                   ECX_SSE42 = 1u << 20, ECX_MOVBE = 1u << 22, ECX_OSXSAVE = 1u << 27, ECX_AVX = 1u << 28;
constexpr unsigned L7_BMI1 = 1u << 3, L7_AVX2 = 1u << 5, L7_BMI2 = 1u << 8;
constexpr const char* KELVO = "GenuineKelvo";
constexpr const char* OTHER = "OtherVendor!";

// A processor of the other x86-64 vendor as a virtual server reports it:
// leaf 4 is within the largest standard leaf but answers zeros (no cache
// listed), the topology leaf is empty, and the caches are described by the
// extended leaves instead: 0x80000005 L1 data 32 KB 8-way, 0x80000006 L2
// 1024 KB 8-way and L3, lines of 64 bytes.
constexpr const char* AMD_LIKE_VENDOR = "AuthenticAMD";
constexpr unsigned AMD_LIKE_L2_KB = 1024;
constexpr const char* AMD_LIKE_BRAND = "Virtual Server Processor 16-Core";
inline std::vector<FakeLeaf> amdLikeLeaves()
{
    std::vector<FakeLeaf> leaves = {
        FakeCpu::vendorLeaf(AMD_LIKE_VENDOR, 0x0D),
        {1, 0, FakeCpu::signature(0xF, 1, 0xA, 0), (16u << 16) | 0x0800u,
            ECX_SSE3 | ECX_SSSE3 | ECX_FMA | ECX_SSE41 | ECX_SSE42 | ECX_MOVBE | ECX_OSXSAVE | ECX_AVX,
            EDX_MMX | EDX_SSE | EDX_SSE2 | EDX_HTT},
        {4, 0, 0, 0, 0, 0},
        {7, 0, 0, L7_BMI1 | L7_AVX2 | L7_BMI2, 0, 0},
        {11, 0, 0, 0, 0, 0},
        {0x80000000u, 0, 0x80000021u, 0, 0, 0},
        {0x80000001u, 0, 0, 0, 0, 1u << 29},
        {0x80000005u, 0, 0xFF40FF40u, 0xFF40FF40u, 0x20080140u, 0x20080140u},
        {0x80000006u, 0, 0x48002200u, 0x68004200u, (AMD_LIKE_L2_KB << 16) | (6u << 12) | 0x140u, 0x0FE09140u},
    };
    for (FakeLeaf leaf : brandLeaves(AMD_LIKE_BRAND, std::strlen(AMD_LIKE_BRAND)))
        leaves.push_back(leaf);
    return leaves;
}
// That processor played back, with AVX state enabled in XCR0.
class AmdLikeCpu : public FakeCpu {
public:
    AmdLikeCpu() : FakeCpu(amdLikeLeaves(), 0x7) { }
};

// One answer of a deterministic cache leaf (4, or the other vendor's
// 0x8000001D of the same layout): type (1 data, 2 instruction, 3 unified),
// level, sets, line size, ways and the logical processors sharing it.
inline FakeLeaf cacheLeaf(unsigned leaf, unsigned sub, unsigned type, unsigned level, unsigned sets,
    unsigned line, unsigned ways, unsigned sharing)
{
    return FakeLeaf{leaf, sub, type | (level << 5) | (1u << 8) | ((sharing - 1) << 14),
        (line - 1) | ((ways - 1) << 22), sets - 1, 0};
}

// A Kelvo laptop processor, two cores of two threads: leaf 4 lists L1 data
// and instruction caches of 32 KB, L2 256 KB and the 3 MB L3 that all four
// threads share.
constexpr int KELVO_LAPTOP_L3 = 3 << 20;
inline std::vector<FakeLeaf> kelvoLaptopLeaves()
{
    return {
        FakeCpu::vendorLeaf(KELVO, 0x0D),
        {1, 0, FakeCpu::signature(6, 0xE, 0, 8, 9), (4u << 16) | 0x0800u,
            ECX_SSE3 | ECX_SSSE3 | ECX_FMA | ECX_SSE41 | ECX_SSE42 | ECX_MOVBE | ECX_OSXSAVE | ECX_AVX,
            EDX_MMX | EDX_SSE | EDX_SSE2 | EDX_HTT},
        cacheLeaf(4, 0, 1, 1, 64, 64, 8, 2),
        cacheLeaf(4, 1, 2, 1, 64, 64, 8, 2),
        cacheLeaf(4, 2, 3, 2, 1024, 64, 4, 2),
        cacheLeaf(4, 3, 3, 3, 4096, 64, 12, 4),
        {7, 0, 0, L7_BMI1 | L7_AVX2 | L7_BMI2, 0, 0},
        {0x80000000u, 0, 0x80000008u, 0, 0, 0},
        {0x80000001u, 0, 0, 0, 0x121u, 1u << 29},
        {0x80000006u, 0, 0, 0, (256u << 16) | (4u << 12) | 64u, 0},
    };
}

// A laptop processor of the other vendor, eight cores of one thread in two
// core complexes: leaf 4 answers zeros; the topology extensions are
// offered, and 0x8000001D lists L1 data and instruction caches of 32 KB, L2
// 512 KB and the 4 MB L3 that the four cores of one complex share, while
// the older 0x80000006 names L2 512 KB and the 8 MB L3 of the whole package.
constexpr int AMD_LAPTOP_L3 = 4 << 20;
constexpr unsigned AMD_LAPTOP_PACKAGE_L3_KB = 8 << 10;
constexpr const char* AMD_LAPTOP_BRAND = "Laptop Processor 8-Core";
constexpr unsigned EXT_ECX_TOPOLOGY = 1u << 22;
inline std::vector<FakeLeaf> amdLaptopLeaves()
{
    std::vector<FakeLeaf> leaves = {
        FakeCpu::vendorLeaf(AMD_LIKE_VENDOR, 0x10),
        {1, 0, FakeCpu::signature(0xF, 0, 8, 6, 1), (8u << 16) | 0x0800u,
            ECX_SSE3 | ECX_SSSE3 | ECX_FMA | ECX_SSE41 | ECX_SSE42 | ECX_MOVBE | ECX_OSXSAVE | ECX_AVX,
            EDX_MMX | EDX_SSE | EDX_SSE2 | EDX_HTT},
        {4, 0, 0, 0, 0, 0},
        {7, 0, 0, L7_BMI1 | L7_AVX2 | L7_BMI2, 0, 0},
        {0x80000000u, 0, 0x8000001Fu, 0, 0, 0},
        {0x80000001u, 0, 0, 0, EXT_ECX_TOPOLOGY | 0x1F3u, 1u << 29},
        {0x80000005u, 0, 0xFF40FF40u, 0xFF40FF40u, 0x20080140u, 0x20080140u},
        {0x80000006u, 0, 0x48006400u, 0x68006400u, (512u << 16) | (6u << 12) | 0x140u,
            ((AMD_LAPTOP_PACKAGE_L3_KB / 512) << 18) | (9u << 12) | 0x140u},
        cacheLeaf(0x8000001Du, 0, 1, 1, 64, 64, 8, 1),
        cacheLeaf(0x8000001Du, 1, 2, 1, 64, 64, 8, 1),
        cacheLeaf(0x8000001Du, 2, 3, 2, 1024, 64, 8, 1),
        cacheLeaf(0x8000001Du, 3, 3, 3, 4096, 64, 16, 4),
    };
    for (FakeLeaf leaf : brandLeaves(AMD_LAPTOP_BRAND, std::strlen(AMD_LAPTOP_BRAND)))
        leaves.push_back(leaf);
    return leaves;
}
}  // namespace fake
