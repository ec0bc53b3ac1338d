#pragma once
// Registration entry points for the test suites, called from their static
// initialisers before main runs.  Every registry is created on first use, so
// the order in which the sources initialise does not matter.  Every
// registration function returns true so that a suite can keep the result in
// a file-level flag.

#include "support/bqString.h"
#include "support/bqList.h"
#include "tvkcore.h"

class bqTest;
class bqTestList;
class bqParameter;
class bqSession;
class bqTool;

typedef void (*bqTvkEnvironmentFunc)();
typedef const TvkLibraryVersion* (*bqTvkVersionFunc)();
typedef void (*bqParmFunc)();
typedef void (*bqTimingMethodFunc)(bqTool& tool);

bool bqRegTest(bqTest* test);
bool bqRegTvkEnvironment(bqTvkEnvironmentFunc func);
bool bqRegTvkVersion(bqTvkVersionFunc func);
bool bqRegParmFunc(bqParmFunc func);
bool bqRegParm(bqParameter& parm);
bool bqRegHotFunction(bqString name);
bool bqRegSession(bqSession* session);
bool bqRegTimingMethod(bqTimingMethodFunc func);
bool bqRegQKeys();
bool bqRegCmdLine(bqString text);

// Calls the registered environment function (which fills the ten core-library
// pointers) and gives every pointer still null its fallback.
bool setTvkEnvironment();

// What was registered; all null (qKeys true) until a registration.
extern bqTestList* pTestList;
extern bqTvkEnvironmentFunc tvkEnvironment;
extern bqList<bqTvkVersionFunc>* tvkVersionList;
extern bqParmFunc s_parmFunc;
extern bqList<bqParameter*>* g_pParmList;
extern bqStringList* g_pHotList;
extern bqSession* pSession;
extern bqTimingMethodFunc initTimingMethod;
extern bool qKeys;
extern bqString* pCmdLine;

// The session's own stubs for the core-library pointers without a
// framework fallback: they report that no core library is present (-2).
TvkStatus s_tvkGetCpuFeatures(Tvk64u* mask, Tvk32u regs[4]);
Tvk64u s_tvkGetEnabledCpuFeatures();
const char* s_tvkGetStatusString(TvkStatus status);
TvkStatus s_tvkInit();
TvkStatus s_tvkInitCpu(TvkCpuType cpu);
TvkStatus s_tvkSetNumThreads(int numThreads);
TvkStatus s_tvkGetNumThreads(int* numThreads);
