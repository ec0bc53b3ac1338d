// Trace of square matrices: one kernel over every operand view; the
// exported functions of the row table only build the views.
#include "packed.h"
#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

template <class T, class S, class D> TvkStatus traceKernel(const S& src, int n, const D& dst, int count)
{
    if (TvkStatus s = checkAll(src, dst))
        return s;
    if (n <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    // Only the source decides the path: the results are one element each.
    withPackedOrder<T>(
        n,
        [count, dst](auto order, const auto& s) {
            for (int k = 0; k < count; ++k) {
                double sum = 0;
                for (int i = 0; i < order; ++i)
                    sum += get<T>(s, k, i, i);
                put<T>(dst, k, 0, 0, static_cast<T>(sum));
            }
        },
        src);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

#define TVKM_DEFINE_TRACE(T, sfx, kind, lay)                                          \
    extern "C" TVK_API TVKM_TRACE_SIG(T, sfx, kind, lay)                              \
    {                                                                                 \
        using namespace tvkm;                                                         \
        return traceKernel<T>(TVKM_VIEW(kind, lay, T, src, widthHeight), widthHeight, \
            TVKM_VIEW(r, lay, T, dst, 1), TVKM_COUNT_ARG(kind));                      \
    }
#define TVKM_TRACE(kind, lay) TVKM_FOR_TYPES(TVKM_DEFINE_TRACE, kind, lay)
#include "tvkm/trace.def"
