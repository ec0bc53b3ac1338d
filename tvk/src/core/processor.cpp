// Processor queries of the core library: type, features, cores, cache.
#include "tvkcore.h"

#include <climits>
#include <cstdint>

#include "cpuid.h"

using namespace tvkcore;

namespace {

const unsigned kMaxCacheSubleaves = 32;

// Largest data or unified cache from a deterministic cache leaf: leaf 4, or
// the other vendor's 0x8000001D, which has the same layout.
uint64_t largestDeterministicCache(uint32_t leaf)
{
    uint64_t largest = 0;
    for (unsigned sub = 0; sub < kMaxCacheSubleaves; ++sub) {
        Regs r = cpuid(leaf, sub);
        unsigned type = r.eax & 0x1F;
        if (type == 0)
            break;
        if (type == 2)
            continue;
        // sets x line size x partitions x ways; can reach 2^64, so saturate.
        const uint64_t factors[4] = {uint64_t(r.ecx) + 1, (r.ebx & 0xFFF) + 1u, ((r.ebx >> 12) & 0x3FF) + 1u,
            ((r.ebx >> 22) & 0x3FF) + 1u};
        uint64_t size = 1;
        for (uint64_t f : factors)
            if (__builtin_mul_overflow(size, f, &size))
                size = UINT64_MAX;
        if (size <= uint64_t(INT_MAX) && size > largest)  // absurd answers are ignored
            largest = size;
    }
    return largest;
}

uint64_t largestLeaf4Cache()
{
    return cpuid(0).eax < 4 ? 0 : largestDeterministicCache(4);
}

// Leaf 0x8000001D is reserved unless the topology extensions are offered.
uint64_t largestExtendedDeterministicCache()
{
    return bit(cpuid(0x80000001u).ecx, 22) ? largestDeterministicCache(0x8000001Du) : 0;
}

// Processors without a deterministic leaf report L2 and L3 here.
uint64_t largestExtendedCache()
{
    Regs r = cpuid(0x80000006u);
    uint64_t l2 = uint64_t(r.ecx >> 16) << 10;
    uint64_t l3 = uint64_t(r.edx >> 18) * (512u << 10);
    return l2 > l3 ? l2 : l3;
}

}  // namespace

extern "C" {

TVK_API TvkCpuType tvkGetCpuType(void)
{
    uint64_t m = enabledMask();
    Regs l1 = cpuid(1), l7 = cpuid(7, 0);
    bool fma = bit(l1.ecx, 12), bmi1 = bit(l7.ebx, 3), bmi2 = bit(l7.ebx, 8);
    if ((m & tvkCPUID_AVX2) && fma && bmi1 && bmi2)
        return tvkCpuAVX2;
    if (m & tvkCPUID_AVX)
        return tvkCpuAVX;
    if (m & tvkCPUID_SSE42)
        return tvkCpuSSE42;
    if (m & tvkCPUID_SSE41)
        return tvkCpuSSE41;
    if (m & tvkCPUID_SSSE3)
        return tvkCpuSSSE3;
    if (m & tvkCPUID_SSE3)
        return tvkCpuSSE3;
    if (m & tvkCPUID_SSE2)
        return tvkCpuSSE2;
    if (m & tvkCPUID_SSE)
        return tvkCpuSSE;
    if (hasX64())
        return tvkCpuX8664;
    return tvkCpuUnknown;
}

TVK_API TvkStatus tvkGetCpuFeatures(Tvk64u* pFeaturesMask, Tvk32u pCpuidInfoRegs[4])
{
    if (!pFeaturesMask)
        return tvkStsNullPtrErr;
    *pFeaturesMask = featureMask();
    if (pCpuidInfoRegs) {
        Regs r = cpuid(1);
        pCpuidInfoRegs[0] = r.eax;
        pCpuidInfoRegs[1] = r.ebx;
        pCpuidInfoRegs[2] = r.ecx;
        pCpuidInfoRegs[3] = r.edx;
    }
    return tvkStsNoErr;
}

TVK_API Tvk64u tvkGetEnabledCpuFeatures(void)
{
    return enabledMask();
}

TVK_API int tvkGetNumCoresOnDie(void)
{
    if (cpuid(0).eax >= 4) {
        Regs r = cpuid(4, 0);
        if (r.eax & 0x1F)
            return int(r.eax >> 26) + 1;
    }
    Regs e8 = cpuid(0x80000008u);
    if (e8.ecx & 0xFF)
        return int(e8.ecx & 0xFF) + 1;
    return 1;
}

TVK_API TvkStatus tvkGetMaxCacheSizeB(int* pSizeByte)
{
    if (!pSizeByte)
        return tvkStsNullPtrErr;
    uint64_t size = largestLeaf4Cache();
    if (size == 0)
        size = largestExtendedDeterministicCache();
    if (size == 0)
        size = largestExtendedCache();
    if (size == 0 || size > uint64_t(INT_MAX)) {
        *pSizeByte = 0;
        return tvkStsNoCacheInfoWrn;
    }
    *pSizeByte = int(size);
    return tvkStsNoErr;
}

}  // extern "C"
