// Largest-cache queries: the leaf-2 descriptor table and the leaf-4 walk,
// and the core library's answer where these know no size.
#include "support/bqCpu.h"

#include <climits>
#include <cstdint>

const bqCacheDescriptor tableCache[] = {
    {0xEC, 24u << 20},
    {0xEB, 18u << 20},
    {0x4D, 16u << 20},
    {0xEA, 12u << 20},
    {0x4C, 12u << 20},
    {0x4B, 8u << 20},
    {0x47, 8u << 20},
    {0xDE, 8u << 20},
    {0xE4, 8u << 20},
    {0x4E, 6u << 20},
    {0x4A, 6u << 20},
    {0x49, 4u << 20},
    {0x29, 4u << 20},
    {0x46, 4u << 20},
    {0xD8, 4u << 20},
    {0xDD, 4u << 20},
    {0xE3, 4u << 20},
    {0x48, 3u << 20},
    {0x25, 2u << 20},
    {0x45, 2u << 20},
    {0x7D, 2u << 20},
    {0x85, 2u << 20},
    {0xD2, 2u << 20},
    {0xD7, 2u << 20},
    {0xE2, 2u << 20},
    {0xDC, 1536u << 10},
    {0x23, 1u << 20},
    {0x24, 1u << 20},
    {0x44, 1u << 20},
    {0x78, 1u << 20},
    {0x7C, 1u << 20},
    {0x84, 1u << 20},
    {0x87, 1u << 20},
    {0xD1, 1u << 20},
    {0xD6, 1u << 20},
    {0x22, 512u << 10},
    {0x3E, 512u << 10},
    {0x43, 512u << 10},
    {0x7B, 512u << 10},
    {0x7F, 512u << 10},
    {0x80, 512u << 10},
    {0x83, 512u << 10},
    {0x86, 512u << 10},
    {0xD0, 512u << 10},
    {0x3D, 384u << 10},
    {0x21, 256u << 10},
    {0x3C, 256u << 10},
    {0x42, 256u << 10},
    {0x7A, 256u << 10},
    {0x82, 256u << 10},
    {0x3A, 192u << 10},
    {0x79, 128u << 10},
    {0x39, 128u << 10},
    {0x3B, 128u << 10},
    {0x41, 128u << 10},
    {0, 0},
};

int ownGetCacheSize(const bqCacheDescriptor* table)
{
    CPUID id(2);
    if ((id.eax() & 0xFF) != 1)
        return -1;
    unsigned char bytes[16];
    int n = 0;
    for (int reg = 0; reg < 4; ++reg) {
        if (id.m_reg[reg] & 0x80000000u)  // register holds no descriptors
            continue;
        for (int b = (reg == 0 ? 1 : 0); b < 4; ++b)
            bytes[n++] = static_cast<unsigned char>(id.getBits(reg, b * 8 + 7, b * 8));
    }
    for (const bqCacheDescriptor* row = table; row->descriptor != 0 || row->bytes != 0; ++row)
        for (int i = 0; i < n; ++i)
            if (bytes[i] == row->descriptor)
                return static_cast<int>(row->bytes);
    return -1;
}

namespace {

// Leaf 4 lists at most this many caches; a processor that never reports
// the terminating type 0 must not keep us walking.
const unsigned kMaxLeaf4Subleaves = 32;

// sets x line size x partitions x ways; the full product can reach 2^64,
// so it saturates instead of wrapping.
uint64_t leaf4CacheBytes(CPUID const& id)
{
    const uint64_t factors[4] = {uint64_t(id.ecx()) + 1, uint64_t(id.getBits(1, 11, 0)) + 1,
        uint64_t(id.getBits(1, 21, 12)) + 1, uint64_t(id.getBits(1, 31, 22)) + 1};
    uint64_t size = 1;
    for (uint64_t f : factors)
        if (__builtin_mul_overflow(size, f, &size))
            return UINT64_MAX;
    return size;
}

// Largest cache of the leaf-4 walk, 0 when none; sizes beyond int are not
// believed and end the walk.
int leaf4Largest(bool withInstructionCaches)
{
    uint64_t largest = 0;
    for (unsigned sub = 0; sub < kMaxLeaf4Subleaves; ++sub) {
        CPUID id(4, sub);
        unsigned type = id.getBits(0, 4, 0);
        if (type == 0)
            break;
        if (type == 2 && !withInstructionCaches)
            continue;
        uint64_t size = leaf4CacheBytes(id);
        if (size > uint64_t(INT_MAX))
            break;
        if (size > largest)
            largest = size;
    }
    return static_cast<int>(largest);
}

int s_ownStatus = 1;  // 1: not yet determined
int s_cacheSize = 0;

// The core library's largest cache, 0 when it is not linked or names none.
int coreCacheSize()
{
    int size = 0;
    if (tvk_GetMaxCacheSizeB == nullptr || tvk_GetMaxCacheSizeB(&size) != tvkStsNoErr || size <= 0)
        return 0;
    return size;
}

}  // namespace

void bqResetCpuFallbacks()
{
    s_ownStatus = 1;
    s_cacheSize = 0;
}

TvkStatus bq_tvkGetMaxCacheSizeB(int* bytes)
{
    if (s_ownStatus == 1) {
        unsigned largest = largestFunction();
        if (largest <= 1 || !tvk_is_GenuineKelvo()) {
            s_ownStatus = tvkStsCpuIdentWrn;
        } else {
            int found = 0;
            if (largest < 4) {
                int s = ownGetCacheSize(tableCache);
                if (s >= 0) {
                    s_ownStatus = tvkStsNoErr;
                    s_cacheSize = s;
                    found = 1;
                }
            } else {
                int s = leaf4Largest(false);
                if (s > 0) {
                    s_ownStatus = tvkStsNoErr;
                    s_cacheSize = s;
                    found = 1;
                }
            }
            if (!found) {
                s_ownStatus = tvkStsNoCacheInfoWrn;
                s_cacheSize = 0;
            }
        }
    }
    if (bytes)
        *bytes = s_cacheSize;
    return s_ownStatus;
}

TvkStatus bqDataCacheSizeB(int* bytes)
{
    int size = 0;
    TvkStatus status = bq_tvkGetMaxCacheSizeB(&size);
    if (status != tvkStsNoErr || size <= 0) {
        size = coreCacheSize();
        if (size > 0)
            status = tvkStsNoErr;
    }
    if (bytes)
        *bytes = size;
    return status;
}

int bqGetMaxCacheSizeB()
{
    int size = 0;
    if (bq_tvkGetMaxCacheSizeB(&size) == tvkStsNoErr && size > 0)
        return size;
    size = validFunction(4) ? leaf4Largest(true) : 0;
    return size > 0 ? size : coreCacheSize();
}
