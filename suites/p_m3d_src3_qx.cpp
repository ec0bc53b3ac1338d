// The 3D functions of three fixed-size sources: barycentric points, the
// cross product of three 4-element vectors and the view matrices.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_src3_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

class zqm3d_Src3 : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 3; }
};

}  // namespace

// Three sources of the one object of the descriptor, then the destination.
#define SRC3_R(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(a, LS, src2, T), ZQ_GROUP(a, LS, src3, T), ZQ_G_fixed_S(dst, T)

#define ZQ_SUITE_CLASS zqm3d_Src3
ZQ_SUITE_ROW(SRC3_R, BaryCentric, v2, , , 32f, S, 0.3f, 0.3f)
ZQ_SUITE_ROW(SRC3_R, BaryCentric, v3, , , 32f, S, 0.3f, 0.3f)
ZQ_SUITE_ROW(SRC3_R, BaryCentric, v4, , , 32f, S, 0.3f, 0.3f)
ZQ_SUITE_ROW(SRC3_R, CrossProduct, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC3_R, LookAtRH, m4, , , 32f, S)
ZQ_SUITE_ROW(SRC3_R, LookAtLH, m4, , , 32f, S)
