// Which processor the library-against-reference benchmark measures on: the
// idle times read from /proc/stat and the choice among the probed ones.
#include "bench/ratio/machine.h"

#include <gtest/gtest.h>

using namespace eigenRatio;

namespace {

// Two readings of a four-processor machine a moment apart: processor 1
// stayed idle, 0 and 3 were busy half the time, 2 all of it, and the
// summary line, a line of another kind and a short line carry no
// processor.
const char* kBefore = "cpu  400 0 400 4000 0 0 0 0 0 0\n"
                      "cpu0 100 0 100 1000 0 0 0 0 0 0\n"
                      "cpu1 100 0 100 1000 0 0 0 0 0 0\n"
                      "cpu2 100 0 100 1000 0 0 0 0 0 0\n"
                      "cpu3 100 0 100 1000 0 0 0 0 0 0\n"
                      "cpux 1 2 3 4\n"
                      "cpu5 1 2\n"
                      "intr 12345 0 0\n";
const char* kAfter = "cpu  400 0 400 4000 0 0 0 0 0 0\n"
                     "cpu0 150 0 150 1080 20 0 0 0 0 0\n"
                     "cpu1 100 0 100 1200 0 0 0 0 0 0\n"
                     "cpu2 250 0 150 1000 0 0 0 0 0 0\n"
                     "cpu3 200 0 100 1100 0 0 0 0 0 0\n"
                     "intr 12345 0 0\n";

TEST(BenchMachine, ReadsEachProcessorsIdleShareBetweenTwoReadings)
{
    const std::vector<CpuTimes> before = parseCpuTimes(kBefore), after = parseCpuTimes(kAfter);
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[2].cpu, 2);
    EXPECT_EQ(before[2].idle, 1000u);
    EXPECT_EQ(before[2].total, 1200u);
    // Waiting for input or output counts as idle (processor 0's 20); of
    // processor 4 there is no reading; readings that go back in time give
    // no share.
    const std::vector<double> shares = idleShares(before, after, {0, 1, 2, 3, 4});
    ASSERT_EQ(shares.size(), 5u);
    EXPECT_DOUBLE_EQ(shares[0], 0.5);
    EXPECT_DOUBLE_EQ(shares[1], 1.0);
    EXPECT_DOUBLE_EQ(shares[2], 0.0);
    EXPECT_DOUBLE_EQ(shares[3], 0.5);
    EXPECT_LT(shares[4], 0);
    EXPECT_LT(idleShares(after, before, {1})[0], 0);
}

// The benchmark's own time on the processor it measures on is no other
// process's: processor 2, busy for all of its 200 ticks, is as idle as an
// untouched one when all of them were the benchmark's, half idle when half
// were; more than the time that passed is not credited, and no other
// processor, nor a missing one, changes.
TEST(BenchMachine, OwnTimeOnTheBoundProcessorCountsAsIdle)
{
    const std::vector<CpuTimes> before = parseCpuTimes(kBefore), after = parseCpuTimes(kAfter);
    const struct {
        int cpu;
        uint64_t own;
        std::vector<double> shares;  // of processors 0 to 3
    } cases[] = {
        {2, 200, {0.5, 1.0, 1.0, 0.5}},
        {2, 100, {0.5, 1.0, 0.5, 0.5}},
        {2, 5000, {0.5, 1.0, 1.0, 0.5}},
        {3, 100, {0.5, 1.0, 0.0, 1.0}},
        {2, 0, {0.5, 1.0, 0.0, 0.5}},
        {-1, 200, {0.5, 1.0, 0.0, 0.5}},
        {7, 200, {0.5, 1.0, 0.0, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cpu " << c.cpu << ", own " << c.own);
        const std::vector<double> shares
            = idleShares(before, creditOwnTime(before, after, c.cpu, c.own), {0, 1, 2, 3});
        ASSERT_EQ(shares.size(), 4u);
        for (size_t i = 0; i < shares.size(); ++i)
            EXPECT_DOUBLE_EQ(shares[i], c.shares[i]) << "processor " << i;
    }
}

TEST(BenchMachine, ChoosesTheIdlestOfTheFastestProcessors)
{
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        int chosen;
    } cases[] = {
        {"the idlest, all equally fast", {{0, 0.2, 1000}, {1, 0.9, 1000}, {2, 0.5, 1000}}, 1},
        {"a slow core loses to a busy fast one", {{0, 1.0, 1700}, {1, 0.0, 1000}}, 1},
        {"within the slack, the idler one", {{0, 0.1, 1000}, {1, 0.8, 1040}, {2, 1.0, 1100}}, 1},
        {"the lowest number among equals", {{3, 0.5, 1000}, {1, 0.5, 1000}}, 1},
        {"an unknown idle share counts least", {{0, -1, 1000}, {1, 0.0, 1000}}, 1},
        {"none", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseCpu(c.candidates, 0.05), c.chosen);
    }
}

}  // namespace
