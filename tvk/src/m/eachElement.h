// Element-by-element work (sums, combinations, copies) on the fast paths of
// packed.h: every result element stored from a function of its position,
// and, where every operand lies in one packed run, the whole call as one
// row that the compiler vectorises.
#pragma once

#include <climits>
#include <cstddef>
#include <type_traits>

#include "packed.h"

namespace tvkm {

// d(k, r, c) = value(k, r, c) for count x rows x cols elements.  A row of a
// compile-time length is computed in full before any of it is stored: for
// all the compiler knows a store could overlap the next load, and that
// would keep the row out of vector registers.
//
// The view and the function come by value, private to the loop: were they
// reached through references, every store could change a base or a stride
// for all the compiler knows, and it would load them again.
template <class T, class D, class Count, class Rows, class Cols, class F>
void storeEach(const D d, Count count, Rows rows, Cols cols, const F value)
{
    for (int k = 0; k < count; ++k)
        for (int r = 0; r < rows; ++r) {
            if constexpr (IsFixed<Cols>::value) {
                T row[Cols::value];
                for (int c = 0; c < cols; ++c)
                    row[c] = value(k, r, c);
                for (int c = 0; c < cols; ++c)
                    put<T>(d, k, r, c, row[c]);
            } else {
#pragma GCC unroll 4
                for (int c = 0; c < cols; ++c)
                    put<T>(d, k, r, c, value(k, r, c));
            }
        }
}

// Whether all count x rows x cols elements of an operand follow each other
// in storage, in the order k, r, c.  A constant is the same element for
// every position.
template <class T> bool isRun(const Strided<T>& v, int rows, int cols, int count)
{
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(cols) * std::ptrdiff_t(sizeof(T));
    return isPacked<T>(v) && (rows == 1 || v.s1 == row) && (count == 1 || v.s0 == row * rows);
}
template <class T> bool isRun(const Single<Strided<T>>& v, int rows, int cols, int count)
{
    return count == 1 && isRun<T>(v.v, rows, cols, 1);
}
template <class T> bool isRun(const Constant<T>&, int, int, int)
{
    return true;
}

// The views that may be one run, and the run of one that is: one packed row.
template <class T, class V> struct HasRun : std::false_type {
};
template <class T> struct HasRun<T, Strided<T>> : std::true_type {
};
template <class T> struct HasRun<T, Single<Strided<T>>> : std::true_type {
};
template <class T> struct HasRun<T, Constant<T>> : std::true_type {
};

template <class T> PackedRows<T> run(const Strided<T>& v)
{
    return {v.base, 0, 0};
}
template <class T> PackedRows<T> run(const Single<Strided<T>>& v)
{
    return run<T>(v.v);
}
template <class T> Constant<T> run(const Constant<T>& v)
{
    return v;
}

// body(count, rows, cols, views...) for work that does not depend on an
// element's position: over one run of count x rows x cols elements when
// every operand is one and the call has more than one row (else the
// compile-time row length does better), over packed rows with a
// compile-time length 2 to 6 when every operand has them, else over the
// views as they are.  Vectors pass rows as Fixed<1>, which takes the row
// loop away.
template <class T, class Rows, class F, class... V>
decltype(auto) withRunOrRows(int count, Rows rows, int cols, F&& body, const V&... views)
{
    if constexpr ((HasRun<T, V>::value && ...)) {
        const long long rowsInAll = static_cast<long long>(count) * rows;
        if (rowsInAll > 1 && rowsInAll * cols <= INT_MAX && (isRun<T>(views, rows, cols, count) && ...))
            return body(Fixed<1>{}, Fixed<1>{}, static_cast<int>(rowsInAll * cols), run<T>(views)...);
    }
    return withPackedOrder<T>(
        cols,
        [&](auto length, const auto&... v) -> decltype(auto) { return body(count, rows, length, v...); },
        views...);
}

}  // namespace tvkm
