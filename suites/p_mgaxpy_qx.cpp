// Gaxpy, the product of one matrix with a vector plus a vector, for one
// vector or arrays of them against the same matrix.  Results are reported
// per matrix element.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mgaxpy_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

class TimmGaxpy : public zqmTest {
public:
    using zqmTest::zqmTest;

    // One W x H matrix, gm_count vectors of W elements, the added vectors
    // and the results of H elements (one added vector when it is shared).
    bool createMatrices() override
    {
        return gm_pSrc1.createMatrice(gm_width, gm_height, 1, gm_minStride, -1)
            && gm_pSrc2.createMatrice(gm_width, 1, gm_count, gm_minStride, -1)
            && gm_pSrc3.createMatrice(gm_height, 1, m_isArray[2] ? gm_count : 1, gm_minStride, -1)
            && gm_pDst.createMatrice(gm_height, 1, gm_count, gm_minStride, -1);
    }
    int useSrcCount() override { return 3; }
};

}  // namespace

// The third object of a name repeats the second when the name has only two.
#define GAXPY_EMPTY_ 1
#define GAXPY_EMPTY_v 0
#define GAXPY_EMPTY_va 0
#define GAXPY_IS_EMPTY(c) GAXPY_EMPTY_##c
#define GAXPY_THIRD(b, c) ZQ_IF_ELSE(GAXPY_IS_EMPTY(c), (b), (c))

// The matrix with its width and height, vector 2 with its length (the
// width), vector 3 with its length (the height), the result, the count.
#define GAXPY_R(T, LS, LD, a, b, c)                                                    \
    ZQ_GROUP(a, LS, src1, T), gm_width, gm_height, ZQ_GROUP(b, LS, src2, T), gm_width, \
        ZQ_GROUP(GAXPY_THIRD(b, c), LS, src3, T), gm_height,                           \
        ZQ_GROUP(ZQ_IF_ELSE(ZQ_ANY_ARRAY(a, b, c), (va), (v)), LD, dst, T) ZQ_COUNT(a, b, c)

#define ZQ_SUITE_CLASS TimmGaxpy
// Per layout the 32f and the 64f form.
#define GAXPY_ROWS(b, c, lay)                       \
    ZQ_SUITE_ROW(GAXPY_R, Gaxpy, m, b, c, 32f, lay) \
    ZQ_SUITE_ROW(GAXPY_R, Gaxpy, m, b, c, 64f, lay)

GAXPY_ROWS(v, , S)
GAXPY_ROWS(v, , P)
GAXPY_ROWS(va, , S)
GAXPY_ROWS(va, , P)
GAXPY_ROWS(va, , L)
GAXPY_ROWS(va, v, S)
GAXPY_ROWS(va, v, P)
GAXPY_ROWS(va, v, L)
