// The 3D functions of one fixed-size source: length, squared length,
// product with a constant and normalisation of 2-, 3- and 4-element
// vectors, the transposition of a 4x4 matrix and the rotation about an
// axis.  Plain matrix tests: everything follows from the names.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_src1_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

// The source, then the destination (or the place of the scalar result).
#define SRC1_R(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), ZQ_G_fixed_S(dst, T)

#define ZQ_SUITE_CLASS zqmTest
ZQ_SUITE_ROW(SRC1_R, Len, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, Len, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, Len, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, LenSqr, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, LenSqr, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, LenSqr, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, MulC, v2, , , 32f, S, 0.7f)
ZQ_SUITE_ROW(SRC1_R, MulC, v3, , , 32f, S, 0.7f)
ZQ_SUITE_ROW(SRC1_R, MulC, v4, , , 32f, S, 0.7f)
ZQ_SUITE_ROW(SRC1_R, Normalize, v2, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, Normalize, v3, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, Normalize, v4, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, Transpose, m4, , , 32f, S)
ZQ_SUITE_ROW(SRC1_R, RotationAxis, v3, m4, , 32f, S, 0.01f)
