/*
 * Checks how run conditions select tests: bqMakeCondition turns a key ('f' function name, 't' test
 * class, 'm' source file) and a pattern with an optional '+', '-' or '=' prefix into a
 * RunCondition, and bqConditions::tobeRun decides for each bqTest whether it runs. The fixture
 * registers five tests with no loop or statistics functions, since only their names, classes and
 * files are consulted. selected() collects the names that pass, and the fixture deletes the
 * conditions it appended after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "session/bqConditions.h"
#include "engine/bqTest.h"

namespace {

// Tests with function name, class name and source file to select from.
class ConditionsTest : public ::testing::Test {
protected:
    // Two source files, three classes, and names chosen so that substrings such as Add, 32f and _P
    // each hit a different subset.
    void SetUp() override
    {
        add("tvkmAdd_mm_32f", "TimmAdd", "p_madd_qx.cpp");
        add("tvkmAdd_mm_32f_P", "TimmAdd", "p_madd_qx.cpp");
        add("tvkmSub_mm_64f", "TimmSub", "p_madd_qx.cpp");
        add("tvkmMul_mm_32f", "TimmMul", "p_mmul_qx.cpp");
        add("tvkmMul_mm_32f_L", "zqmTest_Mul", "p_mmul_qx.cpp");
    }
    void TearDown() override { resetConditions(); }
    // Deletes every condition the test appended and empties the list, so a test can start a second
    // selection from scratch.
    void resetConditions()
    {
        for (RunCondition* c : conditions)
            delete c;
        conditions.clear();
    }
    void add(const char* func, const char* cls, const char* file)
    {
        // The source path puts a directory in front of the file name, and the class text goes on
        // past a '/' after the class name.
        tests.emplace_back(new bqTest(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr), func,
            bqString("/src/suites/") + file, bqString(cls) + "/descr/ZQ_REG"));
    }
    void cond(char key, const char* arg)
    {
        // ASSERT_NE returns only from this helper, so a null condition stops the helper while the
        // test body goes on.
        RunCondition* c = bqMakeCondition(key, arg);
        ASSERT_NE(c, nullptr) << key << arg;
        conditions.append(c);
    }
    std::set<std::string> selected()
    {
        std::set<std::string> names;
        for (auto& t : tests)
            if (conditions.tobeRun(t.get()))
                names.insert(t->m_funcName.c_str());
        return names;
    }

    std::vector<std::unique_ptr<bqTest>> tests;
    bqConditions conditions;
};

}  // namespace

TEST(RunConditionFactory, PrefixChoosesKindAndEmptyPatternGivesNone)
{
    struct Case {
        char key;
        const char* arg;
        int kind;
        int target;
        const char* pattern;
    };
    // Both '+' and '-' give RC_REQUIRE with the sign removed; a later test shows '-' excluding its
    // matches.
    const Case cases[] = {
        {'f', "Add", RC_ALTERNATIVE, RC_FUNCTION, "Add"},
        {'f', "+32f", RC_REQUIRE, RC_FUNCTION, "32f"},
        {'f', "-_P", RC_REQUIRE, RC_FUNCTION, "_P"},
        {'f', "=x", RC_EQUAL, RC_FUNCTION, "x"},
        {'t', "Timm", RC_ALTERNATIVE, RC_TESTCLASS, "Timm"},
        {'t', "=TimmAdd", RC_EQUAL, RC_TESTCLASS, "TimmAdd"},
        {'m', "-mmul", RC_REQUIRE, RC_SOURCE, "mmul"},
        {'m', "madd", RC_ALTERNATIVE, RC_SOURCE, "madd"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RunCondition> rc(bqMakeCondition(c.key, c.arg));
        ASSERT_NE(rc, nullptr) << c.arg;
        EXPECT_EQ(rc->m_kind, c.kind) << c.arg;
        EXPECT_EQ(rc->m_target, c.target) << c.arg;
        EXPECT_STREQ(rc->m_pattern.c_str(), c.pattern) << c.arg;
    }
    // A prefix with nothing after it, or no text at all, gives no condition.
    for (const char* arg : {"", "+", "-", "="})
        EXPECT_EQ(bqMakeCondition('f', arg), nullptr) << arg;
}

TEST_F(ConditionsTest, NoConditionsRunEverything)
{
    EXPECT_EQ(selected().size(), tests.size());
}

TEST_F(ConditionsTest, AlternativesWiden)
{
    cond('f', "Add");
    // Alternatives are substring matches on the function name, and each one added widens the set.
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmAdd_mm_32f", "tvkmAdd_mm_32f_P"}));
    cond('f', "Sub");
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmAdd_mm_32f", "tvkmAdd_mm_32f_P", "tvkmSub_mm_64f"}));
}

TEST_F(ConditionsTest, RequirementsAndExclusionsNarrow)
{
    cond('f', "+32f");
    cond('f', "-_P");
    // +32f keeps the four names containing 32f, -_P removes the one containing _P, and the
    // alternative Add then narrows the rest to tvkmAdd_mm_32f.
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmAdd_mm_32f", "tvkmMul_mm_32f", "tvkmMul_mm_32f_L"}));
    cond('f', "Add");
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmAdd_mm_32f"}));
}

TEST_F(ConditionsTest, ExactMatchWinsOverTheOtherConditionsOfItsTarget)
{
    cond('f', "=tvkmAdd_mm_32f_P");
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmAdd_mm_32f_P"}));
    cond('f', "-_P");  // would reject it, the equal name still runs
    // With the exclusion added, all five tests are selected, the _P name included.
    EXPECT_EQ(selected(),
        (std::set<std::string>{
            "tvkmAdd_mm_32f", "tvkmAdd_mm_32f_P", "tvkmSub_mm_64f", "tvkmMul_mm_32f", "tvkmMul_mm_32f_L"}));
}

TEST_F(ConditionsTest, ExactMatchNeedsTheWholeName)
{
    // Differs only in the case of its last letter, so no name is equal.
    cond('f', "=tvkmAdd_mm_32F");
    EXPECT_TRUE(selected().empty());
}

TEST_F(ConditionsTest, AndLogicIntersectsTargetsOrLogicUnites)
{
    cond('f', "Add");      // the two Add functions
    cond('t', "zqmTest");  // the one zqmTest_Mul class
    EXPECT_TRUE(selected().empty());
    // With the default logic a test must pass both the function and the class condition, and no
    // Add function has the zqmTest_Mul class; m_logic = 1 lets through a test that passes either.
    conditions.m_logic = 1;
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmAdd_mm_32f", "tvkmAdd_mm_32f_P", "tvkmMul_mm_32f_L"}));
}

TEST_F(ConditionsTest, SourceFileConditionsSeeTheFileNameOnly)
{
    cond('m', "=p_mmul_qx.cpp");
    EXPECT_EQ(selected(), (std::set<std::string>{"tvkmMul_mm_32f", "tvkmMul_mm_32f_L"}));
    resetConditions();
    // src occurs only in the directory part of each path, so no file name matches.
    cond('m', "src");  // a directory of the path is not part of the name
    EXPECT_TRUE(selected().empty());
}

TEST_F(ConditionsTest, PatternsAreCaseSensitive)
{
    cond('f', "add");
    EXPECT_TRUE(selected().empty());
    resetConditions();
    cond('t', "timm");
    EXPECT_TRUE(selected().empty());
}

TEST_F(ConditionsTest, CountsByTargetAndKind)
{
    cond('f', "Add");
    cond('f', "+32f");
    cond('f', "=x");
    cond('m', "-mmul");
    // count(target) counts every kind for that target; the second argument narrows the count to
    // one kind.
    EXPECT_EQ(conditions.count(RC_FUNCTION), 3);
    EXPECT_EQ(conditions.count(RC_FUNCTION, RC_EQUAL), 1);
    EXPECT_EQ(conditions.count(RC_TESTCLASS), 0);
    EXPECT_EQ(conditions.count(RC_SOURCE, RC_REQUIRE), 1);
}
