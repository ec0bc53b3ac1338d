// Shared pieces of the matrix-test base tests: a test class whose hooks a
// case can set, a fixture that puts the shared matrix parameters back to
// their defaults, a walk over a test's parameter combinations, and checks
// of the test list's order over many tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/bqIStream.h"
#include "support/bqOStream.h"
#include "engine/bqSessionLink.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "data/zqmGlobals.h"
#include "data/zqmTest.h"

// zqmTest with the five hooks as plain fields.
class ProbeTest : public zqmTest {
public:
    explicit ProbeTest(const char* name, int sources = 1)
            : zqmTest(nullptr, nullptr, nullptr, nullptr, name, "tests/data/probe.cpp", "ProbeTest//ZQ_REG"),
              m_sources(sources)
    {
    }
    int useSrcCount() override { return m_sources; }
    bool useDst() override { return m_dst; }
    bool useBuffer() override { return m_buffer; }
    int bufferSize() override { return m_bufferSize; }
    bool isQuadMatrice() override { return m_quad < 0 ? zqmTest::isQuadMatrice() : m_quad != 0; }

    int m_sources;
    bool m_dst = true;
    bool m_buffer = false;
    int m_bufferSize = 0;
    int m_quad = -1;  // -1: the base's answer
};

class ZqmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        zqmInitTestParameters();
        bqSessionLink::reset();
        g_istrm.setIStream(nullptr);
        g_istrm.dataList().clear();
        m_savedLevel = g_ostrm.getOutLevel();
        g_ostrm.setOutLevel(1);
    }
    void TearDown() override
    {
        gm_pSrc.deleteMatrice();
        gm_pSrc1.deleteMatrice();
        gm_pSrc2.deleteMatrice();
        gm_pSrc3.deleteMatrice();
        gm_pDst.deleteMatrice();
        gm_pBuffer.deleteVector();
        g_istrm.dataList().clear();
        g_ostrm.setOutLevel(m_savedLevel);
        bqSessionLink::reset();
        zqmInitTestParameters();
    }

    // Names of the test's parameters in list order ("" for a placeholder).
    static std::vector<std::string> parmNames(bqTest& test)
    {
        std::vector<std::string> names;
        for (bqParameter* p : test.m_parmList)
            names.push_back(p->m_name.c_str());
        return names;
    }

    // Steps through every parameter combination as the engine's loop does;
    // returns their number.
    static int forEachCombination(bqTest& test, const std::function<void()>& visit = {})
    {
        int n = 0;
        test.m_firstIteration = true;
        while (test.canContinue()) {
            test.m_firstIteration = false;
            // A parameter listed twice would make the odometer cycle forever.
            if (++n > 10000) {
                ADD_FAILURE() << "parameter combinations never end";
                break;
            }
            if (visit)
                visit();
        }
        return n;
    }

    static std::vector<unsigned> values(bqIterator<unsigned> const& parm)
    {
        std::vector<unsigned> v;
        for (unsigned x : parm)
            v.push_back(x);
        return v;
    }

    OutputLevel m_savedLevel = 1;
};

// The order of the test list over a set of tests.  Each check gives the
// offending pairs as "earlier / later", at most the first ten of them.
namespace listOrder {

inline int sign(int v)
{
    return (v > 0) - (v < 0);
}

inline std::string pairName(bqTest const* a, bqTest const* b)
{
    return std::string(a->m_funcName.c_str()) + " / " + b->m_funcName.c_str();
}

// Pairs whose order depends on which of the two tests is asked.
inline std::vector<std::string> notOppositeBothWays(const std::vector<bqTest*>& tests)
{
    std::vector<std::string> pairs;
    for (size_t i = 0; i < tests.size() && pairs.size() < 10; ++i)
        for (size_t j = i + 1; j < tests.size() && pairs.size() < 10; ++j)
            if (sign(tests[i]->compareFunc(tests[j])) != -sign(tests[j]->compareFunc(tests[i])))
                pairs.push_back(pairName(tests[i], tests[j]));
    return pairs;
}

// The tests as the session sorts them: in the order of their source files,
// then by sortFunc.
inline std::vector<bqTest*> sortedAsTheSession(const std::vector<bqTest*>& tests)
{
    bqTestList list;
    for (bqTest* t : tests)
        list.append(t);
    list.orderBySourceFile();
    list.sortFunc();
    std::vector<bqTest*> sorted;
    for (bqTest* t : list)
        sorted.push_back(t);
    return sorted;
}

inline std::vector<std::string> namesOf(const std::vector<bqTest*>& tests)
{
    std::vector<std::string> names;
    for (bqTest* t : tests)
        names.push_back(t->m_funcName.c_str());
    return names;
}

// Pairs of a sorted list where the earlier test compares after the later
// one, or the later one before the earlier.
inline std::vector<std::string> outOfOrder(const std::vector<bqTest*>& sorted)
{
    std::vector<std::string> pairs;
    for (size_t i = 0; i < sorted.size() && pairs.size() < 10; ++i)
        for (size_t j = i + 1; j < sorted.size() && pairs.size() < 10; ++j)
            if (sorted[i]->compareFunc(sorted[j]) > 0 || sorted[j]->compareFunc(sorted[i]) < 0)
                pairs.push_back(pairName(sorted[i], sorted[j]));
    return pairs;
}

}  // namespace listOrder
