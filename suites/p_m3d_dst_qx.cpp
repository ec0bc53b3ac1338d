// The 3D functions that build a 4x4 single-precision matrix from scalars
// alone: identity, scaling, translation, rotations, perspective and
// orthographic projections.  They read no operand; each writes gm_pDst.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_dst_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

// A test whose only operand is the destination.
class zqm3d_Dst : public zqmTest {
public:
    using zqmTest::zqmTest;
    int useSrcCount() override { return 0; }
};

}  // namespace

#define ZQ_SUITE_CLASS zqm3d_Dst
ZQ_SUITE_ROW(ZQ_R_DST, Identity, m4, , , 32f, S)
ZQ_SUITE_ROW(ZQ_R_DST, Scaling, m4, , , 32f, S, 0.1f, 0.2f, 0.3f)
ZQ_SUITE_ROW(ZQ_R_DST, Translation, m4, , , 32f, S, 0.1f, 0.2f, 0.3f)
ZQ_SUITE_ROW(ZQ_R_DST, RotationX, m4, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(ZQ_R_DST, RotationY, m4, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(ZQ_R_DST, RotationZ, m4, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(ZQ_R_DST, RotationYawPitchRoll, m4, , , 32f, S, 0.1f, 0.2f, 0.3f)
ZQ_SUITE_ROW(ZQ_R_DST, PerspectiveRH, m4, , , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, PerspectiveLH, m4, , , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, PerspectiveFovRH, m4, , , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, PerspectiveFovLH, m4, , , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, PerspectiveOffCenterRH, m4, , , 32f, S, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, PerspectiveOffCenterLH, m4, , , 32f, S, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, OrthoRH, m4, , , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, OrthoLH, m4, , , 32f, S, 0.5f, 0.5f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, OrthoOffCenterRH, m4, , , 32f, S, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
ZQ_SUITE_ROW(ZQ_R_DST, OrthoOffCenterLH, m4, , , 32f, S, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f)
