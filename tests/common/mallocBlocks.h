// How many blocks the framework's allocator holds registered: the tests of
// every folder count them before and after to see that nothing is left.
#pragma once

#include "support/bqMalloc.h"

inline int blockCount()
{
    int n = 0, size = 0;
    void* owner = nullptr;
    for (void* p = bqMallocFirst(&size, &owner); p; p = bqMallocNext(&size, &owner))
        ++n;
    return n;
}
