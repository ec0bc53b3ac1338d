#pragma once
// In-process access to the registered tests of a suite file: the tests in
// registration order, and one parameter combination of a test built as the
// engine builds it, so that its call wrapper, divisor and operands can be
// looked at.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/data/zqmTestSupport.h"

// The registered tests of a source file, in registration order.
inline std::vector<bqTest*> testsOfFile(const std::string& file)
{
    std::vector<bqTest*> out;
    if (pTestList)
        for (bqTest* t : *pTestList)
            if (std::string(t->m_fileName.c_str()) == file)
                out.push_back(t);
    return out;
}

inline zqmTest* registeredTest(const std::string& function)
{
    if (pTestList)
        for (bqTest* t : *pTestList)
            if (std::string(t->m_funcName.c_str()) == function)
                return dynamic_cast<zqmTest*>(t);
    return nullptr;
}

// One combination of a test: the shared parameters narrowed to single
// values ("10x20" for the size, "80" for the length), then the engine's
// steps up to the timing.  Released by the destructor.
class SuiteCombination {
public:
    SuiteCombination(
        zqmTest& test, const std::string& size, const std::string& count, const std::string& stride)
            : m_test(test)
    {
        if (size.find('x') != std::string::npos)
            gm_sizeParm.translate(size.c_str());
        else
            gm_lengthParm.translate(size.c_str());
        gm_countParm.translate(count.c_str());
        const bool is64f = std::string(test.m_funcName.c_str()).find("_64f") != std::string::npos;
        (is64f ? gm_minStrideParm_64f : gm_minStrideParm_32f).translate(stride.c_str());
        m_test.m_parmList.clear();
        m_test.canStart();
        m_test.m_firstIteration = true;
        m_built = m_test.canContinue() && m_test.initData();
    }
    ~SuiteCombination()
    {
        m_test.flushData();
        m_test.flushStart();
        m_test.m_parmList.clear();
    }
    bool built() const { return m_built; }

private:
    zqmTest& m_test;
    bool m_built = false;
};

// Every element of a matrix object in (index, row, column) order.
inline std::vector<double> elementsOf(const zqmMatrice& m)
{
    std::vector<double> v;
    for (int k = 0; k < m.m_count; ++k)
        for (int r = 0; r < m.m_height; ++r)
            for (int c = 0; c < m.m_width; ++c)
                v.push_back(m.getValue(c, r, k));
    return v;
}

inline void fillElements(zqmMatrice& m, double value)
{
    for (int k = 0; k < m.m_count; ++k)
        for (int r = 0; r < m.m_height; ++r)
            for (int c = 0; c < m.m_width; ++c)
                m.setValue(c, r, k, value);
}

// The registered call wrapper against a direct call of the library with
// the argument list written out: both start from the same marked
// destination, both must succeed, and the destinations must come out
// identical.
template <class Direct> void expectWrapperPassesTheArgumentsOf(zqmTest& test, Direct direct)
{
    fillElements(gm_pDst, 7.0);
    ASSERT_EQ(test.m_funcCall(), 0);
    const std::vector<double> byWrapper = elementsOf(gm_pDst);
    fillElements(gm_pDst, 7.0);
    ASSERT_EQ(direct(), 0);
    EXPECT_EQ(byWrapper, elementsOf(gm_pDst));
}

// The registrations of a source file against the expected names in order,
// each with the class, the empty description, the registration form, the
// entry points, the unit and the number of sources.
inline void expectRegistrations(const std::string& file, const std::vector<std::string>& names,
    const std::string& testClass, const std::string& unit, int sources)
{
    std::vector<std::string> registered;
    for (bqTest* t : testsOfFile(file)) {
        registered.push_back(t->m_funcName.c_str());
        SCOPED_TRACE(registered.back());
        EXPECT_EQ(t->m_testInfo.m_testClass.c_str(), testClass);
        EXPECT_STREQ(t->m_testInfo.m_testDescr.c_str(), "");
        EXPECT_STREQ(t->m_testInfo.m_regMacro.c_str(), "ZQ_REG");
        EXPECT_EQ(t->m_funcInit, nullptr);
        EXPECT_NE(t->m_funcCall, nullptr);
        EXPECT_NE(t->m_funcLoop, nullptr);
        EXPECT_NE(t->m_funcStat, nullptr);
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getUnit().c_str(), unit);
        EXPECT_EQ(m->useSrcCount(), sources);
    }
    EXPECT_EQ(registered, names);
}

// The names of the parameters the test registers when it starts ("" for a
// placeholder).
inline std::vector<std::string> parametersOf(zqmTest& test)
{
    test.m_parmList.clear();
    test.canStart();
    std::vector<std::string> names;
    for (bqParameter* p : test.m_parmList)
        names.push_back(p->m_name.c_str());
    test.flushStart();
    test.m_parmList.clear();
    return names;
}

// The first element of a data block, which may sit at any byte address.
template <class T> T firstElementOf(const T* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The fixture of the suite tests: the shared matrix parameters at their
// defaults around each test, registered tests by name.
class SuiteFixture : public ZqmFixture {
protected:
    static zqmTest& test(const std::string& name)
    {
        zqmTest* t = registeredTest(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
};
