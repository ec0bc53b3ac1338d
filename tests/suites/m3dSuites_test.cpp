// The ten suite files of the 3D and fixed-size tests as registered in the
// program: each file's tests with their class, in registration order, and
// what each test makes of its parameters (combinations, divisors, units),
// driven through the test objects as the engine drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/suites/suiteProbe.h"

namespace {

struct SuiteFile {
    const char* file;
    const char* testClass;
    std::vector<std::string> functions;  // registration order
};

const std::vector<SuiteFile>& suiteFiles()
{
    static const std::vector<SuiteFile> files = {
        {"p_m3d_dst_qx", "zqm3d_Dst",
            {"tvkmIdentity_m4_32f", "tvkmScaling_m4_32f", "tvkmTranslation_m4_32f", "tvkmRotationX_m4_32f",
                "tvkmRotationY_m4_32f", "tvkmRotationZ_m4_32f", "tvkmRotationYawPitchRoll_m4_32f",
                "tvkmPerspectiveRH_m4_32f", "tvkmPerspectiveLH_m4_32f", "tvkmPerspectiveFovRH_m4_32f",
                "tvkmPerspectiveFovLH_m4_32f", "tvkmPerspectiveOffCenterRH_m4_32f",
                "tvkmPerspectiveOffCenterLH_m4_32f", "tvkmOrthoRH_m4_32f", "tvkmOrthoLH_m4_32f",
                "tvkmOrthoOffCenterRH_m4_32f", "tvkmOrthoOffCenterLH_m4_32f"}},
        {"p_m3d_isident_qx", "zqm3d_IsIdentity", {"tvkmIsIdentity_m4_32f"}},
        {"p_m3d_project_qx", "zqm3d_Project",
            {"tvkmProject_m4v3_32f", "tvkmProject_m4v3a_32f", "tvkmUnproject_m4v3_32f",
                "tvkmUnproject_m4v3a_32f"}},
        {"p_maffine_qx", "zqmTest_Affine", {"tvkmAffineTransform3DH_mva_32f"}},
        {"p_mmul4x4_qx", "zqmTest_Mul4x4", {"tvkmMul_mm4x4_32f"}},
        {"p_m3d_src1_qx", "zqmTest",
            {"tvkmLen_v2_32f", "tvkmLen_v3_32f", "tvkmLen_v4_32f", "tvkmLenSqr_v2_32f", "tvkmLenSqr_v3_32f",
                "tvkmLenSqr_v4_32f", "tvkmMulC_v2_32f", "tvkmMulC_v3_32f", "tvkmMulC_v4_32f",
                "tvkmNormalize_v2_32f", "tvkmNormalize_v3_32f", "tvkmNormalize_v4_32f",
                "tvkmTranspose_m4_32f", "tvkmRotationAxis_v3m4_32f"}},
        {"p_m3d_src2_qx", "zqm3d_Src2",
            {"tvkmDotProduct_v2_32f", "tvkmDotProduct_v3_32f", "tvkmDotProduct_v4_32f", "tvkmAdd_v2_32f",
                "tvkmAdd_v3_32f", "tvkmAdd_v4_32f", "tvkmSub_v2_32f", "tvkmSub_v3_32f", "tvkmSub_v4_32f",
                "tvkmMulTranspose_m4_32f", "tvkmMin_v2_32f", "tvkmMin_v3_32f", "tvkmMin_v4_32f",
                "tvkmMax_v2_32f", "tvkmMax_v3_32f", "tvkmMax_v4_32f", "tvkmInterpolationLinear_v2_32f",
                "tvkmInterpolationLinear_v3_32f", "tvkmInterpolationLinear_v4_32f", "tvkmCrossProduct_v2_32f",
                "tvkmCrossProduct_v3_32f", "tvkmAffineTransform_m4v2_32f", "tvkmAffineTransform_m4v3_32f",
                "tvkmAffineTransform_m4v4_32f", "tvkmAffineTransform_m4v2a_32f",
                "tvkmAffineTransform_m4v3a_32f", "tvkmAffineTransform_m4v4a_32f",
                "tvkmAffineTransformCoord_m4v2_32f", "tvkmAffineTransformCoord_m4v3_32f",
                "tvkmAffineTransformCoord_m4v2a_32f", "tvkmAffineTransformCoord_m4v3a_32f",
                "tvkmAffineTransformNormal_m4v2_32f", "tvkmAffineTransformNormal_m4v3_32f",
                "tvkmAffineTransformNormal_m4v2a_32f", "tvkmAffineTransformNormal_m4v3a_32f"}},
        {"p_m3d_src3_qx", "zqm3d_Src3",
            {"tvkmBaryCentric_v2_32f", "tvkmBaryCentric_v3_32f", "tvkmBaryCentric_v4_32f",
                "tvkmCrossProduct_v4_32f", "tvkmLookAtRH_m4_32f", "tvkmLookAtLH_m4_32f"}},
        {"p_m3d_src4_qx", "zqm3d_Src4",
            {"tvkmHermite_v2_32f", "tvkmHermite_v3_32f", "tvkmHermite_v4_32f",
                "tvkmInterpolationCatmullRom_v2_32f", "tvkmInterpolationCatmullRom_v3_32f",
                "tvkmInterpolationCatmullRom_v4_32f"}},
        {"p_msquare_qx", "zqmTest_Square",
            {"tvkmTrace_m_32f", "tvkmTrace_m_32f_P", "tvkmTrace_ma_32f", "tvkmTrace_ma_32f_P",
                "tvkmTrace_ma_32f_L", "tvkmTrace_m_64f", "tvkmTrace_m_64f_P", "tvkmTrace_ma_64f",
                "tvkmTrace_ma_64f_P", "tvkmTrace_ma_64f_L"}},
    };
    return files;
}

TEST(M3dSuites, EachFileRegistersItsTestsInOrderWithTheirClass)
{
    size_t total = 0;
    for (const SuiteFile& f : suiteFiles()) {
        SCOPED_TRACE(f.file);
        // Counted from the registry itself rather than from the expected lists, so the total
        // checked at the end is an independent count of what the ten files register.
        total += testsOfFile(f.file).size();
        // The 4x4 product is the one test outside the matrix-test base.
        expectRegistrations(f.file, f.functions, f.testClass, [&](bqTest& t) {
            // The cast to the matrix-test base must fail for the 4x4 product's test and succeed
            // for every other test in the ten files.
            EXPECT_EQ(dynamic_cast<zqmTest*>(&t) == nullptr, std::string(f.file) == "p_mmul4x4_qx");
        });
    }
    // The ten files contribute 17 + 1 + 4 + 1 + 1 + 14 + 35 + 6 + 6 + 10 = 95.
    EXPECT_EQ(total, 95u);
}

// ---- combinations, as the engine steps through them ----------------------

struct Combination {
    std::string values;  // "name=value" of each named parameter
    double divisor;
    std::string unit;
    bool operator==(const Combination& o) const
    {
        // All three fields must match exactly, the divisor included, so the expected side must
        // produce the same whole numbers the test reports.
        return values == o.values && divisor == o.divisor && unit == o.unit;
    }
};

// Lets gtest print a mismatching combination as {values / divisor unit}.
std::ostream& operator<<(std::ostream& out, const Combination& c)
{
    return out << "{" << c.values << " / " << c.divisor << " " << c.unit << "}";
}

// The start step, every combination (the last parameter fastest) with its
// data step, divisor, unit and release, then the end step.
std::vector<Combination> runCombinations(bqTest* t)
{
    std::vector<Combination> out;
    // A false start step is recorded as a failure, but the walk still runs.
    EXPECT_TRUE(t->canStart());
    std::vector<bqParameter*> parms;
    for (bqParameter* p : t->m_parmList)
        parms.push_back(p);
    // Recursion over parameter index: depth i loops over parameter i's values, so the last
    // parameter, deepest in the recursion, changes fastest.
    std::function<void(size_t, std::string)> walk = [&](size_t i, std::string label) {
        if (i == parms.size()) {
            EXPECT_TRUE(t->initData()) << label;
            // Divisor and unit are read between the data step and its release, while they describe
            // this combination.
            out.push_back({label, t->getDivisor(), t->getUnit().c_str()});
            t->flushData();
            return;
        }
        bqParameter* p = parms[i];
        for (bool more = p->firstValue(); more; more = p->nextValue()) {
            std::string next = label;
            // Unnamed parameters are still iterated but add nothing to the label, which is why the
            // expected strings never show them.
            if (!p->m_name.isEmpty())
                next += (next.empty() ? "" : " ") + std::string(p->m_name.c_str()) + "="
                    + p->valueString().c_str();
            walk(i + 1, next);
        }
    };
    walk(0, "");
    // The parameter list is emptied before the end step, the same clean-up order the data-step
    // test below uses.
    t->m_parmList.clear();
    t->flushStart();
    return out;
}

// Counts the array forms step through, in this order.
const int kCounts[] = {2, 10, 50, 250};

// The combinations each test runs: fixed sizes one (arrays one per count),
// the affine test size x count x stride, the trace the square sizes x
// count x stride of its form.
std::vector<Combination> expectedCombinations(const std::string& file, const std::string& fn)
{
    std::vector<Combination> out;
    // Affine test: four counts times strides 4 and 8, stride fastest, giving eight combinations;
    // count 50 gives divisor 16 x 50 = 800.
    if (file == "p_maffine_qx") {
        for (int c : kCounts)
            for (int s : {4, 8})
                out.push_back(
                    {"size=4x4 count=" + std::to_string(c) + " stride2=" + std::to_string(s), 16.0 * c, "e"});
        return out;
    }
    // The 4x4 product has a single combination whose divisor 64 is in cpMac, not elements.
    if (file == "p_mmul4x4_qx")
        return {{"size=4x4", 64, "cpMac"}};
    if (file == "p_msquare_qx") {
        // The form is read from the name: "_ma_" marks the array form, a final P the pointer
        // layout (a final L is neither), and "64f" selects strides 8 and 16.
        const bool array = fn.find("_ma_") != std::string::npos;
        const bool pointer = fn.back() == 'P';
        const bool is64 = fn.find("64f") != std::string::npos;
        const std::string strideName = pointer ? "stride0" : "stride2";
        std::vector<int> strides = is64 ? std::vector<int>{8, 16} : std::vector<int>{4, 8};
        for (int w : {3, 4, 5, 6, 10, 20}) {
            const std::string size = "widthHeight=" + std::to_string(w);
            for (int c :
                array ? std::vector<int>(std::begin(kCounts), std::end(kCounts)) : std::vector<int>{1}) {
                const std::string count = array ? " count=" + std::to_string(c) : "";
                // The single-matrix P form has no stride parameter, so tvkmTrace_m_32f_P yields
                // six combinations with divisor w x w, e.g. 100 for width 10.
                if (pointer && !array) {
                    out.push_back({size + count, double(w) * w * c, "e"});
                    continue;
                }
                // tvkmTrace_ma_64f_P gives 6 widths x 4 counts x stride0 8 and 16 = 48
                // combinations; width 10 with count 250 gives divisor 25000.
                for (int s : strides)
                    out.push_back(
                        {size + count + " " + strideName + "=" + std::to_string(s), double(w) * w * c, "e"});
            }
        }
        return out;
    }
    // The fixed-size 3D functions: the descriptor decides.
    const size_t a = fn.find('_') + 1;
    // The descriptor is the text between the first and second underscore: tvkmLen_v3_32f gives v3,
    // tvkmProject_m4v3a_32f gives m4v3a.
    const std::string descr = fn.substr(a, fn.find('_', a) - a);
    // A bare vector descriptor sets length and divisor to its single digit: v3 gives length=3,
    // divisor 3.
    if (descr.size() == 2 && descr[0] == 'v')
        return {{"length=" + descr.substr(1), double(descr[1] - '0'), "e"}};
    // A trailing a marks an array of 4x4 matrices: four combinations, count 250 giving divisor 16
    // x 250 = 4000.
    if (descr.back() == 'a') {
        for (int c : kCounts)
            out.push_back({"widthHeight=4 count=" + std::to_string(c), 16.0 * c, "e"});
        return out;
    }
    // Any other descriptor, such as m4 or v3m4, is one 4x4 combination of 16 elements.
    return {{"widthHeight=4", 16, "e"}};
}

class M3dCombinations : public ::testing::Test {
protected:
    // Parameters are reset before each test so an earlier test's narrowing cannot leak in.
    void SetUp() override { zqmInitTestParameters(); }
    // The globals back to the type and layout they start with.
    void TearDown() override
    {
        zqmInitTestParameters();
        // Each global operand goes back to 32f standard layout, undoing whatever type or layout a
        // P, L or 64f test chose.
        for (zqmMatrice* m : {&gm_pSrc, &gm_pSrc1, &gm_pSrc2, &gm_pSrc3, &gm_pDst})
            m->init(zqType32f, zqmLayoutStd);
    }
};

TEST_F(M3dCombinations, EveryTestStepsThroughItsOwnSizesWithItsDivisorAndUnit)
{
    for (const SuiteFile& f : suiteFiles())
        for (bqTest* t : testsOfFile(f.file)) {
            SCOPED_TRACE(t->m_funcName.c_str());
            EXPECT_EQ(runCombinations(t), expectedCombinations(f.file, t->m_funcName.c_str()));
            // Whatever the test narrowed, the next test sees the configured
            // lists again.
            EXPECT_STREQ(gm_lengthParm.m_name.c_str(), "length");
            // Checked after every test, so any test that leaves a narrowed default list fails here
            // under its own trace.
            EXPECT_STREQ(gm_lengthParm.defaultString().c_str(), "3; 4; 5; 6; 10; 20; 80; 160");
            EXPECT_STREQ(gm_widthHeightParm.m_name.c_str(), "widthHeight");
            EXPECT_STREQ(gm_widthHeightParm.defaultString().c_str(), "3; 4; 5; 6; 10; 20");
        }
}

// The data step of each class, as its wrappers rely on it.
TEST_F(M3dCombinations, DataStepsBuildWhatTheWrappersRead)
{
    // The identity check times the library's own identity.
    bqTest* ident = registeredTest<bqTest>("tvkmIsIdentity_m4_32f");
    ASSERT_NE(ident, nullptr);
    ASSERT_TRUE(ident->canStart());
    // Each parameter is set to its first value, which builds the first combination without the
    // recursive walk.
    for (bqParameter* p : ident->m_parmList)
        p->firstValue();
    ASSERT_TRUE(ident->initData());
    for (int i = 0; i < 16; ++i) {
        float v;
        std::memcpy(&v, gm_pSrc.m_pData32f + i, sizeof v);
        // i % 5 == 0 selects the flat indices 0, 5, 10 and 15, the diagonal of a row-major 4x4
        // matrix.
        EXPECT_EQ(v, i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
    // The wrapper must return 0 on that identity input.
    EXPECT_EQ(ident->m_funcCall(), 0);
    // Clean-up follows the walk's order: release the data, empty the parameter list, then run the
    // end step.
    ident->flushData();
    ident->m_parmList.clear();
    ident->flushStart();

    // The trace's results land at the start of the destination's data, one
    // per matrix, in every layout: the sum of each source diagonal.
    for (const char* fn :
        {"tvkmTrace_m_32f_P", "tvkmTrace_ma_32f_L", "tvkmTrace_ma_64f_P", "tvkmTrace_ma_64f"}) {
        SCOPED_TRACE(fn);
        bqTest* t = registeredTest<bqTest>(fn);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->canStart());
        for (bqParameter* p : t->m_parmList)
            p->firstValue();
        ASSERT_TRUE(t->initData());
        ASSERT_EQ(t->m_funcCall(), 0);
        const bool is64 = std::string(fn).find("64f") != std::string::npos;
        // One trace per matrix k, recomputed here from the source data.
        for (int k = 0; k < gm_count; ++k) {
            double want = 0, got;
            for (int i = 0; i < gm_widthHeight; ++i) {
                // In the P layout each element position has its own pointer, and matrix k's value
                // lies k x stride0 bytes past it; with width 3 the diagonal uses entries 0, 4 and
                // 8. Otherwise the value lies k x stride0 + i x stride1 + i x stride2 bytes from
                // the block start.
                const unsigned char* at = gm_pSrc.m_layout == zqmLayoutP
                    ? reinterpret_cast<const unsigned char*>(is64
                              ? (void*)gm_pSrc.m_ptrArray64f[i * gm_widthHeight + i]
                              : (void*)gm_pSrc.m_ptrArray32f[i * gm_widthHeight + i])
                        + k * gm_pSrc.m_stride0
                    : reinterpret_cast<const unsigned char*>(
                          is64 ? (void*)gm_pSrc.m_pData64f : (void*)gm_pSrc.m_pData32f)
                        + k * gm_pSrc.m_stride0 + i * gm_pSrc.m_stride1 + i * gm_pSrc.m_stride2;
                if (is64) {
                    double v;
                    // memcpy reads a value at a byte offset built from strides without relying on
                    // the pointer's alignment or type.
                    std::memcpy(&v, at, sizeof v);
                    want += v;
                } else {
                    float v;
                    std::memcpy(&v, at, sizeof v);
                    want += v;
                }
            }
            if (is64) {
                // Results are packed: matrix k's trace is element k of the destination data,
                // whatever the source layout.
                std::memcpy(&got, gm_pDst.m_pData64f + k, sizeof got);
            } else {
                float g;
                std::memcpy(&g, gm_pDst.m_pData32f + k, sizeof g);
                got = g;
            }
            // The same absolute tolerance of 1e-3 applies to the 32f and 64f forms.
            EXPECT_NEAR(got, want, 1e-3) << k;
        }
        t->flushData();
        t->m_parmList.clear();
        t->flushStart();
    }
}

}  // namespace
