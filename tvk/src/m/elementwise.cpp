// Element-wise sums and differences: one kernel over every operand view;
// the exported functions of the row table only build the views.
#include "eachElement.h"
#include "tvkm.h"
#include "views.h"

namespace tvkm {
namespace {

struct Plus {
    template <class T> T operator()(T x, T y) const { return x + y; }
};
struct Minus {
    template <class T> T operator()(T x, T y) const { return x - y; }
};

// Inlined into each exported function, so that the views stay in registers
// up to the loop's call.
template <class Op, class T, class A, class B, class D, class Rows>
[[gnu::always_inline]] inline TvkStatus elementwiseKernel(
    const A a, const B b, const D d, Rows rows, int cols, int count)
{
    if (TvkStatus s = checkAll(a, b, d))
        return s;
    if (rows <= 0 || cols <= 0)
        return tvkStsSizeErr;
    if (count <= 0)
        return tvkStsCountErr;
    withRunOrRows<T>(
        count, rows, cols,
        [](auto n, auto h, auto w, const auto& x, const auto& y, const auto& z) {
            combineEach<T>(Op{}, n, h, w, z, x, y);
        },
        a, b, d);
    return tvkStsNoErr;
}

inline int larger(int x, int y)
{
    return x > y ? x : y;
}

}  // namespace
}  // namespace tvkm

#define TVKM_EW_OP_Add ::tvkm::Plus
#define TVKM_EW_OP_Sub ::tvkm::Minus
// The stored width of an operand, which the P layout's views need: a "t"
// operand is stored transposed, H columns wide; a matrix destination is
// square.  Constants have no element pointers.
#define TVKM_EW_WIDTH_m width
#define TVKM_EW_WIDTH_ma width
#define TVKM_EW_WIDTH_t height
#define TVKM_EW_WIDTH_ta height
#define TVKM_EW_WIDTH_v length
#define TVKM_EW_WIDTH_va length
#define TVKM_EW_WIDTH_c 0
#define TVKM_EW_WIDTH_ca 0
#define TVKM_EW_DST_WIDTH_m larger(width, height)
#define TVKM_EW_DST_WIDTH_ma larger(width, height)
#define TVKM_EW_DST_WIDTH_v length
#define TVKM_EW_DST_WIDTH_va length
// Rows and columns of the result: a vector is one row, known at compile time.
#define TVKM_EW_EXTENT_m height, width
#define TVKM_EW_EXTENT_ma height, width
#define TVKM_EW_EXTENT_v Fixed<1>{}, length
#define TVKM_EW_EXTENT_va Fixed<1>{}, length

#define TVKM_EW_FUNCTION(T, sfx, op, descr, a, b, d, order, lay)                                   \
    extern "C" TVK_API TVKM_ELEMENTWISE_SIG(T, sfx, op, descr, a, b, d, order, lay)                \
    {                                                                                              \
        using namespace tvkm;                                                                      \
        return elementwiseKernel<TVKM_EW_OP_##op, T>(                                              \
            TVKM_VIEW(a, TVKM_SRC_LAYOUT(lay), T, src1, TVKM_EW_WIDTH_##a),                        \
            TVKM_VIEW(b, TVKM_SRC_LAYOUT(lay), T, src2, TVKM_EW_WIDTH_##b),                        \
            TVKM_VIEW(d, TVKM_DST_LAYOUT(lay), T, dst, TVKM_EW_DST_WIDTH_##d), TVKM_EW_EXTENT_##d, \
            TVKM_COUNT_ARG(d));                                                                    \
    }
#include "tvkm/elementwise.def"
