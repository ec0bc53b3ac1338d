#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "support/bqRunSignals.h"

namespace {

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The run's handlers for one test; the runner's dispositions, its standard
// input (a stop ends it) and a clear note afterwards.
class RunSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            sigaction(kInterrupts[i], nullptr, &m_saved[i]);
        sigaction(SIGPIPE, nullptr, &m_savedPipe);
        m_savedInput = dup(STDIN_FILENO);
        fresh();
    }
    // As at the start of a run: nothing noted, every handler installed.
    static void fresh()
    {
        bqSetInterruptSignal(0);
        bqInstallRunSignals();
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            sigaction(kInterrupts[i], &m_saved[i], nullptr);
        sigaction(SIGPIPE, &m_savedPipe, nullptr);
        if (m_savedInput >= 0) {
            dup2(m_savedInput, STDIN_FILENO);
            close(m_savedInput);
        }
        bqSetInterruptSignal(0);
    }

    struct sigaction m_saved[3];
    struct sigaction m_savedPipe;
    int m_savedInput = -1;
};

// Where a stop landed: 0 the body ran to its end, 1 the stop point.
template <class F> int landing(F&& body)
{
    bqStopPoint stop;
    if (sigsetjmp(stop.point(), 1) != 0)
        return 1;
    stop.arm();
    body();
    return 0;
}

}  // namespace

TEST_F(RunSignals, TheFirstSignalIsNotedTheSecondOfItsKindEndsTheProcess)
{
    for (int sig : kInterrupts) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                raise(sig);
                if (bqInterruptSignal() != sig)
                    std::_Exit(1);
                raise(sig);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(sig), "");
    }
}

TEST_F(RunSignals, ASignalOfAnotherKindIsOnlyNoted)
{
    raise(SIGTERM);
    raise(SIGINT);
    raise(SIGHUP);
    EXPECT_EQ(bqInterruptSignal(), SIGTERM);
}

// A console read that begins only after the signal finds its input at the
// end instead of waiting for an answer.  The writing end stays open, so the
// read would wait for ever: the alarm ends that wait as a failure.
TEST_F(RunSignals, AStopEndsStandardInput)
{
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0 || dup2(fds[0], STDIN_FILENO) < 0)
                std::_Exit(2);
            alarm(5);
            raise(SIGTERM);
            char c;
            std::_Exit(read(STDIN_FILENO, &c, 1) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RunSignals, AStopLeavesTheOpenWindowOnly)
{
    struct Case {
        const char* what;
        bool notedBefore;  // the signal came before the window opened
        bool open;         // the window is open when it comes
        int landed;
    } cases[] = {
        {"inside the window", false, true, 1},
        {"before the window", true, true, 1},
        {"after the window", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        volatile bool passed = false;
        const int landed = landing([&] {
            if (c.notedBefore)
                raise(SIGTERM);
            bqOpenStopWindow();
            if (!c.open)
                bqCloseStopWindow();
            raise(SIGTERM);
            passed = true;
            bqCloseStopWindow();
        });
        EXPECT_EQ(landed, c.landed);
        EXPECT_EQ(passed, c.landed == 0);
        EXPECT_EQ(bqInterruptSignal(), SIGTERM);
        // The point is gone with its frame: a later window leads nowhere.
        bqOpenStopWindow();
        bqCloseStopWindow();
    }
}

TEST_F(RunSignals, WithoutAStopPointTheWindowDoesNothing)
{
    bqOpenStopWindow();
    raise(SIGTERM);
    bqCloseStopWindow();
    EXPECT_EQ(bqInterruptSignal(), SIGTERM);
}

TEST_F(RunSignals, AFillAfterAStopDoesNothing)
{
    long long done = 0;
    bqStoppablePieces(3 << 20, [&](long long from, long long to) { done += to - from; });
    EXPECT_EQ(done, 3 << 20);
    bqSetInterruptSignal(SIGTERM);
    done = 0;
    bqStoppablePieces(3 << 20, [&](long long from, long long to) { done += to - from; });
    EXPECT_EQ(done, 0);
}
