// The test list: order, selection, counting and the common-parameter pass.
#include "bqRunTestSupport.h"

#include <csignal>

#include "support/bqRunSignals.h"

namespace {

// A test whose run only reports a preset result.
class PresetTest : public bqTest {
public:
    // Keeps two results apart: m_preset is what run returns and m_stored is what run leaves in
    // m_result. This lets a case return UNDEFINED while m_result reads OK.
    PresetTest(bqString name, bqResult r, bqResult stored)
            : bqTest(call0, nullptr, loop1000, stat1000, name, "p.cpp", "Preset"), m_preset(r),
              m_stored(stored)
    {
    }
    PresetTest(bqString name, bqResult r) : PresetTest(name, r, r) { }
    bqResult run() override
    {
        // Counts calls, so a case can see which tests the list skipped.
        ++m_runs;
        m_result = m_stored;
        return m_preset;
    }
    bqResult m_preset, m_stored;
    int m_runs = 0;
};

// Orders by the first character only, so "a_2" and "a_1" compare equal.
class FirstLetterTest : public PresetTest {
public:
    explicit FirstLetterTest(bqString name) : PresetTest(name, BQ_RES_OK) { }
    // Compares the first bytes only; with a stable sort, tests with equal keys keep their
    // insertion order.
    int compareFunc(bqTest const* other) const override { return m_funcName[0] - other->m_funcName[0]; }
};

// Collects the function names in the list's iteration order.
std::vector<std::string> names(bqTestList& list)
{
    std::vector<std::string> v;
    for (bqTest* t : list)
        v.push_back(t->m_funcName.c_str());
    return v;
}

// Owns the tests of a list for one case.
struct OwnedList {
    bqTestList list;
    std::vector<std::unique_ptr<bqTest>> tests;
    // The vector owns each test, so it is freed when the case ends; the returned pointer lets the
    // case inspect the test after the run.
    template <class T> T* add(T* test)
    {
        tests.emplace_back(test);
        list.append(test);
        return test;
    }
};

// Stands in for the session's conditions hook. An empty filter accepts every test; otherwise the
// function name must contain the filter text.
bool acceptByName(bqConditions& c, bqTest const* t)
{
    return c.m_mustContain.empty()
        || std::string(t->m_funcName.c_str()).find(c.m_mustContain) != std::string::npos;
}

class TestList : public EngineRunFixture { };

TEST_F(TestList, SortIsStableByFunctionName)
{
    OwnedList l;
    l.add(new FirstLetterTest("b"));
    l.add(new FirstLetterTest("a_2"));
    l.add(new FirstLetterTest("c"));
    l.add(new FirstLetterTest("a_1"));
    l.list.sortFunc();
    // a_2 and a_1 compare equal, so they stay in registration order, ahead of b and c.
    EXPECT_EQ(names(l.list), (std::vector<std::string>{"a_2", "a_1", "b", "c"}));

    OwnedList byName;
    for (char const* n : {"tvkmSub", "tvkmAdd_mm", "tvkmAdd", "tvkmMul"})
        byName.add(new PresetTest(n, BQ_RES_OK));
    byName.list.sortFunc();
    // With the default comparison, "tvkmAdd" is a prefix of "tvkmAdd_mm" and sorts first.
    EXPECT_EQ(names(byName.list), (std::vector<std::string>{"tvkmAdd", "tvkmAdd_mm", "tvkmMul", "tvkmSub"}));
}

// A test of the given source file; the file decides the order, not the name.
class FileTest : public PresetTest {
public:
    // Overwrites the file name given to the base constructor, so the source file is the ordering
    // key.
    FileTest(bqString name, bqString path) : PresetTest(name, BQ_RES_OK) { m_fileName = path; }
};

TEST_F(TestList, SourceFilesFollowInDescendingByteOrderEachInItsRegistrationOrder)
{
    OwnedList l;
    // Registered in the build's order; "p_m3d_src1_qx" and "p_m3d_src10" differ
    // in the byte after "src1", "P_upper" sorts below every lower-case name.
    const std::pair<char const*, char const*> tests[] = {
        {"z_first", "p_m3d_dst_qx"},
        {"a_1", "p_msquare_qx"},
        {"m_1", "p_m3d_src1_qx"},
        {"y_second", "p_m3d_dst_qx"},
        {"b_2", "p_msquare_qx"},
        {"u", "P_upper"},
        {"x_third", "p_m3d_dst_qx"},
        {"m_2", "p_m3d_src10"},
        {"m_3", "p_m3d_src1_qx"},
    };
    for (auto const& t : tests)
        l.add(new FileTest(t.first, t.second));
    // Files come in descending byte order: p_msquare_qx, p_m3d_src1_qx, p_m3d_src10, p_m3d_dst_qx,
    // then P_upper. "s" is above "3", "_" is above "0", and "P" is below "p". Tests of one file
    // keep their registration order, such as z_first, y_second, x_third.
    l.list.orderBySourceFile();
    EXPECT_EQ(names(l.list),
        (std::vector<std::string>{"a_1", "b_2", "m_1", "m_3", "m_2", "z_first", "y_second", "x_third", "u"}));
}

TEST_F(TestList, InformationTestsMoveToTheFrontInTheirOrder)
{
    OwnedList l;
    for (char const* n : {"x", "__bqKelvoCpu", "y", "__bqOther", "z"})
        l.add(new PresetTest(n, BQ_RES_OK));
    // The two __bq tests move ahead of the rest; each group keeps its own relative order.
    l.list.startWithCpuTest();
    EXPECT_EQ(names(l.list), (std::vector<std::string>{"__bqKelvoCpu", "__bqOther", "x", "y", "z"}));
}

TEST_F(TestList, CountsResultsAndReportsErrors)
{
    // counters is m_resultCount indexed by codes 0 to 11, and error is runTests' return. For OK,
    // FUNCWRN and FUNCFAIL, slots 1, 5 and 9 count each code, while slot 6 also counts the warning
    // and slot 11 the error. Only cases holding an error code return true.
    struct Case {
        std::vector<bqResult> results;
        std::vector<int> counters;
        bool error;
    } cases[] = {
        {{BQ_RES_OK, BQ_RES_FUNCWRN, BQ_RES_FUNCFAIL}, {0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1}, true},
        {{BQ_RES_OK, BQ_RES_WARNING}, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, false},
        {{BQ_RES_FAIL}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
        {{BQ_RES_UNDEFINED}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (Case const& c : cases) {
        OwnedList l;
        int i = 0;
        for (bqResult r : c.results) {
            // A test refused in cache mode returns 0 with m_result 0.
            l.add(new PresetTest(bqString("t") + bqString(std::to_string(i++).c_str()), r));
        }
        bqConditions all;
        EXPECT_EQ(l.list.runTests(all), c.error);
        EXPECT_EQ(l.list.m_numTests, static_cast<int>(c.results.size()));
        EXPECT_EQ(std::vector<int>(l.list.m_resultCount, l.list.m_resultCount + 12), c.counters);
        // After the run no test is left marked as current.
        EXPECT_EQ(bqTestList::m_pCurrentTest, nullptr);
    }
}

TEST_F(TestList, ATestWithoutItsIniSectionIsNotCounted)
{
    OwnedList l;
    // Returns UNDEFINED with m_result OK, the pair a test gives when it has no INI section in
    // pressing mode; the list then leaves it out of m_numTests.
    l.add(new PresetTest("refused", BQ_RES_UNDEFINED, BQ_RES_OK));
    bqConditions all;
    EXPECT_FALSE(l.list.runTests(all));
    EXPECT_EQ(l.list.m_numTests, 0);
}

// A test during which the run is told to stop, as the signal handler does.
class InterruptedDuringTest : public PresetTest {
public:
    explicit InterruptedDuringTest(bqString name) : PresetTest(name, BQ_RES_OK) { }
    bqResult run() override
    {
        // Sets the flag the list checks between tests; this test itself still completes.
        bqSetInterruptSignal(SIGTERM);
        return PresetTest::run();
    }
};

TEST_F(TestList, AnInterruptStartsNoFurtherTest)
{
    OwnedList l;
    PresetTest* first = l.add(new InterruptedDuringTest("tvkmAdd_a"));
    PresetTest* second = l.add(new PresetTest("tvkmAdd_b", BQ_RES_OK));
    bqConditions all;
    StreamCapture<bqOStream> messages(g_ostrm);
    EXPECT_FALSE(l.list.runTests(all));
    // Clears the flag so it cannot stop tests in later cases.
    bqSetInterruptSignal(0);
    EXPECT_EQ(first->m_runs, 1);
    EXPECT_EQ(second->m_runs, 0);
    // The interrupted test is counted; the one never started is not.
    EXPECT_EQ(l.list.m_numTests, 1);
    EXPECT_EQ(messages.text(), "-- Interrupted by signal " + std::to_string(SIGTERM) + ": no more tests\n");
}

TEST_F(TestList, ConditionsAndTheStartFunction)
{
    // Installs the name filter as the conditions hook for every case below.
    bqSessionLink::conditionsAccept = acceptByName;
    // runs holds the expected run count of the three tests in order. With start function Mul,
    // tests before the first match are skipped. A start function matching nothing runs none.
    struct Case {
        char const* condition;
        char const* startFunc;
        std::vector<int> runs;
    } cases[] = {
        {"", "", {1, 1, 1}},
        {"Add", "", {1, 0, 1}},
        {"", "Mul", {0, 1, 1}},  // tests after the first match run unfiltered
        {"", "Nothing", {0, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + "/" + c.startFunc);
        OwnedList l;
        PresetTest* t[3] = {l.add(new PresetTest("tvkmAdd_a", BQ_RES_OK)),
            l.add(new PresetTest("tvkmMul_b", BQ_RES_OK)), l.add(new PresetTest("tvkmAdd_c", BQ_RES_OK))};
        bqConditions cond;
        cond.m_mustContain = c.condition;
        // m_startFunc is static; the fixture's SetUp resets it before the next test.
        bqTestList::m_startFunc = c.startFunc;
        EXPECT_FALSE(l.list.runTests(cond));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t[i]->m_runs, c.runs[i]) << i;
    }
}

TEST_F(TestList, HotOnlyModeRunsOnlyHotFunctions)
{
    // In this mode tobeRun accepts only names found in the list returned by the hotList hook.
    bqTest::m_hot = 2;
    // Static, so the lambda below can return its address without capturing and still fit the
    // hook's plain function type.
    static bqStringList hot;
    hot.clear();
    hot.append("tvkmHot");
    bqSessionLink::hotList = [] { return static_cast<bqStringList const*>(&hot); };
    TwoParmTest cold("tvkmCold", {1}, {1});
    TwoParmTest hotTest("tvkmHot", {1}, {1});
    bqConditions all;
    EXPECT_FALSE(cold.tobeRun(all));
    EXPECT_TRUE(hotTest.tobeRun(all));
}

TEST_F(TestList, CommonParametersKeepOnlyTheUsedOnes)
{
    // Tests register a subset of the shared parameters in canStart.
    class SharedTest : public bqTest {
    public:
        SharedTest(bqString name, std::vector<bqParameter*> parms)
                : bqTest(call0, nullptr, loop1000, stat1000, name, "p.cpp", "Shared"), m_parms(parms)
        {
        }
        // Registers its share of the common parameters each time it is started; flushStart is
        // counted so the case can see c being flushed.
        bool canStart() override
        {
            ++m_starts;
            for (bqParameter* p : m_parms)
                m_parmList.append(p);
            return true;
        }
        void flushStart() override { ++m_flushes; }
        std::vector<bqParameter*> m_parms;
        int m_starts = 0, m_flushes = 0;
    };
    // Each parameter gets one value; only their identity matters for the selection.
    bqIterator<int> size, count, layout;
    setValues(size, "size", {1});
    setValues(count, "count", {1});
    setValues(layout, "layout", {1});

    OwnedList l;
    SharedTest* a = l.add(new SharedTest("a", {&size}));
    SharedTest* b = l.add(new SharedTest("b", {&size, &count}));
    SharedTest* c = l.add(new SharedTest("c", {&count}));
    bqList<bqParameter*> common;
    common.append(&size);
    common.append(&layout);
    common.append(&count);
    bqConditions all;
    // Expected: layout, which no test registers, is dropped from common, and size and count keep
    // their order.
    l.list.selectCommonParms(all, common);

    std::vector<std::string> kept;
    for (bqParameter* p : common)
        kept.push_back(p->m_name.c_str());
    EXPECT_EQ(kept, (std::vector<std::string>{"size", "count"}));
    EXPECT_EQ(a->m_starts, 1);
    EXPECT_EQ(b->m_starts, 1);
    EXPECT_EQ(c->m_starts, 1);  // layout was never found, so the walk went on
    EXPECT_EQ(c->m_flushes, 1);
    // After the pass, c's parameter list is left empty.
    EXPECT_TRUE(c->m_parmList.isEmpty());
}

}  // namespace
