// Projection of 3-element points, one or an array, through world, view and
// projection matrices to the viewport, and back.  Five operands are more
// than the matrix globals hold: the suite keeps its own.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_project_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

zqmMatrice pWorld(zqType32f, zqmLayoutStd);
zqmMatrice pView(zqType32f, zqmLayoutStd);
zqmMatrice pProj(zqType32f, zqmLayoutStd);
zqmMatrice pSrc(zqType32f, zqmLayoutStd);
zqmMatrice pDst(zqType32f, zqmLayoutStd);
// Bytes from one point of the array to the next.
int srcStride0 = 0;
int dstStride0 = 0;

// Three matrices of the descriptor's first object, the points and their
// images of its second; the matrix globals stay empty.
class zqm3d_Project : public zqmTest {
public:
    using zqmTest::zqmTest;
    void initMatrices() override
    {
        for (zqmMatrice* m : {&pWorld, &pView, &pProj, &pSrc, &pDst})
            m->init(m_type, m_srcLayout);
    }
    bool createMatrices() override
    {
        if (!createSrcMatrice(pWorld, 0) || !createSrcMatrice(pView, 0) || !createSrcMatrice(pProj, 0)
            || !createSrcMatrice(pSrc, 1) || !createSrcMatrice(pDst, 1))
            return false;
        srcStride0 = pSrc.m_stride0;
        dstStride0 = pDst.m_stride0;
        return true;
    }
    void deleteMatrices() override
    {
        for (zqmMatrice* m : {&pWorld, &pView, &pProj, &pSrc, &pDst})
            m->deleteMatrice();
    }
    int useSrcCount() override { return 0; }
    bool useDst() override { return false; }
};

}  // namespace

// World, view, projection, the points (with the distance between them and
// the count for an array), the viewport.
#define PROJECT_R(T, LS, LD, a, b, c)                                             \
    pWorld.m_pData##T, pView.m_pData##T, pProj.m_pData##T,                        \
        ZQ_IF_ELSE(ZQ_ANY_ARRAY(a, b, c),                                         \
            (pSrc.m_pData##T, srcStride0, pDst.m_pData##T, dstStride0, gm_count), \
            (pSrc.m_pData##T, pDst.m_pData##T))

#define ZQ_SUITE_CLASS zqm3d_Project
ZQ_SUITE_ROW(PROJECT_R, Project, m4, v3, , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(PROJECT_R, Project, m4, v3a, , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(PROJECT_R, Unproject, m4, v3, , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(PROJECT_R, Unproject, m4, v3a, , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
