// Eigenvalues and eigenvectors of 10 times the identity.  The families
// without "Sym" get a byte buffer sized by the library's own query, those
// with "Sym" the base's typed buffer; each row says what its family needs.
// A combination whose timing ends with a library error is set up anew with
// another seed and timed again, up to five more times; at the default
// output level a retried attempt leaves no trace, and no retried attempt
// writes a table row.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_meigen_qx"
#include "suites/zqSuite.h"

#include <climits>

#include "data/zqmTest.h"
#include "support/bqOStream.h"

ZQ_SUITE_HOOKS();

namespace {

// The retry state of the running combination, shared by all 60 tests.
int iTry = 0;                   // failed attempts of the combination so far
int seed = 7;                   // seed of the current attempt: 7 + 23 per retry
int currentResult = BQ_RES_OK;  // the test's result before the combination
constexpr int kRetries = 5;

zqVector pDstValues;            // N x C eigenvalues (real parts)
zqVector pDstValuesIm;          // N x C imaginary parts
zqVector pBuffer_8u(zqType8u);  // the byte work buffer
zqmMatrice pDstRight(zqType32f, zqmLayoutStd);
zqmMatrice pDstLeft(zqType32f, zqmLayoutStd);
unsigned dstLeftStride0 = 0, dstLeftStride1 = 0, dstLeftStride2 = 0;
unsigned dstRightStride0 = 0, dstRightStride1 = 0, dstRightStride2 = 0;

// What a family needs beside the source and the eigenvalues: the Sym
// families the base's typed buffer (and, with vectors, the destination),
// the others the imaginary parts, the eigenvector matrices named and the
// byte buffer of the query named (without its type).
struct EigenNeeds {
    bool sym;
    bool dst;
    bool left;
    bool right;
    const char* bufSizeQuery;
};

constexpr EigenNeeds kSymVectors{true, true, false, false, nullptr};
constexpr EigenNeeds kSymValues{true, false, false, false, nullptr};
constexpr EigenNeeds kBothVectors{false, false, true, true, "tvkmEigenValuesVectorsGetBufSize"};
constexpr EigenNeeds kRightVectors{false, false, false, true, "tvkmEigenValuesVectorsGetBufSize"};
constexpr EigenNeeds kLeftVectors{false, false, true, false, "tvkmEigenValuesVectorsGetBufSize"};
// The values alone; both eigenvector matrices are made all the same,
// though no argument reads them.
constexpr EigenNeeds kValues{false, false, true, true, "tvkmEigenValuesGetBufSize"};

class zqmTest_Eigen : public zqRowTest<zqmTest, EigenNeeds> {
public:
    using zqRowTest::zqRowTest;

    bool canStart() override
    {
        if (!zqmTest::canStart())
            return false;
        iTry = 0;
        seed = 7;
        if (m_column.bufSizeQuery != nullptr) {
            m_bufSizeName = m_column.bufSizeQuery;
            m_bufSizeName += m_type == zqType32f ? "_32f" : "_64f";
        }
        return true;
    }

    // A pending retry keeps the combination and moves the seed on.
    bool canContinue() override
    {
        if (iTry != 0) {
            seed += 23;
            g_ostrm << msgWarning << "--recall function; seed = " << seed << "\n" << msgEnd;
            return true;
        }
        currentResult = m_currentResult;
        seed = 7;
        return zqmTest::canContinue();
    }

    bqResult runTiming() override
    {
        // An attempt that may still be retried is silent at the default level.
        if (iTry < kRetries && g_ostrm.getOutLevel() <= 1)
            g_ostrm.setOutLevel(OutputLevel(0));
        bqResult const r = zqmTest::runTiming();
        if (r == BQ_RES_FUNCFAIL) {
            g_ostrm << msgWarning << "--try " << iTry + 1 << ": data fail\n" << msgEnd;
            if (++iTry <= kRetries) {
                m_currentResult = BQ_RES_WARNING;
                return BQ_RES_WARNING;
            }
            iTry = 0;
            return r;
        }
        if (iTry != 0) {
            g_ostrm << msgWarning << "--try " << iTry + 1 << ": successfully\n" << msgEnd;
            iTry = 0;
            if (m_currentResult == BQ_RES_WARNING)
                m_currentResult = bqResult(currentResult);
        }
        return r;
    }

