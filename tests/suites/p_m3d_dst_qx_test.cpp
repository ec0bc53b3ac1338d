// The destination-only 3D suite: each registered test's call wrapper, as
// the engine reaches it, builds in gm_pDst the matrix its row names, with
// the row's constants.  The matrices are checked by what they do to points
// (scaling by 0.1, 0.2, 0.3; rotations by 0.3; projections of the view
// volume 0.5 x 0.5 or 0.1..0.9 with near 0.1 and far 0.9), not by formulas.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/suites/suiteProbe.h"

namespace {

using P3 = std::array<double, 3>;

struct PointCase {
    P3 in, out;
};

struct DstRow {
    const char* name;
    std::vector<PointCase> points;
};

const double kTanHalfFov = std::tan(0.5 / 2);

// Each function with points and where its matrix sends them (row vector
// (x, y, z, 1) times the matrix, divided by w).
const std::vector<DstRow>& dstRows()
{
    const double c = std::cos(0.3), s = std::sin(0.3);
    // Rotations by the suite's angles, applied one after another: roll 0.3
    // about z, pitch 0.2 about x, yaw 0.1 about y.
    auto ypr = [](P3 p) {
        auto rot = [](P3 v, int axis, double a) {
            const int i = (axis + 1) % 3, j = (axis + 2) % 3;
            P3 o = v;
            o[i] = v[i] * std::cos(a) - v[j] * std::sin(a);
            o[j] = v[i] * std::sin(a) + v[j] * std::cos(a);
            return o;
        };
        return rot(rot(rot(p, 2, 0.3), 0, 0.2), 1, 0.1);
    };
    const double fy = 0.1 * kTanHalfFov, fx = fy * 0.5;
    static const std::vector<DstRow> rows = {
        {"tvkmIdentity_m4_32f", {{{1, 2, 3}, {1, 2, 3}}, {{-4, 0, 0.5}, {-4, 0, 0.5}}}},
        {"tvkmScaling_m4_32f", {{{1, 2, 3}, {0.1, 0.4, 0.9}}}},
        {"tvkmTranslation_m4_32f", {{{1, 2, 3}, {1.1, 2.2, 3.3}}}},
        {"tvkmRotationX_m4_32f", {{{0, 1, 0}, {0, c, s}}, {{1, 0, 0}, {1, 0, 0}}}},
        {"tvkmRotationY_m4_32f", {{{0, 0, 1}, {s, 0, c}}, {{0, 1, 0}, {0, 1, 0}}}},
        {"tvkmRotationZ_m4_32f", {{{1, 0, 0}, {c, s, 0}}, {{0, 0, 1}, {0, 0, 1}}}},
        {"tvkmRotationYawPitchRoll_m4_32f", {{{1, 0, 0}, ypr({1, 0, 0})}, {{0, 1, 2}, ypr({0, 1, 2})}}},
        {"tvkmPerspectiveRH_m4_32f", {{{0.25, 0.25, -0.1}, {1, 1, 0}}, {{-2.25, -2.25, -0.9}, {-1, -1, 1}}}},
        {"tvkmPerspectiveLH_m4_32f", {{{0.25, 0.25, 0.1}, {1, 1, 0}}, {{-2.25, -2.25, 0.9}, {-1, -1, 1}}}},
        {"tvkmPerspectiveFovRH_m4_32f", {{{fx, fy, -0.1}, {1, 1, 0}}, {{0, 0, -0.9}, {0, 0, 1}}}},
        {"tvkmPerspectiveFovLH_m4_32f", {{{fx, fy, 0.1}, {1, 1, 0}}, {{0, 0, 0.9}, {0, 0, 1}}}},
        {"tvkmPerspectiveOffCenterRH_m4_32f",
            {{{0.1, 0.1, -0.1}, {-1, -1, 0}}, {{8.1, 8.1, -0.9}, {1, 1, 1}}}},
        {"tvkmPerspectiveOffCenterLH_m4_32f", {{{0.1, 0.1, 0.1}, {-1, -1, 0}}, {{8.1, 8.1, 0.9}, {1, 1, 1}}}},
        {"tvkmOrthoRH_m4_32f", {{{-0.25, -0.25, -0.1}, {-1, -1, 0}}, {{0.25, 0.25, -0.9}, {1, 1, 1}}}},
        {"tvkmOrthoLH_m4_32f", {{{-0.25, -0.25, 0.1}, {-1, -1, 0}}, {{0.25, 0.25, 0.9}, {1, 1, 1}}}},
        {"tvkmOrthoOffCenterRH_m4_32f", {{{0.1, 0.1, -0.1}, {-1, -1, 0}}, {{0.9, 0.9, -0.9}, {1, 1, 1}}}},
        {"tvkmOrthoOffCenterLH_m4_32f", {{{0.1, 0.1, 0.1}, {-1, -1, 0}}, {{0.9, 0.9, 0.9}, {1, 1, 1}}}},
    };
    return rows;
}

// The matrix in gm_pDst applied to a point.
P3 throughDst(const P3& p)
{
    float m[16];
    std::memcpy(m, gm_pDst.m_pData32f, sizeof m);
    const double v[4] = {p[0], p[1], p[2], 1};
    double o[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            o[j] += v[i] * m[i * 4 + j];
    return {o[0] / o[3], o[1] / o[3], o[2] / o[3]};
}

TEST(DstSuite, TheTestsHaveTheDestinationAsTheirOnlyOperand)
{
    const std::vector<bqTest*> tests = testsOfFile("p_m3d_dst_qx");
    ASSERT_EQ(tests.size(), dstRows().size());
    for (size_t k = 0; k < tests.size(); ++k) {
        SCOPED_TRACE(dstRows()[k].name);
        EXPECT_STREQ(tests[k]->m_funcName.c_str(), dstRows()[k].name);
        zqmTest* m = dynamic_cast<zqmTest*>(tests[k]);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->useSrcCount(), 0);
        EXPECT_TRUE(m->useDst());
    }
}

TEST(DstSuite, EachCallWrapperBuildsItsMatrixInTheDestination)
{
    const std::vector<bqTest*> tests = testsOfFile("p_m3d_dst_qx");
    ASSERT_EQ(tests.size(), dstRows().size());
    for (size_t k = 0; k < tests.size(); ++k) {
        SCOPED_TRACE(dstRows()[k].name);
        gm_pDst.init(zqType32f, zqmLayoutStd);  // whatever an earlier test left
        ASSERT_TRUE(gm_pDst.createMatrice(4, 4, 1, 0, -1));
        std::memset(gm_pDst.m_pData32f, 0x7f, 16 * sizeof(Tvk32f));
        EXPECT_EQ(tests[k]->m_funcCall(), 0);
        for (const PointCase& pc : dstRows()[k].points) {
            const P3 got = throughDst(pc.in);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], pc.out[i], 1e-5)
                    << "point " << pc.in[0] << "," << pc.in[1] << "," << pc.in[2] << " component " << i;
        }
        gm_pDst.deleteMatrice();
    }
}

}  // namespace
