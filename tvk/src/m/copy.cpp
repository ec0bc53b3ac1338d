// Identity loading, copies between layouts and transposition: generic
// kernels over the operand views; the exported functions of the row table
// only build the views.
#include "copyKernel.h"
#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

template <class T, class D> TvkStatus identityKernel(const D& dst, int width, int height, int count)
{
    if (TvkStatus s = dst.check())
        return s;
    if (width <= 0 || height <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    withPackedOrder<T>(
        width,
        [count, height](auto w, const auto& d) {
            storeEach<T>(d, count, height, w, [](int, int r, int c) { return r == c ? T(1) : T(0); });
        },
        dst);
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

// Rows, columns, stored width of the source and of a _P destination.
#define TVKM_COPY_ROWS_va \
    Fixed<1> { }
#define TVKM_COPY_COLS_va length
#define TVKM_COPY_GRID_va length
#define TVKM_COPY_ROWS_ma height
#define TVKM_COPY_COLS_ma width
#define TVKM_COPY_GRID_ma larger(width, height)

#define TVKM_DEFINE_LOAD_IDENTITY(T, sfx, lay)                                                         \
    extern "C" TVK_API TVKM_LOAD_IDENTITY_SIG(T, sfx, lay)                                             \
    {                                                                                                  \
        using namespace tvkm;                                                                          \
        return identityKernel<T>(                                                                      \
            TVKM_VIEW(ma, TVKM_DST_LAYOUT(lay), T, dst, larger(width, height)), width, height, count); \
    }
#define TVKM_DEFINE_COPY(T, sfx, kind, lay)                                                              \
    extern "C" TVK_API TVKM_COPY_SIG(T, sfx, kind, lay)                                                  \
    {                                                                                                    \
        using namespace tvkm;                                                                            \
        return copyKernel<T>(TVKM_VIEW(kind, TVKM_SRC_LAYOUT(lay), T, src, TVKM_COPY_COLS_##kind),       \
            TVKM_VIEW(kind, TVKM_DST_LAYOUT(lay), T, dst, TVKM_COPY_GRID_##kind), TVKM_COPY_ROWS_##kind, \
            TVKM_COPY_COLS_##kind, count);                                                               \
    }
// The destination is written through a transposed view of itself: element
// (r, c) of the source lands at row c, column r.
#define TVKM_DEFINE_TRANSPOSE(T, sfx, kind, lay)                                            \
    extern "C" TVK_API TVKM_TRANSPOSE_SIG(T, sfx, kind, lay)                                \
    {                                                                                       \
        using namespace tvkm;                                                               \
        return copyKernel<T>(TVKM_VIEW(kind, lay, T, src, width),                           \
            transposed(TVKM_VIEW(kind, lay, T, dst, larger(width, height))), height, width, \
            TVKM_COUNT_ARG(kind));                                                          \
    }
#define TVKM_LOAD_IDENTITY(lay) TVKM_FOR_TYPES(TVKM_DEFINE_LOAD_IDENTITY, lay)
#define TVKM_COPY(kind, lay) TVKM_FOR_TYPES(TVKM_DEFINE_COPY, kind, lay)
#define TVKM_TRANSPOSE(kind, lay) TVKM_FOR_TYPES(TVKM_DEFINE_TRANSPOSE, kind, lay)
#include "tvkm/copy.def"
