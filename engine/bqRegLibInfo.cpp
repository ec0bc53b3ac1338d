#include "engine/bqRegLibInfo.h"

bqStringList* g_pLibInfoList = nullptr;
bqStringList* g_pLibFuncList = nullptr;

bool bqRegLibInfo(bqString line)
{
    if (g_pLibInfoList == nullptr)
        g_pLibInfoList = new bqStringList;
    for (bqString const& known : *g_pLibInfoList) {
        if (known == line)
            return false;
    }
    g_pLibInfoList->append(line);
    return true;
}

bool bqRegLibFunc(bqString name)
{
    if (name.isEmpty())
        return false;
    if (g_pLibFuncList == nullptr)
        g_pLibFuncList = new bqStringList;
    g_pLibFuncList->append(name);
    return true;
}
