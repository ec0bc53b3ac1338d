// The single "size" 4x4 of the tests whose functions work on one fixed
// 4x4 matrix: a file-local parameter that the test re-declares in its start
// step.  No input may replace its value: every result line would then name
// a size that was not timed.
#pragma once

#include "engine/bqIterator.h"
#include "tvkcore.h"

inline void zqFixSize4x4(bqIterator<TvkiSize>& size)
{
    size.init("size");
    size.add(TvkiSize{4, 4});
    size.m_input = false;
}
