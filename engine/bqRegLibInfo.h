// Process-wide lists that tell the reports about the libraries under test.
#pragma once
#include "support/bqString.h"
#include "support/bqList.h"

// Library description lines ("name, version, build date"), no two equal;
// null until the first registration.  Never freed.
extern bqStringList* g_pLibInfoList;
// Library function names, repeats allowed; null until the first
// registration.  Never freed.
extern bqStringList* g_pLibFuncList;

// Adds a description line; false when an equal line is already there.
bool bqRegLibInfo(bqString line);
// Adds a library function name; false for an empty name.
bool bqRegLibFunc(bqString name);
