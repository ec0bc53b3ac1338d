// Identity loading, copies of vector and matrix arrays between every pair
// of layouts, transposition, Frobenius and L2 norms and dot products.
// Norms and dot products write one scalar per matrix, vector or pair to the
// bare data pointer of the destination, in every layout.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_mcopy_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// The number of sources is the row's: none for the identity loading, two
// for a dot product, one for all else.
class TimmCopy : public zqRowTest<zqmTest, int> {
public:
    using zqRowTest::zqRowTest;
    // m_column is the value in the first column of this row's ZQ_SUITE_ROW_WITH entry, read
    // through zqRowTest<zqmTest, int>, so the table sets this count for each row. The count
    // follows the source groups each recipe names: the COPY_R_DOT rows pass 2, and that recipe
    // names src1 and src2; the COPY_R_IDENTITY rows pass 0, and that recipe names only dst. A new
    // row's first column should follow the same pattern.
    int useSrcCount() override { return m_column; }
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

// The identity loadings, the copies (the source in the layout of the first
// letter, the destination in that of the second), transpositions, norms and
// dot products, 32f before 64f within each.
#define ZQ_SUITE_CLASS TimmCopy
// clang-format off
//                sources recipe            base          a   b   c type lay
ZQ_SUITE_ROW_WITH(0,      COPY_R_IDENTITY,  LoadIdentity, ma, ,   , 32f, S)
ZQ_SUITE_ROW_WITH(0,      COPY_R_IDENTITY,  LoadIdentity, ma, ,   , 32f, P)
ZQ_SUITE_ROW_WITH(0,      COPY_R_IDENTITY,  LoadIdentity, ma, ,   , 32f, L)
ZQ_SUITE_ROW_WITH(0,      COPY_R_IDENTITY,  LoadIdentity, ma, ,   , 64f, S)
ZQ_SUITE_ROW_WITH(0,      COPY_R_IDENTITY,  LoadIdentity, ma, ,   , 64f, P)
ZQ_SUITE_ROW_WITH(0,      COPY_R_IDENTITY,  LoadIdentity, ma, ,   , 64f, L)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, SS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, SP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, SL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, LS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, PS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, LP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, LL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, PP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 32f, PL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, SS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, SP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, SL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, LS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, PS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, LP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, LL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, PP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 32f, PL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, SS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, SP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, SL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, LS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, PS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, LP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, LL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, PP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         va, ,   , 64f, PL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, SS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, SP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, SL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, LS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, PS)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, LP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, LL)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, PP)
ZQ_SUITE_ROW_WITH(1,      ZQ_R_UNARY,       Copy,         ma, ,   , 64f, PL)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    m,  ,   , 32f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    m,  ,   , 32f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    ma, ,   , 32f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    ma, ,   , 32f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    ma, ,   , 32f, L)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    m,  ,   , 64f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    m,  ,   , 64f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    ma, ,   , 64f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    ma, ,   , 64f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_TRANSPOSE, Transpose,    ma, ,   , 64f, L)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     m,  ,   , 32f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     m,  ,   , 32f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     ma, ,   , 32f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     ma, ,   , 32f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     ma, ,   , 32f, L)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     m,  ,   , 64f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     m,  ,   , 64f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     ma, ,   , 64f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     ma, ,   , 64f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_FROBNORM,  FrobNorm,     ma, ,   , 64f, L)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       v,  ,   , 32f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       v,  ,   , 32f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       va, ,   , 32f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       va, ,   , 32f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       va, ,   , 32f, L)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       v,  ,   , 64f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       v,  ,   , 64f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       va, ,   , 64f, S)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       va, ,   , 64f, P)
ZQ_SUITE_ROW_WITH(1,      COPY_R_L2NORM,    L2Norm,       va, ,   , 64f, L)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   v,  v,  , 32f, S)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   v,  v,  , 32f, P)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, v,  , 32f, S)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, v,  , 32f, P)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, v,  , 32f, L)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, va, , 32f, S)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, va, , 32f, P)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, va, , 32f, L)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   v,  v,  , 64f, S)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   v,  v,  , 64f, P)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, v,  , 64f, S)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, v,  , 64f, P)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, v,  , 64f, L)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, va, , 64f, S)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, va, , 64f, P)
ZQ_SUITE_ROW_WITH(2,      COPY_R_DOT,       DotProduct,   va, va, , 64f, L)
// clang-format on
