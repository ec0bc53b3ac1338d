/*
 * Keeps what the test suites register and supplies stub routines for the core-library pointers.
 * Lists are allocated on their first append and are only appended to here, while single-function
 * slots keep the last registration. setTvkEnvironment is meant to run after registration: it calls
 * the registered environment function first, then gives each pointer still null a fallback.
 */
#include "session/bqReg.h"

#include "support/bqCpu.h"
#include "support/bqOStream.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"

// Plain pointers and flags only: they are constant-initialised, so a suite
// may register before this source's own static initialisation has run.
bqTestList* pTestList = nullptr;
bqTvkEnvironmentFunc tvkEnvironment = nullptr;
bqList<bqTvkVersionFunc>* tvkVersionList = nullptr;
bqParmFunc s_parmFunc = nullptr;
bqList<bqParameter*>* g_pParmList = nullptr;
bqStringList* g_pHotList = nullptr;
bqSession* pSession = nullptr;
bqTimingMethodFunc initTimingMethod = nullptr;
bool qKeys = true;
bqString* pCmdLine = nullptr;

bool bqRegTest(bqTest* test)
{
    // A test that could not be made has nothing to run.
    if (!test)
        return true;
    // Created on the first registration and kept for the whole run; each later test is appended in
    // registration order.
    if (!pTestList)
        pTestList = new bqTestList;
    pTestList->append(test);
    return true;
}

bool bqRegTvkEnvironment(bqTvkEnvironmentFunc func)
{
    // A second call replaces the first; the same last-one-wins rule holds for s_parmFunc, pSession
    // and initTimingMethod.
    tvkEnvironment = func;
    return true;
}

bool bqRegTvkVersion(bqTvkVersionFunc func)
{
    if (!tvkVersionList)
        tvkVersionList = new bqList<bqTvkVersionFunc>;
    tvkVersionList->append(func);
    return true;
}

bool bqRegParmFunc(bqParmFunc func)
{
    s_parmFunc = func;
    return true;
}

bool bqRegParm(bqParameter& parm)
{
    if (!g_pParmList)
        g_pParmList = new bqList<bqParameter*>;
    g_pParmList->append(&parm);
    return true;
}

bool bqRegHotFunction(bqString name)
{
    if (!g_pHotList)
        g_pHotList = new bqStringList;
    g_pHotList->append(name);
    return true;
}

bool bqRegSession(bqSession* session)
{
    pSession = session;
    return true;
}

bool bqRegTimingMethod(bqTimingMethodFunc func)
{
    initTimingMethod = func;
    return true;
}

bool bqRegQKeys()
{
    qKeys = true;
    return true;
}

bool bqRegCmdLine(bqString text)
{
    // Each text is added after a space, so registering "-a" and then "-b" leaves " -a -b".
    if (!pCmdLine)
        pCmdLine = new bqString;
    *pCmdLine << " " << text;
    return true;
}

TvkStatus s_tvkGetCpuFeatures(Tvk64u*, Tvk32u*)
{
    return tvkStsNotSupportedErr;
}
Tvk64u s_tvkGetEnabledCpuFeatures()
{
    return 0;
}
const char* s_tvkGetStatusString(TvkStatus status)
{
    // Maps by sign only: -2 gives "Error", 0 gives "OK" and 1 gives "Warning".
    return status < 0 ? "Error" : status > 0 ? "Warning" : "OK";
}
TvkStatus s_tvkInit()
{
    return tvkStsNotSupportedErr;
}
TvkStatus s_tvkInitCpu(TvkCpuType)
{
    return tvkStsNotSupportedErr;
}
TvkStatus s_tvkSetNumThreads(int)
{
    return tvkStsNotSupportedErr;
}
// Leaves *numThreads as it was: the caller initialises it.
TvkStatus s_tvkGetNumThreads(int*)
{
    return tvkStsNotSupportedErr;
}

bool setTvkEnvironment()
{
    // Runs before the fallbacks so that the pointers it sets are not replaced; the message is
    // printed only when an environment function was registered.
    if (tvkEnvironment) {
        tvkEnvironment();
        g_ostrm << "\nTVK Core library functions have been integrated into BQ\n";
    }
    // Three pointers fall back to framework routines named bq_, and the other seven fall back to
    // the stubs defined above.
    if (!tvk_GetCpuType)
        tvk_GetCpuType = bq_tvkGetCpuType;
    if (!tvk_GetCpuFeatures)
        tvk_GetCpuFeatures = s_tvkGetCpuFeatures;
    if (!tvk_GetEnabledCpuFeatures)
        tvk_GetEnabledCpuFeatures = s_tvkGetEnabledCpuFeatures;
    if (!tvk_GetNumCoresOnDie)
        tvk_GetNumCoresOnDie = bq_tvkGetNumCoresOnDie;
    if (!tvk_GetMaxCacheSizeB)
        tvk_GetMaxCacheSizeB = bq_tvkGetMaxCacheSizeB;
    if (!tvk_GetStatusString)
        tvk_GetStatusString = s_tvkGetStatusString;
    if (!tvk_Init)
        tvk_Init = s_tvkInit;
    if (!tvk_InitCpu)
        tvk_InitCpu = s_tvkInitCpu;
    if (!tvk_SetNumThreads)
        tvk_SetNumThreads = s_tvkSetNumThreads;
    if (!tvk_GetNumThreads)
        tvk_GetNumThreads = s_tvkGetNumThreads;
    return true;
}
