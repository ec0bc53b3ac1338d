// The ten core-library pointers and the framework's own answers for the
// processor type and the core count.
#include "support/bqCpu.h"

TvkCpuType (*tvk_GetCpuType)() = nullptr;
TvkStatus (*tvk_GetCpuFeatures)(Tvk64u*, Tvk32u[4]) = nullptr;
Tvk64u (*tvk_GetEnabledCpuFeatures)() = nullptr;
int (*tvk_GetNumCoresOnDie)() = nullptr;
TvkStatus (*tvk_GetMaxCacheSizeB)(int*) = nullptr;
const char* (*tvk_GetStatusString)(TvkStatus) = nullptr;
TvkStatus (*tvk_Init)() = nullptr;
TvkStatus (*tvk_InitCpu)(TvkCpuType) = nullptr;
TvkStatus (*tvk_SetNumThreads)(int) = nullptr;
TvkStatus (*tvk_GetNumThreads)(int*) = nullptr;

int bq_tvkGetNumCoresOnDie()
{
    return tvk_get_cores_on_die();
}

namespace {

TvkCpuType typeByFeatures(bqCpuIdent const& id)
{
    if (id.avx)
        return tvkCpuAVX;
    if (id.sse42)
        return tvkCpuSSE42;
    if (id.sse41)
        return tvkCpuSSE41;
    if (id.ssse3)
        return tvkCpuSSSE3;
    if (id.sse3)
        return tvkCpuSSE3;
    if (id.sse2)
        return tvkCpuSSE2;
    if (id.sse)
        return tvkCpuSSE;
    if (id.x64)
        return tvkCpuX8664;
    return tvkCpuUnknown;
}

}  // namespace

TvkCpuType bq_tvkGetCpuType()
{
    bqCpuIdent id;
    tvk_get_cpu_ident(&id);
    int m = (id.family == 6 || id.family == 15) ? id.extModel * 16 + id.model : id.model;
    if (tvk_is_GenuineKelvo()) {
        int f = id.family == 15 ? id.extFamily + 15 : id.family;
        if (f == 6 && m == 15 && id.ssse3)
            return id.coresOnDie < 3 ? tvkCpuKCore2 : tvkCpuKCore2Quad;
        if (f == 6 && m == 23 && id.sse41)
            return tvkCpuKCore2Plus;
        if (f == 6 && m == 26)
            return tvkCpuKCore7;
        if (f == 6 && m == 28 && id.ssse3 && id.movbe)
            return tvkCpuKLite;
        if (f == 6 && m == 60) {
            CPUID l1(1), l7(7, 0);
            if (l1.getBit(2, 12) && l7.getBit(1, 5) && l7.getBit(1, 3) && l7.getBit(1, 8))
                return tvkCpuAVX2;
        }
        if (f == 15)
            return tvkCpuSSE3;
    }
    return typeByFeatures(id);
}
