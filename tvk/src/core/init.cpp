// Initialisation for a processor type, and the thread count.
#include "tvkcore.h"

#include <unistd.h>

#include "cpuid.h"

using namespace tvkcore;

namespace {

struct TypeNeeds {
    int type;
    uint64_t features;  // what code for this type executes
};

const uint64_t kAvxOs = tvkCPUID_AVX | tvkAVX_ENABLEDBYOS;

const TypeNeeds kTypeNeeds[] = {
    {tvkCpuUnknown, 0},
    {tvkCpuK5, 0},
    {tvkCpuK5MMX, tvkCPUID_MMX},
    {tvkCpuK6, tvkCPUID_MMX},
    {tvkCpuK6Plus, tvkCPUID_MMX},
    {tvkCpuK6Celer, tvkCPUID_MMX},
    {tvkCpuK7, tvkCPUID_MMX | tvkCPUID_SSE},
    {tvkCpuK7Mobile, tvkCPUID_MMX | tvkCPUID_SSE},
    {tvkCpuK7Celer, tvkCPUID_MMX | tvkCPUID_SSE},
    {tvkCpuK8, tvkCPUID_SSE2},
    {tvkCpuK8HT, tvkCPUID_SSE2},
    {tvkCpuK8Mobile, tvkCPUID_SSE2},
    {tvkCpuKServ, tvkCPUID_SSE2},
    {tvkCpuKServ2, tvkCPUID_SSE3},
    {tvkCpuKDuo, tvkCPUID_SSE3},
    {tvkCpuKCore2, tvkCPUID_SSSE3},
    {tvkCpuKCore2Quad, tvkCPUID_SSSE3},
    {tvkCpuKCore2Plus, tvkCPUID_SSE41},
    {tvkCpuKLite, tvkCPUID_SSSE3 | tvkCPUID_MOVBE},
    {tvkCpuKCore7, tvkCPUID_SSE42},
    {tvkCpuKNext, tvkCPUID_KNEXT},
    {tvkCpuSSE, tvkCPUID_SSE},
    {tvkCpuSSE2, tvkCPUID_SSE2},
    {tvkCpuSSE3, tvkCPUID_SSE3},
    {tvkCpuSSSE3, tvkCPUID_SSSE3},
    {tvkCpuSSE41, tvkCPUID_SSE41},
    {tvkCpuSSE42, tvkCPUID_SSE42},
    {tvkCpuAVX, kAvxOs},
    {tvkCpuAES, kAvxOs | tvkCPUID_AES | tvkCPUID_CLMUL},
    {tvkCpuSHA, tvkCPUID_SSE42 | tvkCPUID_SHA},
    {tvkCpuF16RND, kAvxOs | tvkCPUID_F16C | tvkCPUID_RDRAND},
    {tvkCpuAVX2, kAvxOs | tvkCPUID_AVX2},
    {tvkCpuADCOX, kAvxOs | tvkCPUID_AVX2 | tvkCPUID_ADCOX | tvkCPUID_RDSEED},
    {tvkCpuX8664, 0},
};

int onlineProcessors()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

int s_numThreads = 0;  // 0: not set yet, use every online processor
TvkCpuType s_cpu = tvkCpuUnknown;

}  // namespace

extern "C" {

TVK_API TvkStatus tvkInit(void)
{
    s_cpu = tvkGetCpuType();
    return tvkStsNoErr;
}

TVK_API TvkStatus tvkInitCpu(TvkCpuType cpu)
{
    for (TypeNeeds const& row : kTypeNeeds) {
        if (row.type != cpu)
            continue;
        if ((enabledMask() & row.features) != row.features)
            return tvkStsCpuNotSupportedErr;
        if (cpu == tvkCpuX8664 && !hasX64())
            return tvkStsCpuNotSupportedErr;
        s_cpu = cpu;
        return tvkStsNoErr;
    }
    return tvkStsBadArgErr;
}

TVK_API TvkStatus tvkSetNumThreads(int numThreads)
{
    if (numThreads <= 0)
        return tvkStsThreadErr;
    s_numThreads = numThreads;
    return tvkStsNoErr;
}

TVK_API TvkStatus tvkGetNumThreads(int* pNumThreads)
{
    if (!pNumThreads)
        return tvkStsNullPtrErr;
    *pNumThreads = s_numThreads > 0 ? s_numThreads : onlineProcessors();
    return tvkStsNoErr;
}

}  // extern "C"
