// 3D graphics on 2-, 3- and 4-element vectors: one kernel per operation
// over the packed operand views, stamped for the three lengths.
#include "fixed.h"
#include "tvkm.h"

namespace tvkm {
namespace {

using View = Strided<Tvk32f>;

// The packed operand widened to double, and the result rounded once into
// the packed destination (a scalar result into its first element).
template <int N> VecD<N> load(const View& v)
{
    return widen<N>(loadF<N>(fixedPacked(v)));
}
template <int N> void storeVec(const View& v, const VecD<N>& x)
{
    storeF<N>(fixedPacked(v), narrow<N>(x));
}

// Every element of the result from the elements of the sources at the
// same place.
template <int N, class F> TvkStatus elementwise(const View& a, const View& b, const View& d, F f)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    const VecD<N> x = load<N>(a), y = load<N>(b);
    VecD<N> o;
    for (int i = 0; i < N; ++i)
        o[i] = f(x[i], y[i]);
    storeVec<N>(d, o);
    return tvkStsNoErr;
}

template <int N> TvkStatus length(const View& a, const View& d, bool squared)
{
    if (TvkStatus s = checkAll(a, d))
        return s;
    const VecD<N> x = load<N>(a);
    const double q = dot<N>(x, x);
    storeVec<1>(d, {squared ? q : std::sqrt(q)});
    return tvkStsNoErr;
}

template <int N> TvkStatus mulC(const View& a, const View& d, float c)
{
    if (TvkStatus s = checkAll(a, d))
        return s;
    VecD<N> x = load<N>(a);
    for (double& e : x)
        e *= c;
    storeVec<N>(d, x);
    return tvkStsNoErr;
}

template <int N> TvkStatus normalizeVec(const View& a, const View& d)
{
    if (TvkStatus s = checkAll(a, d))
        return s;
    VecD<N> x = load<N>(a);
    if (!normalize<N>(x))
        return tvkStsDivByZeroErr;
    storeVec<N>(d, x);
    return tvkStsNoErr;
}

template <int N> TvkStatus dotProduct(const View& a, const View& b, const View& d)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    storeVec<1>(d, {dot<N>(load<N>(a), load<N>(b))});
    return tvkStsNoErr;
}

// a + f (b - a) + g (c - a): interpolation (g = 0) and barycentric points.
template <int N>
TvkStatus affineCombination(const View& a, const View& b, const View& c, const View& d, float f, float g)
{
    if (TvkStatus s = checkAll(a, b, c, d))
        return s;
    const VecD<N> x = load<N>(a), y = load<N>(b), z = load<N>(c);
    VecD<N> o;
    for (int i = 0; i < N; ++i)
        o[i] = x[i] + f * (y[i] - x[i]) + g * (z[i] - x[i]);
    storeVec<N>(d, o);
    return tvkStsNoErr;
}

// w0 p0 + w1 p1 + w2 p2 + w3 p3.
template <int N>
TvkStatus weighted(
    const View& p0, const View& p1, const View& p2, const View& p3, const View& d, const VecD<4>& w)
{
    if (TvkStatus s = checkAll(p0, p1, p2, p3, d))
        return s;
    const VecD<N> a = load<N>(p0), b = load<N>(p1), c = load<N>(p2), e = load<N>(p3);
    VecD<N> o;
    for (int i = 0; i < N; ++i)
        o[i] = w[0] * a[i] + w[1] * b[i] + w[2] * c[i] + w[3] * e[i];
    storeVec<N>(d, o);
    return tvkStsNoErr;
}

// Sources: point, tangent, point, tangent.
VecD<4> hermiteWeights(double s)
{
    const double s2 = s * s, s3 = s2 * s;
    return {2 * s3 - 3 * s2 + 1, s3 - 2 * s2 + s, -2 * s3 + 3 * s2, s3 - s2};
}

// Four control points; the curve runs from the second to the third.
VecD<4> catmullRomWeights(double s)
{
    const double s2 = s * s, s3 = s2 * s;
    return {
        0.5 * (-s3 + 2 * s2 - s), 0.5 * (3 * s3 - 5 * s2 + 2), 0.5 * (-3 * s3 + 4 * s2 + s), 0.5 * (s3 - s2)};
}

TvkStatus cross2(const View& a, const View& b, const View& d)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    const VecD<2> x = load<2>(a), y = load<2>(b);
    storeVec<1>(d, {x[0] * y[1] - x[1] * y[0]});
    return tvkStsNoErr;
}

