#include <string>

#include <gtest/gtest.h>

#include "support/bqOStream.h"
#include "support/bqTrace.h"
#include "supportTestFiles.h"

namespace {

// Each test gets its own tracer over g_ostrm, with tracing on, and the
// stream's levels restored afterwards.
class bqTraceSteps : public testing::Test {
protected:
    void SetUp() override
    {
        m_outLevel = g_ostrm.getOutLevel();
        g_ostrm.setOutLevel(msgError | msgTrace);
    }
    void TearDown() override
    {
        g_ostrm.setOutLevel(m_outLevel);
        EXPECT_EQ(g_ostrm.levelDepth(), 0);
    }

    static std::string into(int stars, char const* name)
    {
        return std::string(stars, '*') + " trace into   " + name + "\n";
    }
    static std::string outOf(int stars, char const* name)
    {
        return std::string(stars, '*') + " trace out of " + name + "\n";
    }

    bqTrace m_trace;
    OutputLevel m_outLevel = 0;
};

}  // namespace

TEST_F(bqTraceSteps, NestedLinesCarryFivePlusDepthStars)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    m_trace.traceIn("main");
    m_trace.traceIn("run");
    m_trace.traceOut("run");
    m_trace.traceOut("main");
    EXPECT_EQ(cap.text(), into(6, "main") + into(7, "run") + outOf(7, "run") + outOf(6, "main"));
    EXPECT_TRUE(m_trace.getIndent().isEmpty());
    EXPECT_EQ(m_trace.count(), 0);
    EXPECT_EQ(g_ostrm.getMsgLevel(), msgPerformance);
}

TEST_F(bqTraceSteps, OuterTraceOutClosesInnerSteps)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    m_trace.traceIn("outer");
    m_trace.traceIn("middle");
    m_trace.traceIn("inner");
    EXPECT_STREQ(m_trace.getIndent().c_str(), "***");
    m_trace.traceOut("outer");
    EXPECT_TRUE(m_trace.getIndent().isEmpty());
    EXPECT_EQ(m_trace.count(), 0);
    EXPECT_EQ(cap.text(), into(6, "outer") + into(7, "middle") + into(8, "inner") + outOf(8, "outer"));

    // The next step starts at the top again.
    m_trace.traceIn("next");
    EXPECT_STREQ(m_trace.getIndent().c_str(), "*");
}

TEST_F(bqTraceSteps, CurrentName)
{
    EXPECT_TRUE(m_trace.getCurName().isEmpty());
    m_trace.traceIn("a");
    m_trace.traceIn("b");
    EXPECT_STREQ(m_trace.getCurName().c_str(), "b");
    m_trace.traceOut("b");
    EXPECT_STREQ(m_trace.getCurName().c_str(), "a");
    m_trace.traceIn("b");
    m_trace.traceOut("a");
    EXPECT_TRUE(m_trace.getCurName().isEmpty());
}

TEST_F(bqTraceSteps, TracingOffWritesNothingButTracks)
{
    g_ostrm.setOutLevel(msgError);
    StreamCapture<bqOStream> cap(g_ostrm);
    m_trace.traceIn("a");
    m_trace.traceIn("b");
    EXPECT_STREQ(m_trace.getIndent().c_str(), "**");
    EXPECT_EQ(m_trace.count(), 2);
    m_trace.traceOut("b");
    EXPECT_STREQ(m_trace.getIndent().c_str(), "*");
    EXPECT_EQ(cap.text(), "");
}

TEST_F(bqTraceSteps, UnknownNameClosesNothing)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    m_trace.traceIn("a");
    m_trace.traceIn("b");
    m_trace.traceOut("never-opened");
    EXPECT_STREQ(m_trace.getIndent().c_str(), "**");
    EXPECT_STREQ(m_trace.getCurName().c_str(), "b");
    m_trace.traceOut("b");
    EXPECT_EQ(cap.text(), into(6, "a") + into(7, "b") + outOf(7, "never-opened") + outOf(7, "b"));
}

TEST_F(bqTraceSteps, IndentResetStartsAtTheTopAgain)
{
    StreamCapture<bqOStream> cap(g_ostrm);
    m_trace.traceIn("left-open");
    m_trace.setIndent("");
    m_trace.traceIn("test");
    EXPECT_EQ(cap.text(), into(6, "left-open") + into(6, "test"));
}

TEST(bqTraceGlobal, StartsEmpty)
{
    EXPECT_TRUE(g_trace.getIndent().isEmpty());
    EXPECT_TRUE(g_trace.getCurName().isEmpty());
}
