// The cross-product suite's registrations (22 names in order, class,
// source), its parameters, the narrowing of the shared "length" to 3 and
// its restoration, and the worked examples: objects, divisor and the
// argument list each wrapper passes (against a direct call written out).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

// The registration file name all lookups in this file filter on.
const char kFile[] = "p_mcrossprod_qx";

std::vector<std::string> crossNames()
{
    std::vector<std::string> names;
    // Two types × eleven forms = 22. The examples show vva with only the second source an array,
    // vav with only the first, and vava with both.
    for (const char* t : {"32f", "64f"})
        for (const char* form : {"vv|", "vv|_P", "vva|", "vva|_P", "vva|_L", "vav|", "vav|_P", "vav|_L",
                 "vava|", "vava|_P", "vava|_L"}) {
            const std::string f = form;
            names.push_back(
                "tvkmCrossProduct_" + f.substr(0, f.find('|')) + "_" + t + f.substr(f.find('|') + 1));
        }
    return names;
}

TEST(CrossSuiteRegistration, TwentyTwoTestsInOrderWithTheirClassAndSource)
{
    const std::vector<std::string> want = crossNames();
    ASSERT_EQ(want.size(), 22u);
    // Every cross-product form reads two sources.
    expectMatrixRegistrations(
        kFile, want, "zqmTest_CrossProduct", [](zqmTest& t) { EXPECT_EQ(t.useSrcCount(), 2); });
}

class CrossSuiteLength : public SuiteFixture {
public:
    // at(0) throws when the file registered nothing, so the test fails instead of dereferencing a
    // missing test.
    zqmTest* first() { return testsOfFile<zqmTest>(kFile).at(0); }
    void startOnly(zqmTest* t)
    {
        // Clearing the list first makes canStart build it afresh. canStart is where length is
        // narrowed to 3.
        t->m_parmList.clear();
        EXPECT_TRUE(t->canStart());
    }
    void stop(zqmTest* t)
    {
        // flushStart puts back the values saved by the narrowing. Clearing the list afterwards
        // leaves the next test to build its own.
        t->flushStart();
        t->m_parmList.clear();
    }
};

// Whatever the inputs gave "length", every cross-product test steps
// through 3 alone, with its parameters in their usual places.
TEST_F(CrossSuiteLength, EveryTestRunsWithLengthThreeOnlyAndNoInputChangesIt)
{
    // Two input values keep the restored list distinguishable from the narrowed {3}.
    gm_lengthParm.translate("10; 20");
    for (zqmTest* t : testsOfFile<zqmTest>(kFile)) {
        const std::string fn = t->m_funcName.c_str();
        SCOPED_TRACE(fn);
        startOnly(t);
        // "va" occurs in vva, vav and vava but not in vv. An _L name expects the standard stride
        // parameters, like an unsuffixed one.
        const bool array = fn.find("va") != std::string::npos;
        EXPECT_EQ(
            parmNames(*t), expectedParmNames(true, array, fn.substr(fn.size() - 2) == "_P" ? 'P' : 'S'));
        EXPECT_EQ(t->m_parmList.head()->value, &gm_lengthParm);
        EXPECT_EQ(values(gm_lengthParm), std::vector<unsigned>{3});
        // The narrowed value is not marked as input. The flag returns with the restore checked
        // below.
        EXPECT_FALSE(gm_lengthParm.m_input);
        EXPECT_STREQ(gm_lengthParm.description().c_str(), "length = 3");
        stop(t);
        EXPECT_EQ(values(gm_lengthParm), (std::vector<unsigned>{10, 20}));
        EXPECT_TRUE(gm_lengthParm.m_input);
    }
}

