// The two per-file library hooks that every source of matrix tests (the
// suites and the matrix-test base alike) registers with the session: the
// environment hook fills the ten core-library pointers, the version hook
// hands the matrix library's version record to the report header.  Each
// source gets its own file-local copies.
#pragma once

#include "support/bqCpu.h"
#include "tvkcore.h"
#include "tvkm.h"

#define ZQ_TVK_ENVIRONMENT_HOOK()                             \
    [[maybe_unused]] static void zqSetTvkEnvironment()        \
    {                                                         \
        tvk_GetCpuType = tvkGetCpuType;                       \
        tvk_GetCpuFeatures = tvkGetCpuFeatures;               \
        tvk_GetEnabledCpuFeatures = tvkGetEnabledCpuFeatures; \
        tvk_GetNumCoresOnDie = tvkGetNumCoresOnDie;           \
        tvk_GetMaxCacheSizeB = tvkGetMaxCacheSizeB;           \
        tvk_GetStatusString = tvkGetStatusString;             \
        tvk_Init = tvkInit;                                   \
        tvk_InitCpu = tvkInitCpu;                             \
        tvk_SetNumThreads = tvkSetNumThreads;                 \
        tvk_GetNumThreads = tvkGetNumThreads;                 \
    }

#define ZQ_TVK_VERSION_HOOK()                                               \
    [[maybe_unused]] static const TvkLibraryVersion* zqGetTvkVersion_tvkm() \
    {                                                                       \
        return tvkmGetLibVersion();                                         \
    }
