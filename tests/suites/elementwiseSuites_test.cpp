// The registrations of the element-wise suites p_madd_qx and p_msub_qx:
// names, order, class and source file against the family rule; the
// parameters, data objects, divisor and hot lines each test gets from its
// name through the matrix-test base.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/zqSuiteRows.h"
#include "data/zqmGlobals.h"
#include "data/zqmGrammar.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/data/zqmTestSupport.h"
#include "tests/suites/elementwiseSuites.h"
#include "tests/suites/suiteProbe.h"

namespace {

std::vector<zqmTest*> registeredTests(const ElementwiseSuite& s)
{
    return testsOfFile<zqmTest>(s.file);
}

std::vector<std::string> names(const std::vector<zqmTest*>& tests)
{
    std::vector<std::string> out;
    for (zqmTest* t : tests)
        out.push_back(t ? t->m_funcName.c_str() : "(not a matrix test)");
    return out;
}

const ElementwiseSuite* const kSuites[] = {&addSuite(), &subSuite()};

// The shape (descriptor) of a function name.
std::string shapeOf(zqmTest* t)
{
    return t->m_descr.c_str();
}

TEST(ElementwiseRegistration, EachFileRegistersItsFunctionsInFiveBlocks)
{
    for (const ElementwiseSuite* s : kSuites) {
        SCOPED_TRACE(s->file);
        expectMatrixRegistrations(s->file, expectedFunctions(*s), s->testClass, [](zqmTest& t) {
            EXPECT_EQ(t.useSrcCount(), 2);
            EXPECT_TRUE(t.useDst());
            EXPECT_FALSE(t.useBuffer());
        });
    }
}

TEST(ElementwiseRegistration, OrderAsTheListsSpellIt)
{
    // The places the lists name outright.
    struct Case {
        const ElementwiseSuite* suite;
        size_t first;  // index into the file's tests; npos counts from the end
        std::vector<std::string> names;
    } cases[] = {
        {&addSuite(), 0,
            {"tvkmAdd_mm_32f", "tvkmAdd_mm_32f_P", "tvkmAdd_tm_32f", "tvkmAdd_tm_32f_P", "tvkmAdd_tt_32f",
                "tvkmAdd_tt_32f_P", "tvkmAdd_mam_32f", "tvkmAdd_mam_32f_P", "tvkmAdd_mam_32f_L"}},
        {&addSuite(), 70,
            {"tvkmAdd_vc_32f", "tvkmAdd_vc_64f", "tvkmAdd_vc_32f_P", "tvkmAdd_vc_64f_P", "tvkmAdd_vac_32f",
                "tvkmAdd_vac_64f", "tvkmAdd_vac_32f_P"}},
        {&addSuite(), 90, {"tvkmAdd_vca_32f_L", "tvkmAdd_vca_64f_L"}},
        {&subSuite(), 0,
            {"tvkmSub_mm_32f", "tvkmSub_mm_32f_P", "tvkmSub_tm_32f", "tvkmSub_tm_32f_P", "tvkmSub_mt_32f"}},
        {&subSuite(), 152, {"tvkmSub_cav_32f_L", "tvkmSub_cav_64f_L"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        const std::vector<std::string> all = names(registeredTests(*c.suite));
        ASSERT_LE(c.first + c.names.size(), all.size());
        EXPECT_EQ(
            std::vector<std::string>(all.begin() + c.first, all.begin() + c.first + c.names.size()), c.names);
    }
    EXPECT_EQ(registeredTests(addSuite()).size(), 92u);
    EXPECT_EQ(registeredTests(subSuite()).size(), 154u);
}

TEST(ElementwiseRegistration, RowsPassTheObjectsAsTheNameSplits)
{
    for (const ElementwiseSuite* s : kSuites) {
        SCOPED_TRACE(s->file);
        std::vector<std::string> recorded;
        for (const zqSuiteRow& row : zqSuiteRows()) {
            if (std::strcmp(row.source, s->sourcePath) != 0)
                continue;
            SCOPED_TRACE(row.function);
            recorded.push_back(row.function);
            EXPECT_STREQ(row.testClass, s->testClass);
            bqString base, descr, type, layout;
            zqmTest::parseFunction(bqString(row.function), base, descr, type, layout);
            bqString objects[3];
            getThreeObjects(descr, objects);
            for (int i = 0; i < 3; ++i)
                EXPECT_STREQ(row.objects[i], objects[i].c_str()) << "object " << i;
            const std::string shape = descr.c_str();
            EXPECT_EQ(row.anyArray, shapeHasArray(shape));
            EXPECT_TRUE(row.allVector == (shape.find_first_of("mt") == std::string::npos));
            // The constant-first shapes put the vector's group first.
            EXPECT_STREQ(row.recipe, shapeIsConstantFirst(shape) ? "SUB_R_VECTOR_FIRST" : "ZQ_R_ELEMENTWISE");
        }
        EXPECT_EQ(recorded, expectedFunctions(*s));
    }
}

// ---- what the base makes of each name ----

const bqStringList* registeredHotList()
{
    return g_pHotList;
}

class ElementwiseParameters : public ZqmFixture {
protected:
    void SetUp() override
    {
        ZqmFixture::SetUp();
        bqSessionLink::hotList = registeredHotList;
    }
    // The registered tests are shared: each walk leaves them as the engine
    // does, with no parameters of their own.
    static void finish(zqmTest* t)
    {
        t->flushStart();
        t->m_parmList.clear();
    }
};

struct Expected {
    std::vector<std::string> parms;  // size, count, stride; "" for a placeholder
    int combinations;                // with the default lists
};

Expected expectedFor(zqmTest* t)
{
    const std::string shape = shapeOf(t), layout = t->m_layoutStr.c_str();
    const bool array = shapeHasArray(shape), vector = shape.find_first_of("mt") == std::string::npos;
    const std::string stride = layout == "P" ? (array ? "stride0" : "") : "stride2";
    const int combinations = array ? 64 : layout == "P" ? 8 : 16;
    return {{vector ? "length" : "size", array ? "count" : "", stride}, combinations};
}

TEST_F(ElementwiseParameters, SizeCountAndStrideFollowTheName)
{
    for (const ElementwiseSuite* s : kSuites)
        for (zqmTest* t : registeredTests(*s)) {
            SCOPED_TRACE(t->m_funcName.c_str());
            ASSERT_TRUE(t->canStart());
            const Expected want = expectedFor(t);
            EXPECT_EQ(parmNames(*t), want.parms);
            EXPECT_EQ(forEachCombination(*t), want.combinations);
            finish(t);
        }
}

// One combination per test with W != H: the objects' shapes and layouts,
// and the per-element divisor.
TEST_F(ElementwiseParameters, ObjectsAndDivisorOfOneCombination)
{
    gm_sizeParm.translate("10x20");
    gm_lengthParm.translate("7");
    gm_countParm.translate("3");
    for (const ElementwiseSuite* s : kSuites)
        for (zqmTest* t : registeredTests(*s)) {
            SCOPED_TRACE(t->m_funcName.c_str());
            ASSERT_TRUE(t->canStart());
            const std::string shape = shapeOf(t), layout = t->m_layoutStr.c_str();
            const bool array = shapeHasArray(shape), vector = shape.find_first_of("mt") == std::string::npos;
            const int W = vector ? 7 : 10, H = vector ? 1 : 20, n = array ? 3 : 1;
            const int combinations = forEachCombination(*t, [&] {
                ASSERT_TRUE(t->initData());
                EXPECT_EQ(gm_width, W);
                EXPECT_EQ(gm_height, H);
                EXPECT_EQ(gm_count, n);
                const zqmLayout own = layout == "P" ? zqmLayoutP : layout == "L" ? zqmLayoutL : zqmLayoutStd;
                const zqmMatrice* sources[] = {&gm_pSrc1, &gm_pSrc2};
                for (int i = 0; i < 2; ++i) {
                    SCOPED_TRACE(i == 0 ? "first operand" : "second operand");
                    const zqmMatrice& m = *sources[i];
                    const bool constant = t->m_isConst[i], transposed = t->m_isTransposed[i];
                    EXPECT_EQ(m.m_width, constant ? 1 : transposed ? H : W);
                    EXPECT_EQ(m.m_height, vector ? 1 : transposed ? W : H);
                    EXPECT_EQ(m.m_count, t->m_isArray[i] ? n : 1);
                    EXPECT_EQ(m.m_layout, constant && own == zqmLayoutP ? zqmLayoutStd : own);
                }
                const int N = std::max(W, H);
                EXPECT_EQ(gm_pDst.m_width, N);
                EXPECT_EQ(gm_pDst.m_height, vector ? 1 : N);
                EXPECT_EQ(gm_pDst.m_count, n);
                EXPECT_EQ(gm_pDst.m_layout, own);
                EXPECT_EQ(t->getDivisor(), double(W) * H * n);
                EXPECT_STREQ(t->getUnit().c_str(), "e");
                t->flushData();
            });
            EXPECT_GT(combinations, 0);
            finish(t);
        }
}

TEST_F(ElementwiseParameters, OnlyTheSmallVectorsOfTheLargestCountOfAddVava32fAreHot)
{
    // Every test of the two files with the (length, count) of its hot lines.
    const std::set<std::pair<int, int>> addVava = {{3, 250}, {4, 250}, {5, 250}, {6, 250}};
    for (const ElementwiseSuite* s : kSuites)
        for (zqmTest* t : registeredTests(*s)) {
            const std::string name = t->m_funcName.c_str();
            SCOPED_TRACE(name);
            ASSERT_TRUE(t->canStart());
            std::set<std::pair<int, int>> hot;
            int hotLines = 0;
            forEachCombination(*t, [&] {
                t->setMatriceParms();
                if (t->isHotLine()) {
                    hot.insert({gm_length, gm_count});
                    ++hotLines;
                }
            });
            finish(t);
            if (name == "tvkmAdd_vava_32f") {
                EXPECT_EQ(hot, addVava);
                EXPECT_EQ(hotLines, 8);  // both element strides
            } else {
                EXPECT_TRUE(hot.empty());
            }
        }
}

TEST_F(ElementwiseParameters, HotLineCasesOfAddVava32f)
{
    zqmTest* vava = nullptr;
    for (zqmTest* t : registeredTests(addSuite()))
        if (std::string(t->m_funcName.c_str()) == "tvkmAdd_vava_32f")
            vava = t;
    ASSERT_NE(vava, nullptr);
    struct Case {
        const char* length;
        const char* count;
        bool hot;
    } cases[] = {
        {"6", "250", true},
        {"3", "250", true},
        {"6", "50", false},    // not the largest count
        {"10", "250", false},  // not a small vector
        {"2", "250", false},
        {"7", "250", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("length ") + c.length + ", count " + c.count);
        gm_lengthParm.translate(c.length);
        gm_countParm.translate(c.count);
        ASSERT_TRUE(vava->canStart());
        int lines = 0;
        forEachCombination(*vava, [&] {
            vava->setMatriceParms();
            EXPECT_EQ(vava->isHotLine(), c.hot);
            ++lines;
        });
        EXPECT_EQ(lines, 2);  // the two element strides
        finish(vava);
    }
}

}  // namespace
