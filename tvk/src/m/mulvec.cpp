// Matrix-vector products y[k] = op(A[k]) x[k] and products by a constant
// D[k] = c[k] op(A[k]): one kernel each over the operand views; the
// exported functions of the row table only build the views.
#include "tvkm.h"
#include "block.h"
#include "productRow.h"
#include "views.h"

namespace tvkm {
namespace {

// y_k = op(A_k) x_k, computed as the row y_k^T = x_k^T op(A_k)^T.  The
// views come by value: no store of a result can change a local, so the
// compiler keeps their fields in registers.
template <class T, class N, class L, class A, class X, class Y>
void mulVecArray(A a, X x, Y y, N rows, L len, int count)
{
    const Transposed<A> at{a};
    for (int k = 0; k < count; ++k)
        productRow<T>(x, at, y, k, 0, len, rows);
}

// A fixed order works on local copies of the operands; a matrix that
// serves every k is read (and rearranged by the compiler) only once, as
// the results go to storage of their own.
template <class T, int n, class A, class X, class Y>
void mulVecArray(A a, X x, Y y, Fixed<n> rows, Fixed<n> len, int count)
{
    const Transposed<A> at{a};
    auto one = [&](const Block<T, n, n>& la, int k) {
        const Block<T, 1, n> lx = readBlock<T, 1, n>(x, k);
        Block<T, 1, n> ly;
        productRow<T>(lx, la, ly, 0, 0, len, rows);
        writeBlock<T>(ly, y, k);
    };
    if (isSingle<T>(a)) {
        const Block<T, n, n> la = readBlock<T, n, n>(at, 0);
        for (int k = 0; k < count; ++k)
            one(la, k);
    } else {
        for (int k = 0; k < count; ++k)
            one(readBlock<T, n, n>(at, k), k);
    }
}

template <class T, class A, class X, class Y>
TvkStatus mulVecKernel(const A& a, Shape sa, const X& x, int len, const Y& y, int count)
{
    if (TvkStatus s = checkAll(a, x, y))
        return s;
    if (isEmpty(sa) || len != sa.cols)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    if (sa.rows == sa.cols)
        withPackedOrder<T>(
            sa.rows,
            [&](auto n, const auto& pa, const auto& px, const auto& py) {
                mulVecArray<T>(pa, px, py, n, n, count);
            },
            a, x, y);
    else
        withPacked<T>([&](const auto& pa, const auto& px,
                          const auto& py) { mulVecArray<T>(pa, px, py, sa.rows, len, count); },
            a, x, y);
    return tvkStsNoErr;
}

template <class T, class S, class C, class D> void scaleArray(S src, C c, D d, Shape shape, int count)
{
    for (int k = 0; k < count; ++k) {
        const T ck = get<T>(c, k, 0, 0);
        for (int i = 0; i < shape.rows; ++i)
            for (int j = 0; j < shape.cols; ++j)
                put<T>(d, k, i, j, ck * get<T>(src, k, i, j));
    }
}

// The result has the given shape; c[k] is one element per k.  The
// constants are read one at a time, so only the matrices take the packed
// path.
template <class T, class S, class C, class D>
TvkStatus scaleKernel(const S& src, const C& c, const D& d, Shape shape, int count)
{
    if (TvkStatus s = checkAll(src, c, d))
        return s;
    if (isEmpty(shape))
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    withPacked<T>([&](const auto& ps, const auto& pd) { scaleArray<T>(ps, c, pd, shape, count); }, src, d);
    return tvkStsNoErr;
}

inline int larger(int a, int b)
{
    return a > b ? a : b;
}

}  // namespace
}  // namespace tvkm

// The vector views of the P layout need no width beyond their one row.
#define TVKM_DEFINE_MULV(T, sfx, descr, a, b, d, lay)                                                      \
    extern "C" TVK_API TVKM_MULV_SIG(T, sfx, descr, a, b, d, lay)                                          \
    {                                                                                                      \
        using namespace tvkm;                                                                              \
        return mulVecKernel<T>(TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src1, src1Width),                     \
            opShape(src1Width, src1Height, TVKM_TRANSPOSED(a)),                                            \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, src2, src2Len), src2Len,                                 \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, larger(src1Width, src1Height)), TVKM_COUNT_ARG(d)); \
    }
// (width, height) is the shape of the result: a transposed source is
// stored height wide and width high.  The destination is square.
#define TVKM_DEFINE_MULCM(T, sfx, descr, a, b, d, lay)                                               \
    extern "C" TVK_API TVKM_MULCM_SIG(T, sfx, descr, a, b, d, lay)                                   \
    {                                                                                                \
        using namespace tvkm;                                                                        \
        return scaleKernel<T>(                                                                       \
            TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src, TVKM_TRANSPOSED(a) ? height : width),         \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, c, 1),                                             \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, larger(width, height)), Shape{height, width}, \
            TVKM_COUNT_ARG(d));                                                                      \
    }
#define TVKM_DEFINE_MULCV(T, sfx, descr, a, b, d, lay)                                                    \
    extern "C" TVK_API TVKM_MULCV_SIG(T, sfx, descr, a, b, d, lay)                                        \
    {                                                                                                     \
        using namespace tvkm;                                                                             \
        return scaleKernel<T>(TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src, len),                            \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, c, 1), TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, len), \
            Shape{1, len}, TVKM_COUNT_ARG(d));                                                            \
    }
#define TVKM_MULV(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_MULV, descr, a, b, d, lay)
#define TVKM_MULCM(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_MULCM, descr, a, b, d, lay)
#define TVKM_MULCV(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_MULCV, descr, a, b, d, lay)
#include "tvkm/mulvec.def"