    // Result 6 marks an attempt that is to be retried: no row for it.
    void putTableResult(bqResult r) override
    {
        if (r != BQ_RES_WARNING)
            zqmTest::putTableResult(r);
    }

    bool createMatrices() override
    {
        if (createAttempt())
            return true;
        // A set-up that fails while a retry is pending ends the retries: the
        // same failure would come again with every seed.
        if (iTry != 0) {
            iTry = 0;
            m_currentResult = BQ_RES_DATAFAIL;
        }
        return false;
    }

    void deleteMatrices() override
    {
        zqmTest::deleteMatrices();
        pDstLeft.deleteMatrice();
        pDstRight.deleteMatrice();
        pDstValues.deleteVector();
        pDstValuesIm.deleteVector();
        pBuffer_8u.deleteVector();
    }

    bool isQuadMatrice() override { return true; }
    bool useDst() override { return m_column.dst; }
    bool useBuffer() override { return m_column.sym; }

    // The library's byte count for order n, through the query m_bufSizeName.
    bool callGetBufSize(int n, int* pSize)
    {
        struct Query {
            const char* name;
            TvkStatus (*query)(int, int*);
        };
        static const Query queries[] = {
            {"tvkmEigenValuesVectorsGetBufSize_32f", tvkmEigenValuesVectorsGetBufSize_32f},
            {"tvkmEigenValuesVectorsGetBufSize_64f", tvkmEigenValuesVectorsGetBufSize_64f},
            {"tvkmEigenValuesGetBufSize_32f", tvkmEigenValuesGetBufSize_32f},
            {"tvkmEigenValuesGetBufSize_64f", tvkmEigenValuesGetBufSize_64f},
        };
        for (const Query& q : queries)
            if (m_bufSizeName == bqString(q.name))
                return zqTest::checkStatus(q.query(n, pSize), m_bufSizeName) <= BQ_RES_WARNING;
        return false;
    }

    bqString m_bufSizeName;

private:
    bool createVectors(zqmMatrice& m, unsigned& s0, unsigned& s1, unsigned& s2)
    {
        m.init(m_type, m_dstLayout);
        if (!createDstMatrice(m))
            return false;
        setStrides(m, s0, s1, s2);
        return true;
    }

    // Every object of one attempt, and the source: 10 times the identity
    // whatever the seed, which only moves the generator on.
    bool createAttempt()
    {
        if (!zqmTest::createMatrices())
            return false;
        const bool sym = m_column.sym;
        if (!sym) {
            if (m_column.left && !createVectors(pDstLeft, dstLeftStride0, dstLeftStride1, dstLeftStride2))
                return false;
            if (m_column.right
                && !createVectors(pDstRight, dstRightStride0, dstRightStride1, dstRightStride2))
                return false;
            int bytes = 0;
            if (!callGetBufSize(gm_widthHeight, &bytes) || !pBuffer_8u.createVector(bytes, -1))
                return false;
        }
        const long long values = static_cast<long long>(gm_widthHeight) * gm_count;
        pDstValues.init(m_type);
        if (values > INT_MAX || !pDstValues.createVector(static_cast<int>(values), -1))
            return false;
        if (!sym) {
            pDstValuesIm.init(m_type);
            if (!pDstValuesIm.createVector(static_cast<int>(values), -1))
                return false;
        }
        zqVector::m_seed = static_cast<unsigned>(seed);
        gm_pSrc.setRandom(-0.01, 0.01);
        gm_pSrc.setConst(0.0, 0.0);
        for (int i = 0; i < gm_widthHeight; ++i)
            for (int j = 0; j < gm_count; ++j)
                gm_pSrc.setValue(i, i, j, 10.0);
        return true;
    }
};

}  // namespace

// The eigenvector matrices as operand groups: pDstRight with
// dstRightStride0..2, pDstLeft with dstLeftStride0..2.
#define ZQ_OBJ_right pDstRight
#define ZQ_OBJ_left pDstLeft
#define gm_rightStride0 dstRightStride0
#define gm_rightStride1 dstRightStride1
#define gm_rightStride2 dstRightStride2
#define gm_leftStride0 dstLeftStride0
#define gm_leftStride1 dstLeftStride1
#define gm_leftStride2 dstLeftStride2

