// Frobenius and L2 norms and dot products: one result per matrix, vector or
// pair, accumulated in double (the squares and products of single-precision
// elements are exact there) and rounded once to the element type.
#include <cmath>

#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

template <class T, class S, class D>
TvkStatus normKernel(const S& src, const D& dst, int rows, int cols, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (rows <= 0 || cols <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    for (int k = 0; k < count; ++k) {
        double sum = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const double x = get<T>(src, k, r, c);
                sum += x * x;
            }
        put<T>(dst, k, 0, 0, static_cast<T>(std::sqrt(sum)));
    }
    return tvkStsNoErr;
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
    for (int k = 0; k < count; ++k) {
        double sum = 0;
        for (int c = 0; c < length; ++c)
            sum += static_cast<double>(get<T>(a, k, 0, c)) * get<T>(b, k, 0, c);
        put<T>(dst, k, 0, 0, static_cast<T>(sum));
    }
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
