// Shared pieces of the test-object, test-list and report tests: a stand-in
// for the session's run conditions, and small test classes with synthetic
// entry points.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/bqCStream.h"
#include "support/bqIStream.h"
#include "support/bqOStream.h"
#include "support/bqCpuTicker.h"
#include "support/bqTrace.h"
#include "engine/bqIterator.h"
#include "engine/bqSessionLink.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "engine/bqTool.h"
#include "tests/common/streamCapture.h"

// The session defines the real run conditions; engine tests link without it,
// so this program has its own: a name filter.
class bqConditions {
public:
    std::string m_mustContain;
};

// Restores the x87 control word and MXCSR that a test's signals may change.
class FpuStateKeeper {
public:
    FpuStateKeeper()
    {
        __asm__ volatile("fnstcw %0" : "=m"(m_cw));
        __asm__ volatile("stmxcsr %0" : "=m"(m_mxcsr));
    }
    ~FpuStateKeeper()
    {
        __asm__ volatile("fnclex");
        __asm__ volatile("fldcw %0" : : "m"(m_cw));
        __asm__ volatile("ldmxcsr %0" : : "m"(m_mxcsr));
    }

private:
    unsigned short m_cw;
    unsigned int m_mxcsr;
};

// Fixture state every engine-run test starts from: output level, tables of
// one function and two parameter columns, manual timing of 10 loops, a
// known clock frequency, default session hooks, no INI file.
class EngineRunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        m_savedOutLevel = g_ostrm.getOutLevel();
        g_ostrm.setOutLevel(1);
        bqSessionLink::reset();
        bqCpuTicker::m_freqMHz = 1000;
        m_savedTool = g_tool;
        g_tool = bqTool();
        g_tool.setMethodLoop(10);
        bqTest::m_hot = 0;
        bqTest::m_cache = false;
        bqTest::m_pressing = false;
        bqTest::m_numParmsColm = 3;
        bqTest::m_numResultColm = 5;
        bqTestList::m_startFunc = bqString();
        g_istrm.setIStream(nullptr);
    }
    void TearDown() override
    {
        g_tool = m_savedTool;
        g_ostrm.setOutLevel(m_savedOutLevel);
        bqSessionLink::reset();
    }

    OutputLevel m_savedOutLevel = 1;
    bqTool m_savedTool;
    FpuStateKeeper m_fpu;
};

// ---- synthetic entry points: 1000 clocks per call ------------------------

inline bqResult loop1000(int n, long long* clocks)
{
    *clocks = 1000LL * n;
    return BQ_RES_OK;
}

inline bqResult stat1000(int* count, long long* clocks)
{
    if (*count < 1)
        *count = 1;
    *clocks = 1000LL * *count;
    return BQ_RES_OK;
}

inline int call0()
{
    return 0;
}

// An int list parameter with the given values.
inline void setValues(bqIterator<int>& parm, char const* name, std::vector<int> const& values)
{
    parm.init(name);
    for (int v : values)
        parm.add(v);
}

// A test of two list parameters A and B; records what the run did.  The
// hooks let a case make a step fail in its own way.
class TwoParmTest : public bqTest {
public:
    TwoParmTest(bqString name, std::vector<int> a, std::vector<int> b, funcLoop loop = loop1000)
            : bqTest(call0, nullptr, loop, stat1000, name, "src/dir/p_two_qx.cpp",
                "TimmTwo/two parameters/ZQ_REG"),
              m_aValues(std::move(a)), m_bValues(std::move(b))
    {
    }

    bool canStart() override
    {
        ++m_canStarts;
        setValues(m_a, "A", m_aValues);
        setValues(m_b, "B", m_bValues);
        m_parmList.append(&m_a);
        m_parmList.append(&m_b);
        return m_startOk;
    }
    void flushStart() override { ++m_flushStarts; }
    bool initData() override
    {
        m_combinations.emplace_back(m_a.value(), m_b.value());
        ++m_dataBuilt;
        if (m_onInitData)
            m_onInitData(*this);
        return true;
    }
    void flushData() override { ++m_dataReleased; }
    void endTest() override { ++m_endTests; }

    std::vector<int> m_aValues, m_bValues;
    bqIterator<int> m_a, m_b;
    bool m_startOk = true;
    std::function<void(TwoParmTest&)> m_onInitData;
    std::vector<std::pair<int, int>> m_combinations;
    int m_canStarts = 0, m_flushStarts = 0, m_dataBuilt = 0, m_dataReleased = 0, m_endTests = 0;
};

// A test without parameters.
class NoParmTest : public bqTest {
public:
    explicit NoParmTest(bqString name)
            : bqTest(call0, nullptr, loop1000, stat1000, name, "p_none_qx.cpp", "TimmNone//ZQ_REG")
    {
    }
    bool initData() override
    {
        ++m_dataBuilt;
        return true;
    }
    int m_dataBuilt = 0;
};

// The start time of the report tests, and their box's rule.
constexpr time_t kStart = 1700000000;  // Tue Nov 14 22:13:20 2023 UTC
char const* const kRule = "+-----------------------------------------------------------------------------+\n";
