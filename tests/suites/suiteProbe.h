#pragma once
// In-process access to the registered tests of the suite files: the tests of
// a file in registration order or one test by name, their registrations
// against what a file should register, and one parameter combination of a
// test built by the engine's own steps, so that its call wrapper, divisor
// and operands can be looked at.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/data/zqmTestSupport.h"

// The registered tests of a suite file (its source's base name, as
// "p_mmul_qx"), in registration order; as T, null where a test is not one.
template <class T = bqTest> std::vector<T*> testsOfFile(const std::string& file)
{
    std::vector<T*> out;
    if (pTestList)
        for (bqTest* t : *pTestList)
            if (file == t->m_fileName.c_str())
                out.push_back(dynamic_cast<T*>(t));
    return out;
}

// The registered test of a function, of the given suite file only when one
// is named; null when there is none or it is not a T.
template <class T = zqmTest> T* registeredTest(const std::string& function, const std::string& file = "")
{
    if (pTestList)
        for (bqTest* t : *pTestList)
            if (function == t->m_funcName.c_str() && (file.empty() || file == t->m_fileName.c_str()))
                return dynamic_cast<T*>(t);
    return nullptr;
}

// The registrations of a suite file against the expected names in order,
// each with the class, the empty description, the registration form and
// the entry points; more checks what else each test must be.
inline void expectRegistrations(const std::string& file, const std::vector<std::string>& names,
    const std::string& testClass, const std::function<void(bqTest&)>& more = {})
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
        if (more)
            more(*t);
    }
    EXPECT_EQ(registered, names);
}

// As above, each test a matrix test.
inline void expectMatrixRegistrations(const std::string& file, const std::vector<std::string>& names,
    const std::string& testClass, const std::function<void(zqmTest&)>& more = {})
{
    expectRegistrations(file, names, testClass, [&](bqTest& t) {
        zqmTest* m = dynamic_cast<zqmTest*>(&t);
        ASSERT_NE(m, nullptr);
        if (more)
            more(*m);
    });
}

// As above, with the unit and the number of sources of every test.
inline void expectRegistrations(const std::string& file, const std::vector<std::string>& names,
    const std::string& testClass, const std::string& unit, int sources)
{
    expectMatrixRegistrations(file, names, testClass, [&](zqmTest& m) {
        EXPECT_EQ(m.getUnit().c_str(), unit);
        EXPECT_EQ(m.useSrcCount(), sources);
    });
}

// One combination of a test: the shared parameters narrowed to single
// values as text ("10x20" for the size, "80" for the length, "" keeps the
// default), then the steps of a run up to its first timing, as the engine
// takes them.  Released by finish() or the destructor.
class SuiteCombination {
public:
    SuiteCombination(
        zqmTest& test, const std::string& size, const std::string& count, const std::string& stride)
            : m_test(test)
    {
        if (!size.empty())
            (size.find('x') != std::string::npos ? static_cast<bqParameter&>(gm_sizeParm) : gm_lengthParm)
                .translate(size.c_str());
        if (!count.empty())
            gm_countParm.translate(count.c_str());
        const bool is64f = std::string(test.m_funcName.c_str()).find("_64f") != std::string::npos;
        if (!stride.empty())
            (is64f ? gm_minStrideParm_64f : gm_minStrideParm_32f).translate(stride.c_str());
        m_test.beginTest();
        m_built = m_test.startParameters() && m_test.nextCombination() == bqTest::Combination::Built;
    }
    ~SuiteCombination() { finish(); }
    SuiteCombination(const SuiteCombination&) = delete;
    SuiteCombination& operator=(const SuiteCombination&) = delete;

    bool built() const { return m_built; }
    // The data released and the start undone; the parameters the start
    // registered are dropped.
    void finish()
    {
        m_test.finishSteps();
        m_test.m_parmList.clear();
    }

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

// The bytes of an operand's data block: height x stride1 in the P layout,
// else count x stride0.
inline std::vector<unsigned char> blockBytes(const zqmMatrice& m)
{
    const auto* p = static_cast<const unsigned char*>(
        m.m_pData32f ? static_cast<const void*>(m.m_pData32f) : static_cast<const void*>(m.m_pData64f));
    const size_t n
        = m.m_layout == zqmLayoutP ? size_t(m.m_height) * m.m_stride1 : size_t(m.m_count) * m.m_stride0;
    return p ? std::vector<unsigned char>(p, p + n) : std::vector<unsigned char>();
}

inline void restoreBytes(zqmMatrice& m, const std::vector<unsigned char>& bytes)
{
    void* p = m.m_pData32f ? static_cast<void*>(m.m_pData32f) : static_cast<void*>(m.m_pData64f);
    std::memcpy(p, bytes.data(), bytes.size());
}

// The registered call wrapper against a direct call of the library with
// the argument list written out: both start from the same marked
// destination, both must succeed, the wrapper must write something, and
// the destination bytes must come out identical.
template <class Direct> void expectWrapperPassesTheArgumentsOf(zqmTest& test, Direct direct)
{
    fillElements(gm_pDst, 7.0);
    const std::vector<unsigned char> before = blockBytes(gm_pDst);
    ASSERT_EQ(test.m_funcCall(), 0);
    const std::vector<unsigned char> byWrapper = blockBytes(gm_pDst);
    EXPECT_NE(byWrapper, before);
    restoreBytes(gm_pDst, before);
    ASSERT_EQ(direct(), 0);
    EXPECT_EQ(blockBytes(gm_pDst), byWrapper);
}

// The names of the parameters the test registers when it starts ("" for a
// placeholder), by the engine's steps; the start must succeed.
inline std::vector<std::string> parametersOf(zqmTest& test)
{
    test.beginTest();
    EXPECT_TRUE(test.startParameters());
    std::vector<std::string> names;
    for (bqParameter* p : test.m_parmList)
        names.push_back(p->m_name.c_str());
    test.finishSteps();
    test.m_parmList.clear();
    return names;
}

// The parameter names the base gives a test of the name's shape: the size
// parameter, "count" with an array operand, and the element stride
// ("stride0" when the source layout is P, which has it only with an array;
// "stride2" otherwise); "" for a placeholder.
inline std::vector<std::string> expectedParmNames(bool vectors, bool array, char srcLayout)
{
    const char* stride = srcLayout == 'P' ? (array ? "stride0" : "") : "stride2";
    return {vectors ? "length" : "size", array ? "count" : "", stride};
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
