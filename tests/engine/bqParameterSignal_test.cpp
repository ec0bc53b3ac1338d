// A signal while a parameter's text is applied.  Kept in a file of its own:
// the block that the jump back strands is suppressed by this file's name in
// .ci/lsan.supp, so no leak of any other test can hide behind it.
#include <gtest/gtest.h>

#include <csignal>

#include "bqParamTestSupport.h"
#include "engine/bqDefault.h"
#include "engine/bqParameter.h"
#include "support/tsSignal.h"

namespace {

class FromIStreamSignal : public ::testing::Test {
protected:
    DataItems items;
    OstrmCapture capture{127};
};

// Raises a floating-point signal while its text is applied.
class FaultingParm : public bqDefault<int> {
public:
    FaultingParm() : bqDefault<int>(4, "faulty", "") { }
    void translate(bqString text) override
    {
        std::raise(SIGFPE);
        bqDefault<int>::translate(text);
    }
};

TEST_F(FromIStreamSignal, SignalDuringLookupBecomesAReportedError)
{
    items.set("faulty", "9");
    sigjmp_buf* const enclosing = tsSignal::m_jmpbuf;
    FaultingParm parm;
    // The jump back to the guard skips the destructors of the frames between
    // (here the copy of the text given to translate): .ci/lsan.supp names
    // this file for that block.
    parm.fromIStream(g_istrm);
    EXPECT_EQ(4, parm.value());
    EXPECT_EQ(
        "-FP error, such as overflow, division by zero, invalid operation.\n faulty = 4\n", capture.text());
    EXPECT_EQ(enclosing, tsSignal::m_jmpbuf) << "the reader's guard must give way when it returns";

    // A second signal of the same kind is caught as well.
    parm.fromIStream(g_istrm);
    EXPECT_EQ(4, parm.value());
}

}  // namespace
