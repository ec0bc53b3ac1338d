// The trace of square matrices, single and arrays, both element types, in
// the standard, _P and _L layouts.  The class makes every test square: it
// steps through "widthHeight", never the rectangular "size".
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_msquare_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

class zqmTest_Square : public zqmTest {
public:
    using zqmTest::zqmTest;
    bool isQuadMatrice() override { return true; }
};

}  // namespace

// The source, its one size, the results from the start of the destination's
// data (in every layout), the count for an array.
#define SQUARE_R(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), gm_widthHeight, ZQ_GROUP(r, LD, dst, T) ZQ_COUNT(a, , )

#define ZQ_SUITE_CLASS zqmTest_Square
ZQ_SUITE_ROW(SQUARE_R, Trace, m, , , 32f, S)
ZQ_SUITE_ROW(SQUARE_R, Trace, m, , , 32f, P)
ZQ_SUITE_ROW(SQUARE_R, Trace, ma, , , 32f, S)
ZQ_SUITE_ROW(SQUARE_R, Trace, ma, , , 32f, P)
ZQ_SUITE_ROW(SQUARE_R, Trace, ma, , , 32f, L)
ZQ_SUITE_ROW(SQUARE_R, Trace, m, , , 64f, S)
ZQ_SUITE_ROW(SQUARE_R, Trace, m, , , 64f, P)
ZQ_SUITE_ROW(SQUARE_R, Trace, ma, , , 64f, S)
ZQ_SUITE_ROW(SQUARE_R, Trace, ma, , , 64f, P)
ZQ_SUITE_ROW(SQUARE_R, Trace, ma, , , 64f, L)
