// The decomposition, inversion and eigen families in two parts.  The
// numerical work (the *Solve.h files, with Eigen) is compiled once for
// each element type and order, by *Solve32f.cpp and *Solve64f.cpp: over
// packed rows with a compile-time order 2 to 6, or over operands of any
// layout with the order at run time.  The exported functions (lu.cpp,
// chol.cpp, ...) check their arguments and choose between the two; what
// depends on an operand's view is only how a matrix of it is read and
// written, so Eigen's code is not compiled again for every layout.  The
// matrices have a fixed maximum order, so a call allocates nothing on the
// heap; larger orders are refused before any operand is touched.
#pragma once

#include <type_traits>

#include "packed.h"
#include "views.h"

namespace tvkm {

constexpr int kMaxOrder = 32;

// The order and the count of a call.
inline TvkStatus checkOrder(int n, int count)
{
    if (n <= 0 || n > kMaxOrder)
        return tvkStsSizeErr;
    return count > 0 ? tvkStsNoErr : tvkStsCountErr;
}

// An operand of any layout, reached through the functions of its view:
// matrix k (rows x cols of it) read into or written from local storage laid
// out as Eigen's dynamic matrices, column by column.  Row by row through
// the operand, as the elements were always read and written: where a
// destination's elements share an address, the last one written stays.
template <class T> struct AnyOperand {
    const void* view;
    void (*read)(const void* view, int k, int rows, int cols, T* to);
    void (*write)(const void* view, int k, int rows, int cols, const T* from);
};

template <class T, class V> void readElements(const void* view, int k, int rows, int cols, T* to)
{
    const V& v = *static_cast<const V*>(view);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            to[c * rows + r] = get<T>(v, k, r, c);
}

template <class T, class V> void writeElements(const void* view, int k, int rows, int cols, const T* from)
{
    const V& v = *static_cast<const V*>(view);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            put<T>(v, k, r, c, from[c * rows + r]);
}

// The view must outlive the operand: both live for the call.
template <class T, class V> AnyOperand<T> anyOperand(const V& v)
{
    return {&v, &readElements<T, V>, &writeElements<T, V>};
}

// The operands of a solve of order E: packed rows for the compile-time
// orders, any layout for the runtime one.
template <class T, class E>
using Operand = std::conditional_t<IsFixed<E>::value, PackedRows<T>, AnyOperand<T>>;

// body(Fixed<n>{}, packed views...) for the orders 2 to 6 when every view
// is packed, else body(n, views of any layout...).
template <class T, class F, class... V> decltype(auto) withSolveOperands(int n, F&& body, const V&... views)
{
    const auto any = [&]() -> decltype(auto) { return body(n, anyOperand<T>(views)...); };
    if constexpr ((ViewTraits<T, V>::packsToRows && ...)) {
        if (n >= 2 && n <= 6 && (isPacked<T>(views) && ...))
            return withOrder(n, [&](auto order) -> decltype(auto) {
                if constexpr (IsFixed<decltype(order)>::value)
                    return body(order, packed<T>(views)...);
                else
                    return any();
            });
    }
    return any();
}

// Typed buffers that the library itself lays out: n x n matrices packed
// column by column (read here row by row, as their transposes, so the
// rows are packed), or vectors of n elements, one after the other.  They
// may sit at any byte address, so they are reached through views as well.
template <class T> Strided<T> packedTransposes(const T* p, int n)
{
    const int e = int(sizeof(T));
    return strided(p, n * n * e, n * e, e);
}
template <class T> Strided<T> packedVectors(const T* p, int n)
{
    const int e = int(sizeof(T));
    return strided(p, n * e, 0, e);
}

// ---- the solves, one for each element type and order ----------------------
// E is Fixed<2> .. Fixed<6> or int.  The operands come by reference, so
// that they are not copied through the stack at every call, and the loops
// work on copies of them, which the stores of the results cannot change.  A back-substitution with a matrix array solves vector k with
// factor k, else every vector with the one factor.

template <class T, class E> struct LuSolve {
    using Op = Operand<T, E>;
    static TvkStatus decompose(E n, const Op& src, Tvk32s* pivot, const Op& dst, int count);
    static TvkStatus backSubstitute(E n, const Op& factors, const Tvk32s* pivot, const Op& rhs, const Op& dst,
        bool matrixArray, int count);
};

template <class T, class E> struct CholSolve {
    using Op = Operand<T, E>;
    static TvkStatus decompose(E n, const Op& src, const Op& dst, int count);
    static TvkStatus backSubstitute(
        E n, const Op& factor, const Op& rhs, const Op& dst, bool matrixArray, int count);
};

// The decomposition takes the runtime order alone: fixed-size orders would
// multiply the code of Eigen's Householder machinery for little gain.
template <class T> struct QrDecompose {
    static TvkStatus decompose(
        int n, const AnyOperand<T>& src, const AnyOperand<T>& qts, const AnyOperand<T>& dst, int count);
};
template <class T, class E> struct QrSolve {
    using Op = Operand<T, E>;
    static TvkStatus backSubstitute(
        E n, const Op& factor, const Op& qts, const Op& rhs, const Op& dst, bool matrixArray, int count);
};

template <class T, class E> struct InvertSolve {
    using Op = Operand<T, E>;
    static TvkStatus invert(E n, const Op& src, const Op& dst, int count);
};
template <class T> struct DeterminantSolve {
    static TvkStatus determinant(int n, const AnyOperand<T>& src, const AnyOperand<T>& dst, int count);
};

// Which eigenvectors a call of the general solver wants.
struct WantedVectors {
    bool right, left;
};
template <class T> struct EigenSolve {
    static TvkStatus general(int n, const AnyOperand<T>& src, WantedVectors wanted,
        const AnyOperand<T>& right, const AnyOperand<T>& left, T* values, T* valuesIm, int count);
    // vectors may be null: values alone.
    static TvkStatus symmetric(
        int n, const AnyOperand<T>& src, const AnyOperand<T>* vectors, T* values, int count);
};

}  // namespace tvkm

// Whether a matrix kind is an array: which matrix serves right-hand side k.
#define TVKM_ARR_m false
#define TVKM_ARR_ma true
#define TVKM_IS_ARRAY_KIND(kind) TVKM_ARR_##kind
