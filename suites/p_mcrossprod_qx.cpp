// Cross products of 3-element vectors and arrays of them.  Every vector has
// three elements, so while a test runs the shared "length" list holds the
// one value 3 and no input may change it; the list is put back when the
// test ends, however it ends.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mcrossprod_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

class zqmTest_CrossProduct : public zqmTest {
public:
    using zqmTest::zqmTest;
    // The base's narrowing: "length" is itself again in the base's
    // flushStart, which the engine runs on every way out of a test (also
    // after a caught signal or exception).
    bool canStart() override
    {
        if (!zqmTest::canStart())
            return false;
        narrowParm(gm_lengthParm, 3);
        return true;
    }
    int useSrcCount() override { return 2; }
};

}  // namespace

// Both operands, the result of their kind, the count with an array; no
// length.
#define CROSS_R(T, LS, LD, a, b, c)                     \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), \
        ZQ_GROUP(ZQ_RESULT_KIND(a, b, c), LD, dst, T) ZQ_COUNT(a, b, c)

#define ZQ_SUITE_CLASS zqmTest_CrossProduct
#define CROSS_ROWS(T)                                   \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, v, v, , T, S)   \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, v, v, , T, P)   \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, v, va, , T, S)  \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, v, va, , T, P)  \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, v, va, , T, L)  \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, va, v, , T, S)  \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, va, v, , T, P)  \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, va, v, , T, L)  \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, va, va, , T, S) \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, va, va, , T, P) \
    ZQ_SUITE_ROW(CROSS_R, CrossProduct, va, va, , T, L)

CROSS_ROWS(32f)
CROSS_ROWS(64f)
