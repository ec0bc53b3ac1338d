// Element-by-element work (sums, combinations, copies) on the fast paths of
// packed.h: every result element stored from a function of its position,
// and, for work in which an element depends on the sources' elements at
// its position alone, the operands taken the cheapest way their layout
// allows: all in one packed run, square matrices at compile-time
// distances, packed rows of a compile-time length a vector register at a
// time.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "packed.h"
#include "viewTraits.h"

namespace tvkm {

// Column types for rows of a compile-time length whose elements are not
// gone through one by one: WholeMatrix<N>, the columns of an N x N matrix
// that is computed in full before any of it is stored (storeEach);
// Chunked<L>, a row of L elements that lie next to each other in every
// operand, taken a vector register at a time (combineEach).
template <int N> struct WholeMatrix : Fixed<N> {
};
template <int L> struct Chunked : Fixed<L> {
};
template <class E> struct IsWhole : std::false_type {
};
template <int N> struct IsWhole<WholeMatrix<N>> : std::true_type {
};
template <class E> struct IsChunked : std::false_type {
};
template <int L> struct IsChunked<Chunked<L>> : std::true_type {
};

// Matrix k of an N x N result, every element computed before any is
// stored; unrolled in the source, so that the matrix stays in registers.
template <class T, int N, class D, class F, size_t... I>
void wholeMatrix(const D& d, int k, const F& value, std::index_sequence<I...>)
{
    const T m[] = {value(k, int(I) / N, int(I) % N)...};
    (put<T>(d, k, int(I) / N, int(I) % N, m[I]), ...);
}

// d(k, r, c) = value(k, r, c) for count x rows x cols elements.  A row of a
// compile-time length is computed in full before any of it is stored: for
// all the compiler knows a store could overlap the next load, and that
// would keep the row out of vector registers.  With WholeMatrix columns the
// same holds for each whole matrix, which lets the compiler read a
// transposed operand's rows as they are stored and turn them in registers.
//
// The view and the function come by value, private to the loop: were they
// reached through references, every store could change a base or a stride
// for all the compiler knows, and it would load them again.
template <class T, class D, class Count, class Rows, class Cols, class F>
void storeEach(const D d, Count count, Rows rows, Cols cols, const F value)
{
    for (int k = 0; k < count; ++k) {
        if constexpr (IsWhole<Cols>::value) {
            wholeMatrix<T, Cols::value>(d, k, value, std::make_index_sequence<Rows::value * Cols::value>{});
        } else {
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
    }
}

template <class V> struct IsTransposed : std::false_type {
};
template <class V> struct IsTransposed<Transposed<V>> : std::true_type {
};

// The elements of T in a vector register: 16 bytes, which every x86-64
// processor has.
template <class T> using Lanes [[gnu::vector_size(16)]] = T;
template <class T> constexpr int kLanes = 16 / int(sizeof(T));

// The kLanes elements of row r from column c on, which lie next to each
// other (a constant's value in every lane), and their store.
template <class T, class V> Lanes<T> getLanes(const V& v, int k, int r, int c)
{
    Lanes<T> x;
    std::memcpy(&x, v.at(k, r, c), sizeof x);
    return x;
}
template <class T> Lanes<T> getLanes(const Constant<T>& v, int, int, int)
{
    Lanes<T> x;
    for (int i = 0; i < kLanes<T>; ++i)
        x[i] = v.value;
    return x;
}
template <class T, class V> void putLanes(const V& v, int k, int r, int c, Lanes<T> x)
{
    std::memcpy(v.at(k, r, c), &x, sizeof x);
}

// Element (k, r, c) of the destination, or the kLanes elements from there
// on, from the sources' elements at the same place.
template <class T, class Op, class D, class... S>
void putOne(const Op& op, int k, int r, int c, const D& d, const S&... s)
{
    put<T>(d, k, r, c, op(get<T>(s, k, r, c)...));
}
template <class T, class Op, class D, class... S>
void putLanesOf(const Op& op, int k, int r, int c, const D& d, const S&... s)
{
    putLanes<T>(d, k, r, c, op(getLanes<T>(s, k, r, c)...));
}

// Row r of matrix k, L elements: a vector register's worth at a time, each
// stored before the next is loaded (as a compiler's own vector loop does),
// then the elements that fill no register one by one.  op takes vectors as
// it takes elements.
template <class T, int L, class Op, class D, class... S>
void chunkedRow(const Op& op, int k, int r, const D& d, const S&... s)
{
    constexpr int kFull = L / kLanes<T> * kLanes<T>;
    [&]<size_t... P>(std::index_sequence<P...>)
    {
        (putLanesOf<T>(op, k, r, int(P) * kLanes<T>, d, s...), ...);
    }
    (std::make_index_sequence<L / kLanes<T>>{});
    [&]<size_t... I>(std::index_sequence<I...>)
    {
        (putOne<T>(op, k, r, kFull + int(I), d, s...), ...);
    }
    (std::make_index_sequence<L - kFull>{});
}

// d(k, r, c) = op(s(k, r, c)...) over the sources s, for work in which an
// element depends on the sources' elements at its position alone.  A
// function of its own, which the dispatch calls: the loop gets the
// registers to itself, and the views, small on the fast paths, come in
// registers rather than through memory.
template <class T, class Op, class Count, class Rows, class Cols, class D, class... S>
[[gnu::noinline]] void combineEach(Op op, Count count, Rows rows, Cols cols, D d, S... sources)
{
    constexpr bool turnedThree
        = std::is_same_v<T, float> && std::is_same_v<Cols, WholeMatrix<3>> && IsTransposed<D>::value
        && !(IsTransposed<S>::value || ...);
    if constexpr (turnedThree) {
        // 3 x 3 floats written turned round, the sources read as stored: the
        // nine elements of each are elements 0-3, 4-7 and 8 in all of them,
        // so the matrix is computed in two vectors and one element, turned
        // round in registers and stored in the same pieces.
        for (int k = 0; k < count; ++k) {
            const Lanes<float> a = op(getLanes<float>(sources, k, 0, 0)...);
            const Lanes<float> b = op(getLanes<float>(sources, k, 1, 1)...);
            const float last = op(get<float>(sources, k, 2, 2)...);
            putLanes<float>(d.v, k, 0, 0, __builtin_shufflevector(a, b, 0, 3, 6, 1));
            putLanes<float>(d.v, k, 1, 1, __builtin_shufflevector(a, b, 4, 7, 2, 5));
            put<float>(d.v, k, 2, 2, last);
        }
    } else if constexpr (IsChunked<Cols>::value) {
        for (int k = 0; k < count; ++k)
            for (int r = 0; r < rows; ++r)
                chunkedRow<T, Cols::value>(op, k, r, d, sources...);
    } else {
        storeEach<T>(
            d, count, rows, cols, [=](int k, int r, int c) { return op(get<T>(sources, k, r, c)...); });
    }
}

// One packed run of elements: element (0, 0, c) at base + c elements.
template <class T> struct PackedRun {
    byte* base;
    byte* at(int, int, int c) const { return base + c * static_cast<std::ptrdiff_t>(sizeof(T)); }
};

// One-row operands (vectors) whose elements follow each other: element c
// of vector k at base + k s0 + c elements.  Two words, which travel in
// registers where the three of PackedRows would go through memory.
template <class T> struct PackedVector {
    byte* base;
    std::ptrdiff_t s0;
    byte* at(int k, int, int c) const { return base + k * s0 + c * static_cast<std::ptrdiff_t>(sizeof(T)); }
};

// Square matrices of a compile-time order N whose rows follow each other:
// element (r, c) of matrix k at a distance known at compile time.
template <class T, int N> struct PackedSquare {
    byte* base;
    std::ptrdiff_t s0;
    byte* at(int k, int r, int c) const
    {
        return base + k * s0 + (r * N + c) * static_cast<std::ptrdiff_t>(sizeof(T));
    }
};

// Square matrices of order N one right after the other: element (r, c) of
// matrix k at base + (k N N + r N + c) elements, every distance known at
// compile time, so that the compiler may go through two matrices at once.
template <class T, int N> struct ContiguousSquares {
    byte* base;
    byte* at(int k, int r, int c) const
    {
        return base + ((k * N + r) * N + c) * static_cast<std::ptrdiff_t>(sizeof(T));
    }
};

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

// The run of a view that is one (which views may be one: ViewTraits).
template <class T> PackedRun<T> run(const Strided<T>& v)
{
    return {v.base};
}
template <class T> PackedRun<T> run(const Single<Strided<T>>& v)
{
    return run<T>(v.v);
}
template <class T> Constant<T> run(const Constant<T>& v)
{
    return v;
}

// Whether an operand's rows of `order` elements follow each other, so that
// each of its matrices is one run; a constant has no rows.
template <class T> bool hasPackedMatrices(const Strided<T>& v, int order)
{
    return isPacked<T>(v) && v.s1 == order * static_cast<std::ptrdiff_t>(sizeof(T));
}
template <class T> bool hasPackedMatrices(const Single<Strided<T>>& v, int order)
{
    return hasPackedMatrices<T>(v.v, order);
}
template <class T> bool hasPackedMatrices(const Transposed<Strided<T>>& v, int order)
{
    return hasPackedMatrices<T>(v.v, order);
}
template <class T> bool hasPackedMatrices(const Constant<T>&, int)
{
    return true;
}

// A packed one-row operand as a PackedVector.
template <class T> PackedVector<T> vector(const Strided<T>& v)
{
    return {v.base, v.s0};
}
template <class T> PackedVector<T> vector(const Single<Strided<T>>& v)
{
    return {v.v.base, 0};
}
template <class T> Constant<T> vector(const Constant<T>& v)
{
    return v;
}

// Whether all of an operand's matrices follow each other, N x N elements
// apart; a single matrix or a constant does not count as such.
template <class T> bool isContiguous(const Strided<T>& v, int order)
{
    return v.s0 == std::ptrdiff_t(order) * order * std::ptrdiff_t(sizeof(T));
}
template <class T> bool isContiguous(const Transposed<Strided<T>>& v, int order)
{
    return isContiguous<T>(v.v, order);
}

// An operand with packed matrices as square matrices of order N, as
// ContiguousSquares where Contiguous says that all are (isContiguous).
template <class T, int N, bool Contiguous>
using SquareView = std::conditional_t<Contiguous, ContiguousSquares<T, N>, PackedSquare<T, N>>;
template <class T, int N, bool Contiguous = false> SquareView<T, N, Contiguous> square(const Strided<T>& v)
{
    if constexpr (Contiguous)
        return {v.base};
    else
        return {v.base, v.s0};
}
template <class T, int N, bool Contiguous = false> PackedSquare<T, N> square(const Single<Strided<T>>& v)
{
    static_assert(!Contiguous, "a single matrix serves every k");
    return {v.v.base, 0};
}
template <class T, int N, bool Contiguous = false>
Transposed<SquareView<T, N, Contiguous>> square(const Transposed<Strided<T>>& v)
{
    return {square<T, N, Contiguous>(v.v)};
}
template <class T, int N, bool Contiguous = false> Constant<T> square(const Constant<T>& v)
{
    return v;
}

// Where an operand's elements are stored; a constant has no storage.
template <class T> std::uintptr_t storage(const Strided<T>& v)
{
    return reinterpret_cast<std::uintptr_t>(v.base);
}
template <class T> std::uintptr_t storage(const Single<Strided<T>>& v)
{
    return storage<T>(v.v);
}
template <class T> std::uintptr_t storage(const Transposed<Strided<T>>& v)
{
    return storage<T>(v.v);
}
template <class T> std::uintptr_t storage(const Constant<T>&)
{
    return 0;
}

// Whether the destination (the last view) is also a source read
// transposed.  Element by element such a call reads, past the diagonal,
// what it has already written, and a whole matrix computed before it is
// stored would not.
template <class T, class... V> bool destinationIsTransposedSource(const V&... views)
{
    const std::uintptr_t at[] = {storage<T>(views)...};
    const bool transposed[] = {IsTransposed<V>::value...};
    for (size_t i = 0; i + 1 < sizeof...(V); ++i)
        if (transposed[i] && at[i] == at[sizeof...(V) - 1])
            return true;
    return false;
}

// A square matrix up to this size is computed in registers as a whole;
// larger ones would not fit in the sixteen vector registers.
constexpr size_t kWholeMatrixBytes = 160;

// The transposed problem, for a destination whose every source is read
// transposed: the sources read as stored and the destination written
// transposed, which gives every element the same operands.  A constant is
// the same either way.
template <class T, int N, bool Contiguous>
Transposed<SquareView<T, N, Contiguous>> flipped(const Strided<T>& v)
{
    return {square<T, N, Contiguous>(v)};
}
template <class T, int N, bool Contiguous>
SquareView<T, N, Contiguous> flipped(const Transposed<Strided<T>>& v)
{
    return square<T, N, Contiguous>(v.v);
}
template <class T, int N, bool Contiguous> Constant<T> flipped(const Constant<T>& v)
{
    return v;
}

template <class V> struct IsConstant : std::false_type {
};
template <class T> struct IsConstant<Constant<T>> : std::true_type {
};

// Whether every source is read transposed (or is a constant) and the
// destination (the last view) is not.
template <class... V> constexpr bool transposedSourcesOnly()
{
    constexpr bool transposed[] = {IsTransposed<V>::value...};
    constexpr bool constant[] = {IsConstant<V>::value...};
    bool any = false;
    for (size_t i = 0; i + 1 < sizeof...(V); ++i) {
        if (!transposed[i] && !constant[i])
            return false;
        any = any || transposed[i];
    }
    return any && !transposed[sizeof...(V) - 1];
}

// body(count, rows, columns, views...) over matrices of order N, all
// Contiguous or not, when some operand is read transposed: the problem
// turned round when only sources are, each matrix computed as a whole
// where it fits in registers, row by row where not (then turned round
// would store every element apart).
template <class T, int N, bool Contiguous, class F, class... V>
[[gnu::always_inline]] inline void onTransposedSquares(int count, F& body, const V... views)
{
    if constexpr (N * N * sizeof(T) <= kWholeMatrixBytes) {
        if constexpr (transposedSourcesOnly<V...>())
            body(count, Fixed<N>{}, WholeMatrix<N>{}, flipped<T, N, Contiguous>(views)...);
        else
            body(count, Fixed<N>{}, WholeMatrix<N>{}, square<T, N, Contiguous>(views)...);
    } else {
        body(count, Fixed<N>{}, Fixed<N>{}, square<T, N, Contiguous>(views)...);
    }
}

// body(count, rows, columns, views...) over square matrices of order N
// whose rows follow each other, at compile-time distances.  When no
// operand is read transposed, each matrix is one chunked row of N x N
// elements (as stored, its elements are its own).  Else see
// onTransposedSquares; of order 3, whose rows fill no vector register, the
// compiler does better over two matrices at once, which it can only do
// where they follow each other at a distance known at compile time.
template <class T, int N, class F, class... V>
[[gnu::always_inline]] inline void onSquares(int count, F& body, const V... views)
{
    if constexpr (!(IsTransposed<V>::value || ...)) {
        body(count, Fixed<1>{}, Chunked<N * N>{}, square<T, N>(views)...);
    } else {
        if constexpr (N == 3 && (ViewTraits<T, V>::contiguous && ...)) {
            if ((isContiguous<T>(views, N) && ...))
                return onTransposedSquares<T, N, true>(count, body, views...);
        }
        onTransposedSquares<T, N, false>(count, body, views...);
    }
}

// The columns of a packed row of `length`: chunked where the length is
// known at compile time and no operand is read transposed (the row's
// elements then lie next to each other in every operand).
template <bool Transposed, class L> auto rowColumns(L length)
{
    if constexpr (IsFixed<L>::value && !Transposed)
        return Chunked<L::value>{};
    else
        return length;
}

// body(count, rows, cols, views...) for work that does not depend on an
// element's position, the cheapest way the operands allow:
//  - over one run of count x rows x cols elements when every operand is one
//    and the call has more than one row;
//  - over square matrices of an order 2 to 6 whose rows follow each other
//    (onSquares), unless the destination is a source read transposed;
//  - over packed rows, of a compile-time length 2 to 6 where they have it;
//  - else over the views as they are.
// Vectors pass rows as Fixed<1>, which takes the row loop away.  The last
// view is the destination.
template <class T, class Rows, class F, class... V>
[[gnu::always_inline]] inline void withRunOrRows(int count, Rows rows, int cols, F&& body, const V... views)
{
    if constexpr ((ViewTraits<T, V>::hasRun && ...)) {
        const long long rowsInAll = static_cast<long long>(count) * rows;
        if (rowsInAll > 1 && rowsInAll * cols <= INT_MAX && (isRun<T>(views, rows, cols, count) && ...))
            return body(Fixed<1>{}, Fixed<1>{}, static_cast<int>(rowsInAll * cols), run<T>(views)...);
    }
    if constexpr (!IsFixed<Rows>::value && (ViewTraits<T, V>::packable && ...)) {
        const auto squares = [&]<int... N>(std::integer_sequence<int, N...>)
        {
            return ((cols == N && (onSquares<T, N>(count, body, views...), true)) || ...);
        };
        if (rows == cols && (hasPackedMatrices<T>(views, cols) && ...)
            && !((IsTransposed<V>::value || ...) && destinationIsTransposedSource<T>(views...))
            && squares(std::integer_sequence<int, 2, 3, 4, 5, 6>{}))
            return;
    }
    // Packed rows, of a compile-time length 2 to 6 where they have it.
    if constexpr ((ViewTraits<T, V>::packable && ...)) {
        if ((isPacked<T>(views) && ...)) {
            const auto packedRows = [&](auto length) {
                const auto columns = rowColumns<(IsTransposed<V>::value || ...)>(length);
                if constexpr (IsFixed<Rows>::value)
                    body(count, rows, columns, vector<T>(views)...);
                else
                    body(count, rows, columns, packed<T>(views)...);
            };
            const auto fixedLength = [&]<int... N>(std::integer_sequence<int, N...>)
            {
                return ((cols == N && (packedRows(Fixed<N>{}), true)) || ...);
            };
            if (!fixedLength(std::integer_sequence<int, 2, 3, 4, 5, 6>{}))
                packedRows(cols);
            return;
        }
    }
    body(count, rows, cols, views...);
}

}  // namespace tvkm
