// The 3D functions of two fixed-size sources: dot product, sum,
// difference, minimum, maximum, linear interpolation and cross product of
// vectors, the transposed 4x4 product, and the affine transforms of one
// vector or an array of vectors by a 4x4 matrix.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_src2_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

class zqm3d_Src2 : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 2; }
};

}  // namespace

// Two sources of the one object of the descriptor, then the destination.
#define SRC2_R_SAME(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(a, LS, src2, T), ZQ_G_fixed_S(dst, T)
// The matrix and the vector (an array: with the distance between vectors),
// then the destination likewise, and the count for an array.
#define SRC2_R_TRANSFORM(T, LS, LD, a, b, c)            \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), \
        ZQ_IF_ELSE(ZQ_ANY_ARRAY(a, b, c), (ZQ_G_fixedArray_S(dst, T), gm_count), (ZQ_G_fixed_S(dst, T)))

#define ZQ_SUITE_CLASS zqm3d_Src2
ZQ_SUITE_ROW(SRC2_R_SAME, DotProduct, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, DotProduct, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, DotProduct, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Add, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Add, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Add, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Sub, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Sub, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Sub, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, MulTranspose, m4, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Min, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Min, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Min, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Max, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Max, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, Max, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, InterpolationLinear, v2, , , 32f, S, 0.5f)
ZQ_SUITE_ROW(SRC2_R_SAME, InterpolationLinear, v3, , , 32f, S, 0.5f)
ZQ_SUITE_ROW(SRC2_R_SAME, InterpolationLinear, v4, , , 32f, S, 0.5f)
ZQ_SUITE_ROW(SRC2_R_SAME, CrossProduct, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_SAME, CrossProduct, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransform, m4, v2, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransform, m4, v3, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransform, m4, v4, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransform, m4, v2a, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransform, m4, v3a, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransform, m4, v4a, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformCoord, m4, v2, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformCoord, m4, v3, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformCoord, m4, v2a, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformCoord, m4, v3a, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformNormal, m4, v2, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformNormal, m4, v3, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformNormal, m4, v2a, , 32f, S)
ZQ_SUITE_ROW(SRC2_R_TRANSFORM, AffineTransformNormal, m4, v3a, , 32f, S)
