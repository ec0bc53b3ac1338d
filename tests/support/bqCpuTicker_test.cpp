// Frequency snapping, host facts and the priority switch.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/bqCpuTicker.h"
#include "support/bqHost.h"
#include "support/bqRunSignals.h"

TEST(CpuTicker, SnapsToNominalWithinThreePercent)
{
    struct Case {
        int estimate;
        int result;
    };
    const Case cases[] = {
        {2394, 2400},  // 6 away, 0.25 %
        {2900, 2900},  // nearest 2800 is 3.4 % away
        {2515, 2500},  // 15 from 2500 and 2530: the lower entry wins
        {63, 63},      // 3 from 60 and 66, but 4.8 %
        {4000, 4000},  // above the table
        {3060, 3060},
        {3100, 3060},  // 1.3 %
        {59, 60},
        {2662, 2660},
        {1, 1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(bqSnapToNominalMHz(c.estimate), c.result) << c.estimate;
}

TEST(CpuTicker, ClockFactorIsOne)
{
    EXPECT_EQ(bqCpuTicker::getClockFactor(), 1);
}

TEST(CpuTicker, CachedFrequencyIsNotMeasuredAgain)
{
    int saved = bqCpuTicker::m_freqMHz;
    bqCpuTicker::m_freqMHz = 1234;
    EXPECT_EQ(bqCpuTicker::getFreq(), 1234);  // would block for seconds if measured
    bqCpuTicker::m_freqMHz = saved;
}

// Once a stop is noted the estimate, seconds long otherwise, ends at once,
// and the figure it gives is not kept for later calls.
TEST(CpuTicker, StopRequestEndsTheEstimateAndKeepsNoFigure)
{
    int saved = bqCpuTicker::m_freqMHz;
    bqCpuTicker::m_freqMHz = 0;
    bqSetInterruptSignal(SIGTERM);
    auto const start = std::chrono::steady_clock::now();
    int const freq = bqCpuTicker::getFreq();
    auto const took = std::chrono::steady_clock::now() - start;
    bqSetInterruptSignal(0);
    EXPECT_LT(took, std::chrono::milliseconds(500));
    EXPECT_EQ(freq, 0);
    EXPECT_EQ(bqCpuTicker::m_freqMHz, 0);
    bqCpuTicker::m_freqMHz = saved;
}

TEST(HostFacts, TextsFromTheSystem)
{
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    bqOS os;
    std::string expected = std::string(u.sysname) + " (" + u.release + ", " + u.machine + ")";
    EXPECT_EQ(std::string(os.text()), expected);

    char name[1024] = {};
    gethostname(name, sizeof name - 1);
    bqHost host;
    EXPECT_STREQ(host.text(), name);
    EXPECT_GE(bqGetNumOfProcessors(), 1);
    EXPECT_EQ(bqGetNumOfProcessors(), int(sysconf(_SC_NPROCESSORS_ONLN)));
}

namespace {

int currentNice()
{
    return getpriority(PRIO_PROCESS, 0);
}

}  // namespace

TEST(Priority, SwitchAndRestoreAsRoot)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root";
    int before = currentNice();
    struct Case {
        int p;
        int nice;
    };
    const Case cases[] = {{1, -20}, {2, 0}, {3, 10}};
    for (Case const& c : cases) {
        bqSetPriority(c.p);
        EXPECT_EQ(currentNice(), c.nice) << c.p;
        bqResetPriority();
        EXPECT_EQ(currentNice(), before) << c.p;
    }
    bqSetPriority(7);  // unknown: nothing set, the restore is harmless
    EXPECT_EQ(currentNice(), before);
    bqResetPriority();
    EXPECT_EQ(currentNice(), before);
}

TEST(Priority, ZeroChangesNothingAndCancelsTheRestore)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root";
    int before = currentNice();
    bqSetPriority(3);
    bqSetPriority(0);  // forgets the saved value
    setpriority(PRIO_PROCESS, 0, 5);
    bqResetPriority();
    EXPECT_EQ(currentNice(), 5);
    setpriority(PRIO_PROCESS, 0, before);
}

TEST(Priority, OtherUsersChangeNothing)
{
    // Drop to an ordinary user in a child, so the test process keeps root.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (getuid() == 0 && setuid(65534) != 0)
            _exit(3);
        int before = currentNice();
        bqSetPriority(3);
        if (currentNice() != before)
            _exit(1);
        bqResetPriority();
        _exit(currentNice() == before ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
