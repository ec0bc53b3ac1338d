// Identity loading, copies of vector and matrix arrays between every pair
// of layouts, transposition, Frobenius and L2 norms and dot products.
// Norms and dot products write one scalar per matrix, vector or pair to the
// bare data pointer of the destination, in every layout.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mcopy_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// The identity loading has no source, a dot product two, all else one.
class TimmCopy : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override
    {
        if (m_funcName.find("LoadIdentity", 0) != bqString::npos)
            return 0;
        if (m_funcName.find("DotProduct", 0) != bqString::npos)
            return 2;
        return 1;
    }
};

}  // namespace

// Destination, sizes, count.
#define COPY_R_IDENTITY(T, LS, LD, a, b, c) ZQ_GROUP(a, LD, dst, T), gm_width, gm_height, gm_count
// Source, its width and height, then the destination: transposition.
#define COPY_R_TRANSPOSE(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), gm_width, gm_height, ZQ_GROUP(a, LD, dst, T) ZQ_COUNT(a, , )
// Source, its width and height, then the scalar results.
#define COPY_R_FROBNORM(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), gm_width, gm_height, ZQ_GROUP(r, LD, dst, T) ZQ_COUNT(a, , )
// Source, scalar results, length.
#define COPY_R_L2NORM(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), ZQ_GROUP(r, LD, dst, T), gm_length ZQ_COUNT(a, , )
// Both operands, scalar results, length.
#define COPY_R_DOT(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(r, LD, dst, T), gm_length ZQ_COUNT(a, b, c)

#define COPY_IDENTITY_ROWS(T)                                     \
    ZQ_ROW(TimmCopy, COPY_R_IDENTITY, LoadIdentity, ma, , , T, S) \
    ZQ_ROW(TimmCopy, COPY_R_IDENTITY, LoadIdentity, ma, , , T, P) \
    ZQ_ROW(TimmCopy, COPY_R_IDENTITY, LoadIdentity, ma, , , T, L)

// A copy reads the source in the layout of the first letter and writes the
// destination in that of the second.
#define COPY_PAIR_ROWS(kind, T)                         \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, SS) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, SP) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, SL) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, LS) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, PS) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, LP) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, LL) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, PP) \
    ZQ_ROW(TimmCopy, ZQ_R_UNARY, Copy, kind, , , T, PL)

// m, m_P, ma, ma_P, ma_L.
#define COPY_MATRIX_ROWS(Recipe, base, T)        \
    ZQ_ROW(TimmCopy, Recipe, base, m, , , T, S)  \
    ZQ_ROW(TimmCopy, Recipe, base, m, , , T, P)  \
    ZQ_ROW(TimmCopy, Recipe, base, ma, , , T, S) \
    ZQ_ROW(TimmCopy, Recipe, base, ma, , , T, P) \
    ZQ_ROW(TimmCopy, Recipe, base, ma, , , T, L)

#define COPY_L2NORM_ROWS(T)                               \
    ZQ_ROW(TimmCopy, COPY_R_L2NORM, L2Norm, v, , , T, S)  \
    ZQ_ROW(TimmCopy, COPY_R_L2NORM, L2Norm, v, , , T, P)  \
    ZQ_ROW(TimmCopy, COPY_R_L2NORM, L2Norm, va, , , T, S) \
    ZQ_ROW(TimmCopy, COPY_R_L2NORM, L2Norm, va, , , T, P) \
    ZQ_ROW(TimmCopy, COPY_R_L2NORM, L2Norm, va, , , T, L)

#define COPY_DOT_ROWS(T)                                     \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, v, v, , T, S)   \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, v, v, , T, P)   \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, va, v, , T, S)  \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, va, v, , T, P)  \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, va, v, , T, L)  \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, va, va, , T, S) \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, va, va, , T, P) \
    ZQ_ROW(TimmCopy, COPY_R_DOT, DotProduct, va, va, , T, L)

COPY_IDENTITY_ROWS(32f)
COPY_IDENTITY_ROWS(64f)
COPY_PAIR_ROWS(va, 32f)
COPY_PAIR_ROWS(ma, 32f)
COPY_PAIR_ROWS(va, 64f)
COPY_PAIR_ROWS(ma, 64f)
COPY_MATRIX_ROWS(COPY_R_TRANSPOSE, Transpose, 32f)
COPY_MATRIX_ROWS(COPY_R_TRANSPOSE, Transpose, 64f)
COPY_MATRIX_ROWS(COPY_R_FROBNORM, FrobNorm, 32f)
COPY_MATRIX_ROWS(COPY_R_FROBNORM, FrobNorm, 64f)
COPY_L2NORM_ROWS(32f)
COPY_L2NORM_ROWS(64f)
COPY_DOT_ROWS(32f)
COPY_DOT_ROWS(64f)
