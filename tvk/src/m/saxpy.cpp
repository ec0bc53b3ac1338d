// Saxpy d[k] = scale x[k] + y[k] and linear combination
// d[k] = a x[k] + b y[k]: one kernel over the operand views for both (a
// Saxpy is the combination with b = 1, which changes no bit of y).
#include "eachElement.h"
#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

template <class T, class X, class Y, class D>
TvkStatus combineKernel(T a, const X& x, T b, const Y& y, const D& d, int len, int count)
{
    if (TvkStatus s = checkAll(x, y, d))
        return s;
    if (len <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    // Elements and vectors of them alike.
    const auto combine = [a, b](auto u, auto v) { return a * u + b * v; };
    withRunOrRows<T>(
        count, Fixed<1>{}, len,
        [combine](auto n, auto rows, auto w, const auto& xs, const auto& ys, const auto& ds) {
            combineEach<T>(combine, n, rows, w, ds, xs, ys);
        },
        x, y, d);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_SAXPY(T, sfx, descr, a, b, d, lay)                                         \
    extern "C" TVK_API TVKM_SAXPY_SIG(T, sfx, descr, a, b, d, lay)                             \
    {                                                                                          \
        using namespace tvkm;                                                                  \
        return combineKernel<T>(scale, TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src1, len), T(1), \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, src2, len),                                  \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, len), len, TVKM_COUNT_ARG(d));          \
    }
#define TVKM_DEFINE_LCOMB(T, sfx, descr, a, b, d, lay)                                            \
    extern "C" TVK_API TVKM_LCOMB_SIG(T, sfx, descr, a, b, d, lay)                                \
    {                                                                                             \
        using namespace tvkm;                                                                     \
        return combineKernel<T>(scaleA, TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src1, len), scaleB, \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, src2, len),                                     \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, len), len, TVKM_COUNT_ARG(d));             \
    }
#define TVKM_SAXPY(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_SAXPY, descr, a, b, d, lay)
#define TVKM_LCOMB(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_LCOMB, descr, a, b, d, lay)
#include "tvkm/saxpy.def"
