// Cross products of 3-element vectors.  All three elements of both
// operands are read before the result is written, so a destination that is
// one of the operands gets the right result.
#include "tvkm.h"
#include "packed.h"
#include "views.h"

namespace tvkm {
namespace {

// The views come by value: no store of a result can change a local, so
// the compiler keeps their fields in registers.
template <class T, class A, class B, class D> void crossArray(A a, B b, D dst, int count)
{
    for (int k = 0; k < count; ++k) {
        double x[3], y[3];
        for (int c = 0; c < 3; ++c) {
            x[c] = get<T>(a, k, 0, c);
            y[c] = get<T>(b, k, 0, c);
        }
        put<T>(dst, k, 0, 0, static_cast<T>(x[1] * y[2] - x[2] * y[1]));
        put<T>(dst, k, 0, 1, static_cast<T>(x[2] * y[0] - x[0] * y[2]));
        put<T>(dst, k, 0, 2, static_cast<T>(x[0] * y[1] - x[1] * y[0]));
    }
}

template <class T, class A, class B, class D>
TvkStatus crossKernel(const A& a, const B& b, const D& dst, int count)
{
    if (TvkStatus s = checkAll(a, b, dst))
        return s;
    if (count <= 0)
        return tvkStsCountErr;
    withPacked<T>(
        [&](const auto& pa, const auto& pb, const auto& pd) { crossArray<T>(pa, pb, pd, count); }, a, b, dst);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_CROSS_PRODUCT(T, sfx, descr, a, b, d, lay)                              \
    extern "C" TVK_API TVKM_CROSS_PRODUCT_SIG(T, sfx, descr, a, b, d, lay)                  \
    {                                                                                       \
        using namespace tvkm;                                                               \
        return crossKernel<T>(TVKM_VIEW(a, lay, T, src1, 3), TVKM_VIEW(b, lay, T, src2, 3), \
            TVKM_VIEW(d, lay, T, dst, 3), TVKM_COUNT_ARG(d));                               \
    }
#define TVKM_CROSS_PRODUCT(descr, a, b, d, lay) TVKM_FOR_TYPES(TVKM_DEFINE_CROSS_PRODUCT, descr, a, b, d, lay)
#include "tvkm/crossprod.def"
