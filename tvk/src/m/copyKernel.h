// The element-by-element copy of count rows x cols blocks from one operand
// view into another, shared by the copies, transposition and extraction
// (which differ only in the views they build).
#pragma once

#include "eachElement.h"
#include "operand.h"

namespace tvkm {

// Vectors pass rows as Fixed<1>.
template <class T, class S, class D, class Rows>
TvkStatus copyKernel(const S& src, const D& dst, Rows rows, int cols, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (rows <= 0 || cols <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    withRunOrRows<T>(
        count, rows, cols,
        [](auto n, auto h, auto w, const auto& from, const auto& to) {
            combineEach<T>([](auto x) { return x; }, n, h, w, to, from);
        },
        src, dst);
    return tvkStsNoErr;
}

// The side of the square pointer grid of a _P destination of a matrix form.
inline int larger(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace tvkm
