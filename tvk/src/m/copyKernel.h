// The element-by-element copy of count rows x cols blocks from one operand
// view into another, shared by the copies, transposition and extraction
// (which differ only in the views they build).
#pragma once

#include "operand.h"

namespace tvkm {

template <class T, class S, class D>
TvkStatus copyKernel(const S& src, const D& dst, int rows, int cols, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (rows <= 0 || cols <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    for (int k = 0; k < count; ++k)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                put<T>(dst, k, r, c, get<T>(src, k, r, c));
    return tvkStsNoErr;
}

// The side of the square pointer grid of a _P destination of a matrix form.
inline int larger(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace tvkm
