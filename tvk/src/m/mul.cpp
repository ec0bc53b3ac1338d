// Matrix products dst[k] = op(A[k]) x op(B[k]): one kernel over every
// operand view; the exported functions of the row table only build the views.
#include "tvkm.h"
#include "block.h"
#include "productRow.h"
#include "views.h"

namespace tvkm {
namespace {

// The views come by value: no store of a result can change a local, so
// the compiler keeps their fields in registers.
template <class T, class R, class I, class C, class A, class B, class D>
void productArray(A a, B b, D d, R rows, I inner, C cols, int count)
{
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < rows; ++i)
            productRow<T>(a, b, d, k, i, inner, cols);
}

// A fixed order works on local copies of the operands.
template <class T, int n, class A, class B, class D>
void productArray(A a, B b, D d, Fixed<n>, Fixed<n>, Fixed<n>, int count)
{
    for (int k = 0; k < count; ++k) {
        const Block<T, n, n> la = readBlock<T, n, n>(a, k), lb = readBlock<T, n, n>(b, k);
        Block<T, n, n> ld;
        for (int i = 0; i < n; ++i)
            productRow<T, n>(la, lb, ld, i);
        writeBlock<T>(ld, d, k);
    }
}

template <class T, class A, class B, class D>
TvkStatus mulKernel(const A& a, Shape sa, const B& b, Shape sb, const D& d, int count)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    if (isEmpty(sa) || isEmpty(sb))
        return tvkStsSizeErr;
    if (sa.cols != sb.rows)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    if (sa.rows == sa.cols && sb.rows == sb.cols)
        withPackedOrder<T>(
            sa.rows,
            [&](auto n, const auto& pa, const auto& pb, const auto& pd) {
                productArray<T>(pa, pb, pd, n, n, n, count);
            },
            a, b, d);
    else
        withPacked<T>([&](const auto& pa, const auto& pb,
                          const auto& pd) { productArray<T>(pa, pb, pd, sa.rows, sa.cols, sb.cols, count); },
            a, b, d);
    return tvkStsNoErr;
}

// The destination of a product is square, as wide as the largest side.
inline int largest(int a, int b, int c, int d)
{
    int m = a > b ? a : b;
    m = m > c ? m : c;
    return m > d ? m : d;
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_MUL(T, sfx, descr, a, b, d, lay)                                          \
    extern "C" TVK_API TVKM_MUL_SIG(T, sfx, descr, a, b, d, lay)                              \
    {                                                                                         \
        using namespace tvkm;                                                                 \
        /* only the P layout's destination needs its width */                                 \
        [[maybe_unused]] const int n = largest(src1Width, src1Height, src2Width, src2Height); \
        return mulKernel<T>(TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src1, src1Width),           \
            opShape(src1Width, src1Height, TVKM_TRANSPOSED(a)),                               \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, src2, src2Width),                           \
            opShape(src2Width, src2Height, TVKM_TRANSPOSED(b)),                               \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, n), TVKM_COUNT_ARG(d));                \
    }
#define TVKM_MUL(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_MUL, descr, a, b, d, lay)
#include "tvkm/mul.def"
