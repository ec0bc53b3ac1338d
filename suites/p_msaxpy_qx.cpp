// Saxpy (a vector scaled by a constant plus a vector) and the linear
// combination of two vectors, on single vectors or arrays of them, one of
// the two possibly shared.  Results are reported per element.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_msaxpy_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

class TimmSaxpy : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 2; }
};

}  // namespace

// The scales are single-precision values in every form: the 64f forms get
// them widened, not the doubles nearest to the decimal texts.
#define SAXPY_SCALE_32f 2.1f
#define SAXPY_SCALE_64f static_cast<double>(2.1f)
#define LCOMB_SCALES_32f 0.6f, 3.3f
#define LCOMB_SCALES_64f static_cast<double>(0.6f), static_cast<double>(3.3f)

#define ZQ_SUITE_CLASS TimmSaxpy
// Both vectors, the result, the length and the count, as element-wise
// operations pass them; the scales follow.
#define SAXPY_ROW(a, b, T, lay) ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Saxpy, a, b, , T, lay, SAXPY_SCALE_##T)
#define LCOMB_ROW(a, b, T, lay) ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, LComb, a, b, , T, lay, LCOMB_SCALES_##T)

#define XY_ROWS_SP(ROW, a, b, T) ROW(a, b, T, S) ROW(a, b, T, P)
#define XY_ROWS_SPL(ROW, a, b, T) XY_ROWS_SP(ROW, a, b, T) ROW(a, b, T, L)

#define SAXPY_ROWS(T)                \
    XY_ROWS_SP(SAXPY_ROW, v, v, T)   \
    XY_ROWS_SPL(SAXPY_ROW, v, va, T) \
    XY_ROWS_SPL(SAXPY_ROW, va, v, T) \
    XY_ROWS_SPL(SAXPY_ROW, va, va, T)
#define LCOMB_ROWS(T)                \
    XY_ROWS_SP(LCOMB_ROW, v, v, T)   \
    XY_ROWS_SPL(LCOMB_ROW, va, v, T) \
    XY_ROWS_SPL(LCOMB_ROW, va, va, T)

SAXPY_ROWS(32f)
SAXPY_ROWS(64f)
LCOMB_ROWS(32f)
LCOMB_ROWS(64f)
