// In-process probes of the matrix suites' registered tests: the tests of
// one suite file in registration order, the parameter names a test takes,
// the first parameter combination built as the engine builds it, the bytes
// of an operand's data block, and the rule by which the matrix-test base
// names a test's parameters.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/data/zqmTestSupport.h"

// The registered tests of a suite file, in list (registration) order.
inline std::vector<zqmTest*> suiteTests(const std::string& file)
{
    std::vector<zqmTest*> out;
    if (pTestList)
        for (bqTest* t : *pTestList)
            if (std::string(t->m_fileName.c_str()) == file)
                out.push_back(dynamic_cast<zqmTest*>(t));
    return out;
}

inline zqmTest* suiteTest(const std::string& file, const std::string& fn)
{
    for (zqmTest* t : suiteTests(file))
        if (t && std::string(t->m_funcName.c_str()) == fn)
            return t;
    return nullptr;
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

// The test's call wrapper and the call written out write the same
// destination bytes, and the call writes something.
template <class Direct> void expectWrapperPassesTheListOf(zqmTest* test, Direct direct)
{
    const std::vector<unsigned char> before = blockBytes(gm_pDst);
    ASSERT_EQ(test->m_funcCall(), 0);
    const std::vector<unsigned char> byWrapper = blockBytes(gm_pDst);
    EXPECT_NE(byWrapper, before);
    restoreBytes(gm_pDst, before);
    ASSERT_EQ(direct(), 0);
    EXPECT_EQ(blockBytes(gm_pDst), byWrapper);
}

// Shared parameters set to single values, then the test started and its
// first combination built; the fixture puts the parameters back.
class SuiteProbe : public ZqmFixture {
protected:
    void TearDown() override
    {
        finish();
        ZqmFixture::TearDown();
    }
    // Values as text ("10x20", "160", "250", "4"); empty keeps the default.
    bool start(zqmTest* test, const char* size, const char* length, const char* count, const char* stride)
    {
        if (*size)
            gm_sizeParm.translate(size);
        if (*length)
            gm_lengthParm.translate(length);
        if (*count)
            gm_countParm.translate(count);
        if (*stride)
            (test->m_funcName.find("_32f", 0) != bqString::npos ? gm_minStrideParm_32f : gm_minStrideParm_64f)
                .translate(stride);
        m_test = test;
        m_test->m_parmList.clear();
        if (!m_test->canStart())
            return false;
        m_test->m_firstIteration = true;
        if (!m_test->canContinue())
            return false;
        m_test->m_firstIteration = false;
        m_data = m_test->initData();
        return m_data;
    }
    void finish()
    {
        if (!m_test)
            return;
        if (m_data)
            m_test->flushData();
        m_test->flushStart();
        m_test->m_parmList.clear();
        m_test = nullptr;
        m_data = false;
    }

    zqmTest* m_test = nullptr;
    bool m_data = false;
};

// The parameter names the base gives a test of the name's shape: the size
// parameter, "count" with an array operand, and the element stride
// ("stride0" when the source layout is P, which has it only with an array;
// "stride2" otherwise); "" for a placeholder.
inline std::vector<std::string> expectedParmNames(bool vectors, bool array, char srcLayout)
{
    const char* stride = srcLayout == 'P' ? (array ? "stride0" : "") : "stride2";
    return {vectors ? "length" : "size", array ? "count" : "", stride};
}
