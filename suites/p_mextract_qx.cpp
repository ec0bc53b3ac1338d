// Extraction of vectors, matrices and transposed matrices, single or in
// arrays, from any layout into packed standard storage.  The destination is
// a bare data pointer: the test builds it itself, packed, whatever the
// source's layout and element stride.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mextract_qx"
#include "suites/zqSuite.h"

#include <climits>

#include "data/zqmTest.h"
#include "support/bqOStream.h"

ZQ_SUITE_HOOKS();

namespace {

class zqmTest_Extract : public zqmTest {
public:
    using zqmTest::zqmTest;
    // Only the source, in the name's layout, and the destination, always
    // standard.
    void initMatrices() override
    {
        gm_pSrc.init(m_type, m_srcLayout);
        gm_pDst.init(m_type, zqmLayoutStd);
    }
    // The destination holds gm_count packed blocks of gm_width columns and
    // one row (vectors) or gm_height rows.
    bool createMatrices() override
    {
        if (!createSrcMatrice(gm_pSrc, 0))
            return false;
        int const rows = m_isVector ? 1 : gm_height;
        int const e = zqVector::item(gm_pDst.typeText());
        // Strides are ints: a block beyond them cannot be described.
        long long const block = static_cast<long long>(gm_width) * e * rows;
        if (block > INT_MAX) {
            g_ostrm << msgError << "-- Memory error: can't allocate " << block << " bytes\n" << msgEnd;
            return false;
        }
        return gm_pDst.createMatrice(gm_width, rows, gm_count, static_cast<int>(block), gm_width * e, e, -1);
    }
};

}  // namespace

// Source, the destination's data pointer, sizes, count.
#define EXTRACT_R(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), ZQ_GROUP(r, S, dst, T), ZQ_SIZES(a, , ) ZQ_COUNT(a, , )

#define ZQ_SUITE_CLASS zqmTest_Extract
#define EXTRACT_ROWS(T)                            \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, v, , , T, S)  \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, v, , , T, P)  \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, va, , , T, S) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, va, , , T, P) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, va, , , T, L) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, m, , , T, S)  \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, m, , , T, P)  \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, t, , , T, S)  \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, t, , , T, P)  \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, ma, , , T, S) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, ma, , , T, P) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, ma, , , T, L) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, ta, , , T, S) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, ta, , , T, P) \
    ZQ_SUITE_ROW(EXTRACT_R, Extract, ta, , , T, L)

EXTRACT_ROWS(32f)
EXTRACT_ROWS(64f)
