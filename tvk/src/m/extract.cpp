// Extraction: the source in its layout into packed standard storage.  A
// transposed source (t, ta) is read through its transposed view, stored
// height columns x width rows.
#include "copyKernel.h"
#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

// Packed rows x cols blocks at p, one after the other.
template <class T> Strided<T> packedBlocks(T* p, int rows, int cols)
{
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(cols) * sizeof(T);
    return {reinterpret_cast<byte*>(p), row * rows, row, sizeof(T)};
}

}  // namespace
}  // namespace tvkm

// Rows and columns of the extracted block, and the stored width of the
// source's pointer grid in the _P layout.
#define TVKM_EXTRACT_ROWS_v \
    Fixed<1> { }
#define TVKM_EXTRACT_COLS_v length
#define TVKM_EXTRACT_GRID_v length
#define TVKM_EXTRACT_ROWS_va \
    Fixed<1> { }
#define TVKM_EXTRACT_COLS_va length
#define TVKM_EXTRACT_GRID_va length
#define TVKM_EXTRACT_ROWS_m height
#define TVKM_EXTRACT_COLS_m width
#define TVKM_EXTRACT_GRID_m width
#define TVKM_EXTRACT_ROWS_ma height
#define TVKM_EXTRACT_COLS_ma width
#define TVKM_EXTRACT_GRID_ma width
#define TVKM_EXTRACT_ROWS_t height
#define TVKM_EXTRACT_COLS_t width
#define TVKM_EXTRACT_GRID_t height
#define TVKM_EXTRACT_ROWS_ta height
#define TVKM_EXTRACT_COLS_ta width
#define TVKM_EXTRACT_GRID_ta height

#define TVKM_DEFINE_EXTRACT(T, sfx, kind, lay)                                                               \
    extern "C" TVK_API TVKM_EXTRACT_SIG(T, sfx, kind, lay)                                                   \
    {                                                                                                        \
        using namespace tvkm;                                                                                \
        return copyKernel<T>(TVKM_VIEW(kind, lay, T, src, TVKM_EXTRACT_GRID_##kind),                         \
            packedBlocks(dst, TVKM_EXTRACT_ROWS_##kind, TVKM_EXTRACT_COLS_##kind), TVKM_EXTRACT_ROWS_##kind, \
            TVKM_EXTRACT_COLS_##kind, TVKM_COUNT_ARG(kind));                                                 \
    }
#define TVKM_EXTRACT(kind, lay) TVKM_FOR_TYPES(TVKM_DEFINE_EXTRACT, kind, lay)
#include "tvkm/extract.def"