TvkStatus crossOf3(const View& a, const View& b, const View& d)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    storeVec<3>(d, cross3(load<3>(a), load<3>(b)));
    return tvkStsNoErr;
}

// The vector orthogonal to three 4-element vectors: the cofactors of the
// last row of the 4x4 determinant whose first three rows are a, b, c.
TvkStatus crossOf4(const View& a, const View& b, const View& c, const View& d)
{
    if (TvkStatus s = checkAll(a, b, c, d))
        return s;
    const VecD<4> u = load<4>(a), v = load<4>(b), w = load<4>(c);
    auto minor3 = [&](int i, int j, int k) {
        return u[i] * (v[j] * w[k] - v[k] * w[j]) - u[j] * (v[i] * w[k] - v[k] * w[i])
            + u[k] * (v[i] * w[j] - v[j] * w[i]);
    };
    storeVec<4>(d, {-minor3(1, 2, 3), minor3(0, 2, 3), -minor3(0, 1, 3), minor3(0, 1, 2)});
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

#define V(p, n) fixedView(p, n)

#define TVKM_VECTOR_FUNCTIONS(N)                                                                             \
    extern "C" TVK_API TVKM_3D_SRC1_SIG(Len, v##N)                                                           \
    {                                                                                                        \
        return length<N>(V(src, N), V(dst, N), false);                                                       \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC1_SIG(LenSqr, v##N)                                                        \
    {                                                                                                        \
        return length<N>(V(src, N), V(dst, N), true);                                                        \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC1_SIG(MulC, v##N, Tvk32f c)                                                \
    {                                                                                                        \
        return mulC<N>(V(src, N), V(dst, N), c);                                                             \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC1_SIG(Normalize, v##N)                                                     \
    {                                                                                                        \
        return normalizeVec<N>(V(src, N), V(dst, N));                                                        \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(DotProduct, v##N)                                                    \
    {                                                                                                        \
        return dotProduct<N>(V(src1, N), V(src2, N), V(dst, N));                                             \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(Add, v##N)                                                           \
    {                                                                                                        \
        return elementwise<N>(V(src1, N), V(src2, N), V(dst, N), [](double x, double y) { return x + y; });  \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(Sub, v##N)                                                           \
    {                                                                                                        \
        return elementwise<N>(V(src1, N), V(src2, N), V(dst, N), [](double x, double y) { return x - y; });  \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(Min, v##N)                                                           \
    {                                                                                                        \
        return elementwise<N>(                                                                               \
            V(src1, N), V(src2, N), V(dst, N), [](double x, double y) { return y < x ? y : x; });            \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(Max, v##N)                                                           \
    {                                                                                                        \
        return elementwise<N>(                                                                               \
            V(src1, N), V(src2, N), V(dst, N), [](double x, double y) { return y > x ? y : x; });            \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC2_SIG(InterpolationLinear, v##N, Tvk32f t)                                 \
    {                                                                                                        \
        return affineCombination<N>(V(src1, N), V(src2, N), V(src1, N), V(dst, N), t, 0.0f);                 \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC3_SIG(BaryCentric, v##N, Tvk32f f, Tvk32f g)                               \
    {                                                                                                        \
        return affineCombination<N>(V(src1, N), V(src2, N), V(src3, N), V(dst, N), f, g);                    \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC4_SIG(Hermite, v##N, Tvk32f s)                                             \
    {                                                                                                        \
        return weighted<N>(V(src1, N), V(src2, N), V(src3, N), V(src4, N), V(dst, N), hermiteWeights(s));    \
    }                                                                                                        \
    extern "C" TVK_API TVKM_3D_SRC4_SIG(InterpolationCatmullRom, v##N, Tvk32f s)                             \
    {                                                                                                        \
        return weighted<N>(V(src1, N), V(src2, N), V(src3, N), V(src4, N), V(dst, N), catmullRomWeights(s)); \
    }

TVKM_VECTOR_FUNCTIONS(2)
TVKM_VECTOR_FUNCTIONS(3)
TVKM_VECTOR_FUNCTIONS(4)

extern "C" TVK_API TVKM_3D_SRC2_SIG(CrossProduct, v2)
{
    return cross2(V(src1, 2), V(src2, 2), V(dst, 2));
}
extern "C" TVK_API TVKM_3D_SRC2_SIG(CrossProduct, v3)
{
    return crossOf3(V(src1, 3), V(src2, 3), V(dst, 3));
}
extern "C" TVK_API TVKM_3D_SRC3_SIG(CrossProduct, v4)
{
    return crossOf4(V(src1, 4), V(src2, 4), V(src3, 4), V(dst, 4));
}
