// One row of a matrix product, shared by the matrix and the matrix-vector
// products (a matrix-vector product is the row x^T times op(A)^T).
#pragma once

#include "block.h"
#include "packed.h"

namespace tvkm {

// A fixed extent's value; a runtime one is worked through in tiles.
template <class E> constexpr int kTileOf = 8;
template <int N> constexpr int kTileOf<Fixed<N>> = N;

// Row i of a_k x b_k.  Every element sums its products l = 0, 1, ... in
// order, as a dot product would, while a whole row of b_k at a time feeds
// the sums: the form that the vectoriser turns into row operations.
template <class T, class I, class C, class A, class B, class D>
void productRow(const A& a, const B& b, const D& d, int k, int i, I inner, C cols)
{
    constexpr int tile = kTileOf<C>;
    for (int j0 = 0; j0 < cols; j0 += tile) {
        const int w = cols - j0 < tile ? cols - j0 : tile;
        T sum[tile] = {};
        for (int l = 0; l < inner; ++l) {
            const T x = get<T>(a, k, i, l);
            for (int j = 0; j < w; ++j)
                sum[j] += x * get<T>(b, k, l, j0 + j);
        }
        for (int j = 0; j < w; ++j)
            put<T>(d, k, i, j0 + j, sum[j]);
    }
}

// Row i of a x b over the blocks' padded rows: the same sums, in whole
// vectors, with the padding's lanes computed and left unread.  Rows that
// fill whole vectors as they are keep the element form, which the
// compiler schedules better there.
template <class T, int n>
void productRow(const Block<T, n, n>& a, const Block<T, n, n>& b, Block<T, n, n>& d, int i)
{
    constexpr int w = Block<T, n, n>::stride;
    if constexpr (w == n) {
        productRow<T>(a, b, d, 0, i, Fixed<n>{}, Fixed<n>{});
        return;
    }
    T sum[w] = {};
    for (int l = 0; l < n; ++l) {
        const T x = a.m[i * w + l];
        for (int j = 0; j < w; ++j)
            sum[j] += x * b.m[l * w + j];
    }
    for (int j = 0; j < w; ++j)
        d.m[i * w + j] = sum[j];
}

}  // namespace tvkm
