// The 3D functions that build a 4x4 single-precision matrix from scalars
// alone: identity, scaling, translation, rotations, perspective and
// orthographic projections.  They read no operand; each writes gm_pDst.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_dst_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

// A test whose only operand is the destination.
class zqm3d_Dst : public zqmTest {
public:
    zqm3d_Dst(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name,
              bqString sourcePath, bqString info)
        : zqmTest(call, init, loop, stat, name, sourcePath, info)
    {
    }

    int useSrcCount() override { return 0; }
};

ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmIdentity_m4_32f, ZQ_P32F(pDst))
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmScaling_m4_32f, ZQ_P32F(pDst), 0.1f, 0.2f, 0.3f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmTranslation_m4_32f, ZQ_P32F(pDst), 0.1f, 0.2f, 0.3f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmRotationX_m4_32f, ZQ_P32F(pDst), 0.3f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmRotationY_m4_32f, ZQ_P32F(pDst), 0.3f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmRotationZ_m4_32f, ZQ_P32F(pDst), 0.3f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmRotationYawPitchRoll_m4_32f, ZQ_P32F(pDst), 0.1f, 0.2f, 0.3f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmPerspectiveRH_m4_32f, ZQ_P32F(pDst), 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmPerspectiveLH_m4_32f, ZQ_P32F(pDst), 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmPerspectiveFovRH_m4_32f, ZQ_P32F(pDst), 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmPerspectiveFovLH_m4_32f, ZQ_P32F(pDst), 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmPerspectiveOffCenterRH_m4_32f, ZQ_P32F(pDst), 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmPerspectiveOffCenterLH_m4_32f, ZQ_P32F(pDst), 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmOrthoRH_m4_32f, ZQ_P32F(pDst), 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmOrthoLH_m4_32f, ZQ_P32F(pDst), 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmOrthoOffCenterRH_m4_32f, ZQ_P32F(pDst), 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmOrthoOffCenterLH_m4_32f, ZQ_P32F(pDst), 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