// The cases of the restore: what flushStart puts back, and what it must
// leave alone.
TEST_F(CrossSuiteLength, FlushStartRestoresWhatTheNarrowingSaved)
{
    struct Case {
        const char* what;
        std::function<void(CrossSuiteLength&)> steps;
        std::vector<unsigned> want;
        bool input;
    } cases[] = {
        {"narrowed and restored",
            [](CrossSuiteLength& f) {
                // The plain round trip: narrow to {3}, then restore {7, 9}.
                f.startOnly(f.first());
                f.stop(f.first());
            },
            {7, 9}, true},
        {"a flushStart without a narrowing leaves the list alone",
            [](CrossSuiteLength& f) { f.first()->flushStart(); }, {7, 9}, true},
        {"a second flushStart does not bring back an old copy",
            [](CrossSuiteLength& f) {
                f.startOnly(f.first());
                f.stop(f.first());
                gm_lengthParm.translate("11");
                // The first flushStart used up the saved copy, so this one must leave the newer
                // {11} in place.
                f.first()->flushStart();
            },
            {11}, true},
        {"a start after a start puts the list back before narrowing again",
            [](CrossSuiteLength& f) {
                f.startOnly(f.first());
                // The second start must restore {7, 9} before narrowing again. Otherwise it would
                // save {3}, and the stop would bring back {3}.
                f.startOnly(f.first());
                f.stop(f.first());
            },
            {7, 9}, true},
        {"the cleared input flag of the parameter selection comes back clear",
            [](CrossSuiteLength& f) {
                // The restore puts back the flag as saved, not a fixed true.
                gm_lengthParm.m_input = false;
                f.startOnly(f.first());
                f.stop(f.first());
            },
            {7, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from freshly initialised parameters with length {7, 9}.
        zqmInitTestParameters();
        gm_lengthParm.translate("7; 9");
        c.steps(*this);
        EXPECT_EQ(values(gm_lengthParm), c.want);
        EXPECT_EQ(gm_lengthParm.m_input, c.input);
        EXPECT_STREQ(gm_lengthParm.m_name.c_str(), "length");
    }
}

// ---- worked examples ----

struct Example {
    const char* fn;
    const char* count;
    const char* stride;
    int count1, count2, countDst;  // vectors of gm_pSrc1, gm_pSrc2, gm_pDst
    // 3 × the destination's vector count: 250 vectors give 750, and a single vector gives 3.
    double divisor;
    std::function<TvkStatus()> direct;
};

class CrossSuiteExamples : public SuiteFixture { };

TEST_F(CrossSuiteExamples, ObjectsDivisorsAndArgumentListsOfTheWorkedExamples)
{
    const Example examples[] = {
        {"tvkmCrossProduct_vv_32f", "", "8", 1, 1, 1, 3,
            [] {
                return tvkmCrossProduct_vv_32f(gm_pSrc1.m_pData32f, gm_src1Stride2, gm_pSrc2.m_pData32f,
                    gm_src2Stride2, gm_pDst.m_pData32f, gm_dstStride2);
            }},
        {"tvkmCrossProduct_vv_64f_P", "", "", 1, 1, 1, 3,
            [] {
                return tvkmCrossProduct_vv_64f_P(
                    gm_pSrc1.m_ptrArray64f, 0, gm_pSrc2.m_ptrArray64f, 0, gm_pDst.m_ptrArray64f, 0);
            }},
        {"tvkmCrossProduct_vva_32f_L", "10", "8", 1, 10, 10, 30,
            [] {
                return tvkmCrossProduct_vva_32f_L(gm_pSrc1.m_pData32f, gm_src1Stride2, gm_pSrc2.m_ptrArray32f,
                    0, gm_src2Stride2, gm_pDst.m_ptrArray32f, 0, gm_dstStride2, gm_count);
            }},
        {"tvkmCrossProduct_vav_32f", "250", "4", 250, 1, 250, 750,
            [] {
                return tvkmCrossProduct_vav_32f(gm_pSrc1.m_pData32f, gm_src1Stride0, gm_src1Stride2,
                    gm_pSrc2.m_pData32f, gm_src2Stride2, gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride2,
                    gm_count);
            }},
        {"tvkmCrossProduct_vava_64f_P", "50", "16", 50, 50, 50, 150,
            [] {
                return tvkmCrossProduct_vava_64f_P(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride0,
                    gm_pSrc2.m_ptrArray64f, 0, gm_src2Stride0, gm_pDst.m_ptrArray64f, 0, gm_dstStride0,
                    gm_count);
            }},
        {"tvkmCrossProduct_vava_64f_L", "2", "8", 2, 2, 2, 6,
            [] {
                return tvkmCrossProduct_vava_64f_L(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride2,
                    gm_pSrc2.m_ptrArray64f, 0, gm_src2Stride2, gm_pDst.m_ptrArray64f, 0, gm_dstStride2,
                    gm_count);
            }},
    };
    for (const Example& ex : examples) {
        SCOPED_TRACE(ex.fn);
        zqmTest* t = registeredTest(ex.fn, kFile);
        ASSERT_NE(t, nullptr);
        // A length from the inputs does not reach the data.
        SuiteCombination combination(*t, "10", ex.count, ex.stride);
        ASSERT_TRUE(combination.built());
        // gm_length is 3 even though "10" was passed to the build.
        EXPECT_EQ(gm_length, 3);
        // Every operand is one row of three elements.
        for (const zqmMatrice* m : {&gm_pSrc1, &gm_pSrc2, &gm_pDst}) {
            EXPECT_EQ(m->m_width, 3);
            EXPECT_EQ(m->m_height, 1);
        }
        EXPECT_EQ(gm_pSrc1.m_count, ex.count1);
        EXPECT_EQ(gm_pSrc2.m_count, ex.count2);
        EXPECT_EQ(gm_pDst.m_count, ex.countDst);
        // The cross product never fills gm_pSrc.
        EXPECT_TRUE(gm_pSrc.m_pData32f == nullptr && gm_pSrc.m_pData64f == nullptr);
        EXPECT_EQ(t->getDivisor(), ex.divisor);
        expectWrapperPassesTheArgumentsOf(*t, ex.direct);
        // finish undoes the narrowing and brings back the "10" given at build time.
        combination.finish();
        EXPECT_EQ(values(gm_lengthParm), std::vector<unsigned>{10});
    }
}

}  // namespace