// What follows the operand groups of the three families without "Sym":
// values, imaginary parts, the order, the count, the byte buffer.
#define EIG_TAIL(T, a) \
    pDstValues.m_p##T, pDstValuesIm.m_p##T, gm_widthHeight ZQ_COUNT(a, , ), pBuffer_8u.m_p8u
#define EIG_R_VALUES(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), EIG_TAIL(T, a)
#define EIG_R_VECTORS(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), ZQ_GROUP(a, LD, right, T), ZQ_GROUP(a, LD, left, T), EIG_TAIL(T, a)
#define EIG_R_LEFT(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), ZQ_GROUP(a, LD, left, T), EIG_TAIL(T, a)
#define EIG_R_RIGHT(T, LS, LD, a, b, c) ZQ_GROUP(a, LS, src, T), ZQ_GROUP(a, LD, right, T), EIG_TAIL(T, a)
// The Sym families: source, typed buffer, (vectors,) values, order, count.
#define EIG_R_VALUES_SYM(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), ZQ_BUFFER(T), pDstValues.m_p##T, gm_widthHeight ZQ_COUNT(a, , )
#define EIG_R_VECTORS_SYM(T, LS, LD, a, b, c)                                          \
    ZQ_GROUP(a, LS, src, T), ZQ_BUFFER(T), ZQ_GROUP(a, LD, dst, T), pDstValues.m_p##T, \
        gm_widthHeight ZQ_COUNT(a, , )

// One row a function: what its family needs, its recipe and its name.
#define ZQ_SUITE_CLASS zqmTest_Eigen
// clang-format off
//                needs          recipe             base                     a   b c type lay
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   m,  , , 32f, S)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   m,  , , 64f, S)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   m,  , , 32f, P)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   m,  , , 64f, P)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   ma, , , 32f, S)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   ma, , , 64f, S)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   ma, , , 32f, P)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   ma, , , 64f, P)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   ma, , , 32f, L)
ZQ_SUITE_ROW_WITH(kSymVectors,   EIG_R_VECTORS_SYM, EigenValuesVectorsSym,   ma, , , 64f, L)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          m,  , , 32f, S)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          m,  , , 64f, S)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          m,  , , 32f, P)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          m,  , , 64f, P)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          ma, , , 32f, S)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          ma, , , 64f, S)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          ma, , , 32f, P)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          ma, , , 64f, P)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          ma, , , 32f, L)
ZQ_SUITE_ROW_WITH(kSymValues,    EIG_R_VALUES_SYM,  EigenValuesSym,          ma, , , 64f, L)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      m,  , , 32f, S)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      m,  , , 64f, S)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      m,  , , 32f, P)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      m,  , , 64f, P)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, m,  , , 32f, S)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, m,  , , 64f, S)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, m,  , , 32f, P)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, m,  , , 64f, P)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  m,  , , 32f, S)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  m,  , , 64f, S)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  m,  , , 32f, P)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  m,  , , 64f, P)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      ma, , , 32f, S)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      ma, , , 64f, S)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      ma, , , 32f, P)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      ma, , , 64f, P)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      ma, , , 32f, L)
ZQ_SUITE_ROW_WITH(kBothVectors,  EIG_R_VECTORS,     EigenValuesVectors,      ma, , , 64f, L)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, ma, , , 32f, S)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, ma, , , 64f, S)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, ma, , , 32f, P)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, ma, , , 64f, P)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, ma, , , 32f, L)
ZQ_SUITE_ROW_WITH(kRightVectors, EIG_R_RIGHT,       EigenValuesVectorsRight, ma, , , 64f, L)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  ma, , , 32f, S)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  ma, , , 64f, S)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  ma, , , 32f, P)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  ma, , , 64f, P)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  ma, , , 32f, L)
ZQ_SUITE_ROW_WITH(kLeftVectors,  EIG_R_LEFT,        EigenValuesVectorsLeft,  ma, , , 64f, L)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             m,  , , 32f, S)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             m,  , , 64f, S)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             m,  , , 32f, P)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             m,  , , 64f, P)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             ma, , , 32f, S)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             ma, , , 64f, S)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             ma, , , 32f, P)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             ma, , , 64f, P)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             ma, , , 32f, L)
ZQ_SUITE_ROW_WITH(kValues,       EIG_R_VALUES,      EigenValues,             ma, , , 64f, L)
// clang-format on
