// Inversion and determinants through LU with partial pivoting; the
// orders 2 to 4 of packed operands through Eigen's closed forms when the
// determinant is clear of rounding.  For invertSolve32f.cpp and
// invertSolve64f.cpp, which compile it once for each element type.
#pragma once

#include <Eigen/LU>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <xmmintrin.h>

#include "denseEigen.h"

namespace tvkm {
namespace {

// The least value that a determinant of order n with elements up to
// `largest` in magnitude must exceed: far above the rounding error of any
// expansion of it (at most (n largest)^n in magnitude).
template <class T> constexpr T kClearSlack = 256 * std::numeric_limits<T>::epsilon();
template <class T> T clearBound(int n, T largest)
{
    T bound = kClearSlack<T>;
    for (int i = 0; i < n; ++i)
        bound *= n * largest;
    return std::max(bound, std::numeric_limits<T>::min());
}

// Four elements of T a vector (two registers of doubles), and its bits.
// A vector of doubles is wider than an SSE register: GCC warns that
// passing it by value has another ABI where AVX is enabled.  These helpers
// are inlined where they are used and never called across a library
// boundary, so the warning does not apply; it is off to the end of the
// file that includes this header, where GCC instantiates them.
#pragma GCC diagnostic ignored "-Wpsabi"
template <class T> using Row4 [[gnu::vector_size(4 * sizeof(T))]] = T;
template <class T> struct RowBits;
template <> struct RowBits<float> {
    using lane = std::int32_t;
    using type [[gnu::vector_size(16)]] = lane;
};
template <> struct RowBits<double> {
    using lane = std::int64_t;
    using type [[gnu::vector_size(32)]] = lane;
};
template <class T> using Bits4 = typename RowBits<T>::type;

// Lane by lane, inlined wherever they are passed (the vectors of doubles
// are wider than a register).
struct RowsMin {
    template <class V> [[gnu::always_inline]] V operator()(V a, V b) const { return a < b ? a : b; }
};
struct RowsMax {
    template <class V> [[gnu::always_inline]] V operator()(V a, V b) const { return a > b ? a : b; }
};
struct RowsTimes {
    template <class V> [[gnu::always_inline]] V operator()(V a, V b) const { return a * b; }
};

// Whether a 4 x 4 matrix's determinant is clear of the bound, without
// expanding it (in scalar arithmetic that costs as much as the inverse):
// where every column's diagonal element outweighs the rest of its column,
// |det| is at least the product of the margins (Price's bound).  A product
// twice the bound leaves the determinant above it whatever the rounding
// of the margins; anything else is decided by the determinant itself.
inline bool dominantlyClear(const Square<float, Fixed<4>>& a)
{
    using F4 = Row4<float>;
    using I4 = Bits4<float>;
    const RowsMin min;
    const RowsMax max;
    F4 row[4];
    std::memcpy(row, a.data(), sizeof row);
    const I4 magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    for (F4& r : row)
        r = F4(I4(r) & magnitude);
    const F4 columns = (row[0] + row[1]) + (row[2] + row[3]);
    const F4 diagonal = __builtin_shufflevector(__builtin_shufflevector(row[0], row[1], 0, 0, 5, 5),
        __builtin_shufflevector(row[2], row[3], 2, 2, 7, 7), 0, 2, 4, 6);
    const F4 margin = diagonal - (columns - diagonal);
    // Across the lanes: the least margin, the product of all four, and the
    // largest column sum, which is at least the largest element.
    F4 least = min(margin, __builtin_shufflevector(margin, margin, 2, 3, 0, 1));
    F4 product = margin * __builtin_shufflevector(margin, margin, 2, 3, 0, 1);
    F4 largest = max(columns, __builtin_shufflevector(columns, columns, 2, 3, 0, 1));
    least = min(least, __builtin_shufflevector(least, least, 1, 0, 3, 2));
    product = product * __builtin_shufflevector(product, product, 1, 0, 3, 2);
    largest = max(largest, __builtin_shufflevector(largest, largest, 1, 0, 3, 2));
    return least[0] > 0 && product[0] > 2 * clearBound(4, largest[0]);
}

// Eigen's closed-form inverse of the orders 2 to 4 divides by a
// determinant of its own arithmetic.  It is taken only when the
// determinant is clear of the bound, so that no expansion can round to
// zero; a matrix near singularity goes the LU way, which decides what is
// singular.
template <class M> bool closedFormInverse(const M& a, M& inverse)
{
    using T = typename M::Scalar;
    constexpr int n = M::RowsAtCompileTime;
    if constexpr (std::is_same_v<M, Square<float, Fixed<4>>>) {
        if (dominantlyClear(a)) {
            inverse = a.inverse();
            return true;
        }
    }
    if constexpr (n >= 2 && n <= 4) {
        T det;
        bool clear;
        a.computeInverseAndDetWithCheck(inverse, det, clear, clearBound(n, T(a.cwiseAbs().maxCoeff())));
        return clear;
    }
    return false;
}

// False for a zero pivot: the matrix is singular.
template <class M> bool luInverse(const M& a, M& inverse)
{
    Eigen::PartialPivLU<M> lu(a.rows());
    lu.compute(a);
    if (zeroDiagonal(lu.matrixLU()))
        return false;
    inverse = lu.inverse();
    return true;
}

template <class T, class E, class Op>
[[gnu::always_inline]] inline TvkStatus invertOne(E n, const Op& src, const Op& dst, int k)
{
    Square<T, E> a, inverse;
    gather<T>(src, k, n, a);
    if (!closedFormInverse(a, inverse) && !luInverse(a, inverse))
        return tvkStsSingularErr;
    scatter<T>(inverse, dst, k);
    return tvkStsNoErr;
}

// ---- packed 4 x 4 arrays, the hot case -------------------------------------
// Price's bound as in dominantlyClear, for four matrices at a time: what
// is reduced across one matrix's lanes is reduced for four in the same
// instructions, and the margins come without picking the diagonal out.

// Row i of the matrix at p with the sign bit set off the diagonal: lane j
// is -|a_ij| there, a_ii on it.
template <class T> [[gnu::always_inline]] inline Row4<T> rowOffNegated(const byte* p, int i)
{
    using B = Bits4<T>;
    constexpr auto s = std::numeric_limits<typename RowBits<T>::lane>::min();
    const B offDiagonal[4] = {{0, s, s, s}, {s, 0, s, s}, {s, s, 0, s}, {s, s, s, 0}};
    Row4<T> r;
    std::memcpy(&r, p + i * sizeof r, sizeof r);
    return Row4<T>(B(r) | offDiagonal[i]);
}

// Lane j: a_jj - (the rest of column j in magnitude), at least 0, and
// a_jj where that is the column's largest element.  A negative diagonal
// element gives no margin here: such a matrix takes the general way.
template <class T> struct ColumnMargins {
    Row4<T> margin, diagonal;
};

template <class T> [[gnu::always_inline]] inline ColumnMargins<T> columnMargins(const byte* p)
{
    const Row4<T> r0 = rowOffNegated<T>(p, 0), r1 = rowOffNegated<T>(p, 1);
    const Row4<T> r2 = rowOffNegated<T>(p, 2), r3 = rowOffNegated<T>(p, 3);
    const RowsMax max;
    return {max((r0 + r1) + (r2 + r3), Row4<T>{}), max(max(r0, r1), max(r2, r3))};
}

// Lane i: the four lanes of xi reduced by op, for four vectors at once.
template <class V, class Op> [[gnu::always_inline]] inline V acrossLanes(V x0, V x1, V x2, V x3, Op op)
{
    const V a = op(__builtin_shufflevector(x0, x1, 0, 4, 1, 5), __builtin_shufflevector(x0, x1, 2, 6, 3, 7));
    const V b = op(__builtin_shufflevector(x2, x3, 0, 4, 1, 5), __builtin_shufflevector(x2, x3, 2, 6, 3, 7));
    return op(__builtin_shufflevector(a, b, 0, 1, 4, 5), __builtin_shufflevector(a, b, 2, 3, 6, 7));
}

// Whether every one of the four matrices at p0 .. p3 is cleared by Price's
// bound against twice clearBound(4, its largest element), computed as
// clearBound computes it: every margin positive makes each diagonal
// element the largest of its column, and the product twice the bound
// leaves the determinant above clearBound whatever the rounding, so the
// determinant check would pass the matrix as well.
template <class T>
[[gnu::always_inline]] inline bool dominantlyClearFour(
    const byte* p0, const byte* p1, const byte* p2, const byte* p3)
{
    const ColumnMargins<T> c0 = columnMargins<T>(p0), c1 = columnMargins<T>(p1);
    const ColumnMargins<T> c2 = columnMargins<T>(p2), c3 = columnMargins<T>(p3);
    const Row4<T> product = acrossLanes(c0.margin, c1.margin, c2.margin, c3.margin, RowsTimes{});
    const Row4<T> edge = 4 * acrossLanes(c0.diagonal, c1.diagonal, c2.diagonal, c3.diagonal, RowsMax{});
    Row4<T> bound = Row4<T>{} + kClearSlack<T>;
    for (int i = 0; i < 4; ++i)
        bound *= edge;
    bound = 2 * RowsMax{}(bound, Row4<T>{} + std::numeric_limits<T>::min());
    const Bits4<T> cleared = product > bound;
    return (cleared[0] & cleared[1] & cleared[2] & cleared[3]) != 0;
}

// Whether matrix k's inverse may be stored before matrix k + 1 is read by
// anything but its own turn: the destination is the source itself, matrix
// for matrix, or lies apart from all of it.
template <class T> bool apart(const PackedRows<T>& src, const PackedRows<T>& dst, int count)
{
    constexpr std::ptrdiff_t size = 16 * sizeof(T);
    if (src.base == dst.base && src.s0 == dst.s0)
        return src.s0 >= size || src.s0 <= -size || count == 1;
    const auto extent = [&](const PackedRows<T>& v, std::uintptr_t& lo, std::uintptr_t& hi) {
        const std::ptrdiff_t last = (count - 1) * v.s0;
        lo = reinterpret_cast<std::uintptr_t>(v.base) + std::uintptr_t(std::min<std::ptrdiff_t>(last, 0));
        hi = reinterpret_cast<std::uintptr_t>(v.base) + std::uintptr_t(std::max<std::ptrdiff_t>(last, 0))
            + size;
    };
    std::uintptr_t srcLo, srcHi, dstLo, dstHi;
    extent(src, srcLo, srcHi);
    extent(dst, dstLo, dstHi);
    return srcHi <= dstLo || dstHi <= srcLo;
}

// A cleared matrix through Eigen's closed form on a packed copy, as
// closedFormInverse takes it: one block of 16 elements in, one out.
template <class T> [[gnu::always_inline]] inline void invertCopy(const byte* from, byte* to)
{
    Square<T, Fixed<4>> a, inverse;
    std::memcpy(a.data(), from, sizeof(T) * 16);
    inverse = a.inverse();
    std::memcpy(to, inverse.data(), sizeof(T) * 16);
}

// Matrix k the general way, out of the way of the loop over fours.
template <class T>
[[gnu::noinline]] inline TvkStatus invertApart(const PackedRows<T>& src, const PackedRows<T>& dst, int k)
{
    return invertOne<T>(Fixed<4>{}, src, dst, k);
}

// Matrices k .. k + 3 one by one, as calls of one matrix each, with the
// exception flags as they were before the bound of the four (csr, read
// then): a matrix that ends the call leaves no flag from the bound of
// those after it.
template <class T>
[[gnu::noinline]] inline TvkStatus invertSome(
    const PackedRows<T> src, const PackedRows<T> dst, int k, unsigned csr)
{
    constexpr unsigned flags = 0x3f;
    _mm_setcsr((_mm_getcsr() & ~flags) | (csr & flags));
    for (int i = 0; i < 4; ++i)
        if (TvkStatus s = invertApart<T>(src, dst, k + i))
            return s;
    return tvkStsNoErr;
}

// Four that the bound does not clear all take the general way.
template <class T>
[[gnu::noinline]] inline TvkStatus invertFours(const PackedRows<T> src, const PackedRows<T> dst, int count)
{
    const std::ptrdiff_t fromStep = src.s0, toStep = dst.s0;
    const byte* from = src.base;
    byte* to = dst.base;
    int k = 0;
    for (; k + 4 <= count; k += 4, from += 4 * fromStep, to += 4 * toStep) {
        const byte *from1 = from + fromStep, *from2 = from1 + fromStep, *from3 = from2 + fromStep;
        const unsigned csr = _mm_getcsr();
        if (dominantlyClearFour<T>(from, from1, from2, from3)) {
            invertCopy<T>(from, to);
            invertCopy<T>(from1, to + toStep);
            invertCopy<T>(from2, to + 2 * toStep);
            invertCopy<T>(from3, to + 3 * toStep);
        } else if (TvkStatus s = invertSome<T>(src, dst, k, csr)) {
            return s;
        }
    }
    // The last one to three one by one, as a call of fewer than four.
    for (; k < count; ++k)
        if (TvkStatus s = invertApart<T>(src, dst, k))
            return s;
    return tvkStsNoErr;
}

template <class T, class E, class Op> TvkStatus invertEach(E n, Op src, Op dst, int count)
{
    if constexpr (std::is_same_v<E, Fixed<4>>) {
        constexpr std::ptrdiff_t row = 4 * sizeof(T);
        if (count >= 4 && src.s1 == row && dst.s1 == row && apart<T>(src, dst, count))
            return invertFours<T>(src, dst, count);
    }
    for (int k = 0; k < count; ++k)
        if (TvkStatus s = invertOne<T>(n, src, dst, k))
            return s;
    return tvkStsNoErr;
}

}  // namespace

template <class T, class E> TvkStatus InvertSolve<T, E>::invert(E n, const Op& src, const Op& dst, int count)
{
    return invertEach<T>(n, src, dst, count);
}

// A singular matrix has determinant 0: no error, nothing is divided.
template <class T>
TvkStatus DeterminantSolve<T>::determinant(
    int n, const AnyOperand<T>& src, const AnyOperand<T>& dst, int count)
{
    Square<T> a;
    Eigen::PartialPivLU<Square<T>> lu(n);
    for (int k = 0; k < count; ++k) {
        gather<T>(src, k, n, a);
        lu.compute(a);
        const T det = lu.determinant();
        dst.write(dst.view, k, 1, 1, &det);
    }
    return tvkStsNoErr;
}

#define TVKM_INVERT_SOLVE(T, E) template struct InvertSolve<T, E>;

}  // namespace tvkm
