#include "engine/bqSessionLink.h"

namespace {

bool acceptAll(bqConditions&, const bqTest*)
{
    return true;
}
const bqStringList* noHotList()
{
    return nullptr;
}
int noNameMode()
{
    return 0;
}
bool noNameExit()
{
    return false;
}
bqString noExePath()
{
    return bqString();
}

}  // namespace

bool (*bqSessionLink::conditionsAccept)(bqConditions&, const bqTest*) = acceptAll;
const bqStringList* (*bqSessionLink::hotList)() = noHotList;
int (*bqSessionLink::nameMode)() = noNameMode;
bool (*bqSessionLink::nameExit)() = noNameExit;
bqString (*bqSessionLink::exePath)() = noExePath;

void bqSessionLink::reset()
{
    conditionsAccept = acceptAll;
    hotList = noHotList;
    nameMode = noNameMode;
    nameExit = noNameExit;
    exePath = noExePath;
}
