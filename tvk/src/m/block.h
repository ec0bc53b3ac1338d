// A small matrix in local storage, addressed like an operand view.  The
// fixed-order fast paths read an operand into one whole before writing any
// element of the result: the destination may lie anywhere in memory, so
// only a local copy lets the compiler keep the operand in registers.
#pragma once

#include "packed.h"
#include "viewTraits.h"

namespace tvkm {

// Each row fills whole 16-byte vectors, the lanes past its last element
// repeating that element.  Rows laid end to end made the compiler merge
// neighbouring elements into stores across two rows, and a load of a
// whole row then waited for two stores instead of taking its value from
// one (order 3 of doubles ran at a quarter of the speed); and row
// operations on the padded width are whole vectors, while the repeated
// element raises no floating-point flag that the row itself does not.
template <class T, int Rows, int Cols> struct Block {
    static constexpr int stride = (Cols * int(sizeof(T)) + 15) / 16 * 16 / int(sizeof(T));
    alignas(16) T m[Rows * stride];
    byte* at(int, int r, int c) const { return reinterpret_cast<byte*>(const_cast<T*>(m + r * stride + c)); }
};

// Matrix k of a view, read whole.
template <class T, int Rows, int Cols, class V> Block<T, Rows, Cols> readBlock(const V& v, int k)
{
    Block<T, Rows, Cols> b;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c)
            put<T>(b, 0, r, c, get<T>(v, k, r, c));
        for (int c = Cols; c < b.stride; ++c)
            b.m[r * b.stride + c] = b.m[r * b.stride + Cols - 1];
    }
    return b;
}

template <class T, int Rows, int Cols, class V>
void writeBlock(const Block<T, Rows, Cols>& b, const V& v, int k)
{
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            put<T>(v, k, r, c, get<T>(b, 0, r, c));
}

// Whether a packed operand gives the same matrix for every k.
template <class T, class V> bool isSingle(const V& v)
{
    return ViewTraits<T, V>::single(v);
}

}  // namespace tvkm
