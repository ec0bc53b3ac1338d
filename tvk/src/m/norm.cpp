// Frobenius and L2 norms and dot products: one result per matrix, vector or
// pair.  Norms are accumulated in double (the squares of single-precision
// elements are exact there) and rounded once to the element type; dot
// products are summed in the element type, as the matrix products are.
#include <cmath>
#include <type_traits>

#include "tvkm.h"
#include "packed.h"
#include "views.h"

namespace tvkm {
namespace {

// The sum of f(c) over c < length (length > 0) as two sums, of the even
// and of the odd c, added at the end: the pairs that the vectoriser works
// on.  The sums have f's type.
template <class L, class F> auto pairSum(L length, F f)
{
    if (length == 1)
        return f(0);
    auto even = f(0), odd = f(1);
    int c = 2;
    for (; c + 1 < length; c += 2) {
        even += f(c);
        odd += f(c + 1);
    }
    if (c < length)
        even += f(c);
    return even + odd;
}

// The views come by value: no store of a result can change a local, so
// the compiler keeps their fields in registers.
template <class T, class S, class D> void normArray(S src, D dst, int rows, int cols, int count)
{
    for (int k = 0; k < count; ++k) {
        double sum = 0;
        for (int r = 0; r < rows; ++r)
            sum += pairSum(cols, [&](int c) {
                const double x = get<T>(src, k, r, c);
                return x * x;
            });
        put<T>(dst, k, 0, 0, static_cast<T>(std::sqrt(sum)));
    }
}

// The destination is one element per k, so only the sources take the
// packed path.
template <class T, class S, class D>
TvkStatus normKernel(const S& src, const D& dst, int rows, int cols, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (rows <= 0 || cols <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    withPacked<T>([&](const auto& ps) { normArray<T>(ps, dst, rows, cols, count); }, src);
    return tvkStsNoErr;
}

// pairSum's two sums as the lanes of one vector: a pair of products per
// multiplication, and the same sums in the same order.
template <class T> struct TwoLanes;
template <> struct TwoLanes<Tvk32f> {
    typedef Tvk32f type __attribute__((vector_size(8)));
};
template <> struct TwoLanes<Tvk64f> {
    typedef Tvk64f type __attribute__((vector_size(16)));
};
template <class T> using Lanes2 = typename TwoLanes<T>::type;

template <class T> Lanes2<T> products2(const byte* x, const byte* y)
{
    return load<Lanes2<T>>(x) * load<Lanes2<T>>(y);
}

template <class T, int N> T packedDot(const byte* x, const byte* y)
{
    constexpr int e = sizeof(T);
    Lanes2<T> sums = products2<T>(x, y);
    int c = 2;
    for (; c + 1 < N; c += 2)
        sums += products2<T>(x + c * e, y + c * e);
    T even = sums[0];
    if (c < N)
        even += load<T>(x + c * e) * load<T>(y + c * e);
    return even + sums[1];
}

// A function of its own, which the dispatch calls: the loop gets the
// registers to itself.
template <class T, class L, class A, class B, class D>
[[gnu::noinline]] void dotArray(A a, B b, D dst, L length, int count)
{
    for (int k = 0; k < count; ++k) {
        T sum;
        if constexpr (IsFixed<L>::value
            && std::is_same_v<A, PackedRows<T>> && std::is_same_v<B, PackedRows<T>>)
            sum = packedDot<T, L::value>(a.at(k, 0, 0), b.at(k, 0, 0));
        else
            sum = pairSum(length, [&](int c) { return get<T>(a, k, 0, c) * get<T>(b, k, 0, c); });
        put<T>(dst, k, 0, 0, sum);
    }
}

template <class T, class A, class B, class D>
TvkStatus dotKernel(const A& a, const B& b, const D& dst, int length, int count)
{
    if (TvkStatus s = checkAll(a, b, dst))
        return s;
    if (length <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    withPackedOrder<T>(
        length, [&](auto n, const auto& pa, const auto& pb) { dotArray<T>(pa, pb, dst, n, count); }, a, b);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_FROB_NORM(T, sfx, kind, lay)                                                        \
    extern "C" TVK_API TVKM_FROB_NORM_SIG(T, sfx, kind, lay)                                            \
    {                                                                                                   \
        using namespace tvkm;                                                                           \
        return normKernel<T>(TVKM_VIEW(kind, lay, T, src, width), TVKM_VIEW(r, lay, T, dst, 1), height, \
            width, TVKM_COUNT_ARG(kind));                                                               \
    }
#define TVKM_DEFINE_L2_NORM(T, sfx, kind, lay)                                                              \
    extern "C" TVK_API TVKM_L2_NORM_SIG(T, sfx, kind, lay)                                                  \
    {                                                                                                       \
        using namespace tvkm;                                                                               \
        return normKernel<T>(TVKM_VIEW(kind, lay, T, src, length), TVKM_VIEW(r, lay, T, dst, 1), 1, length, \
            TVKM_COUNT_ARG(kind));                                                                          \
    }
#define TVKM_DEFINE_DOT_PRODUCT(T, sfx, descr, a, b, lay)                                           \
    extern "C" TVK_API TVKM_DOT_PRODUCT_SIG(T, sfx, descr, a, b, lay)                               \
    {                                                                                               \
        using namespace tvkm;                                                                       \
        return dotKernel<T>(TVKM_VIEW(a, lay, T, src1, length), TVKM_VIEW(b, lay, T, src2, length), \
            TVKM_VIEW(r, lay, T, dst, 1), length, TVKM_COUNT_ARG(a));                               \
    }
#define TVKM_FROB_NORM(kind, lay) TVKM_FOR_TYPES(TVKM_DEFINE_FROB_NORM, kind, lay)
#define TVKM_L2_NORM(kind, lay) TVKM_FOR_TYPES(TVKM_DEFINE_L2_NORM, kind, lay)
#define TVKM_DOT_PRODUCT(descr, a, b, lay) TVKM_FOR_TYPES(TVKM_DEFINE_DOT_PRODUCT, descr, a, b, lay)
#include "tvkm/norm.def"
