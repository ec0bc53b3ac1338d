// Gaxpy d[k] = A x[k] + y[k]: one kernel over the operand views; the
// exported functions of the row table only build the views.
#include "eachElement.h"
#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

// The lengths passed with x and y repeat the matrix's width and height;
// they must agree, or the kernel would read past one of them.
template <class T, class A, class X, class Y, class D>
TvkStatus gaxpyKernel(
    const A& a, int width, int height, const X& x, int xLen, const Y& y, int yLen, const D& d, int count)
{
    if (TvkStatus s = checkAll(a, x, y, d))
        return s;
    if (width <= 0 || height <= 0 || xLen != width || yLen != height)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    // Element i of d[k] is row i of A times x[k], plus y[k]'s element i.
    const auto rowTimes
        = [count](auto w, auto h, const auto& av, const auto& xv, const auto& yv, const auto& dv) {
              storeEach<T>(dv, count, Fixed<1>{}, h, [w, av, xv, yv](int k, int, int i) {
                  T sum = 0;
                  for (int l = 0; l < w; ++l)
                      sum += get<T>(av, k, i, l) * get<T>(xv, k, 0, l);
                  return sum + get<T>(yv, k, 0, i);
              });
          };
    // A square matrix of order 2 to 6 has both extents fixed; others keep
    // them at run time.
    if (width == height)
        withPackedOrder<T>(
            width, [&](auto n, const auto&... v) { rowTimes(n, n, v...); }, a, x, y, d);
    else
        withPacked<T>([&](const auto&... v) { rowTimes(width, height, v...); }, a, x, y, d);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_GAXPY(T, sfx, descr, a, b, c, d, lay)                                                    \
    extern "C" TVK_API TVKM_GAXPY_SIG(T, sfx, descr, a, b, c, d, lay)                                        \
    {                                                                                                        \
        using namespace tvkm;                                                                                \
        return gaxpyKernel<T>(TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src1, src1Width), src1Width, src1Height, \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, src2, src2Len), src2Len,                                   \
            TVKM_VIEW(c, TVKM_SRC_LAYOUT(lay), T, src3, src3Len), src3Len,                                   \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, src3Len), TVKM_COUNT_ARG(d));                         \
    }
#define TVKM_GAXPY(descr, a, b, c, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_GAXPY, descr, a, b, c, d, lay)
#include "tvkm/gaxpy.def"
