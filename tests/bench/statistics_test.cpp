// What the library-against-reference table says of a row's repetitions.
#include "bench/ratio/statistics.h"

#include <gtest/gtest.h>

using namespace eigenRatio;

namespace {

TEST(BenchStatistics, QuartilesAndSpreadOfTheRepetitions)
{
    // Unsorted, an odd count: the middle value and the ones a quarter and
    // three quarters up; the spread is half their distance over the median.
    const Quartiles q = quartiles({1.3, 0.9, 1.0, 5.0, 1.1, 1.2, 0.1});
    EXPECT_DOUBLE_EQ(q.low, 0.9);
    EXPECT_DOUBLE_EQ(q.median, 1.1);
    EXPECT_DOUBLE_EQ(q.high, 1.3);
    EXPECT_NEAR(spread(q), 0.2 / 1.1, 1e-12);
    const Quartiles one = quartiles({2.0});
    EXPECT_DOUBLE_EQ(one.low, 2.0);
    EXPECT_DOUBLE_EQ(one.high, 2.0);
    EXPECT_DOUBLE_EQ(spread(one), 0.0);
}

TEST(BenchStatistics, LevelMeansWithinFivePercent)
{
    struct Case {
        double ratio;
        Verdict verdict;
    } cases[] = {{0.5, Verdict::faster}, {0.949, Verdict::faster}, {0.95, Verdict::level},
        {1.0, Verdict::level}, {1.05, Verdict::level}, {1.051, Verdict::slower}, {2.0, Verdict::slower}};
    for (const Case& c : cases)
        EXPECT_EQ(verdictOf(c.ratio), c.verdict) << c.ratio;
    EXPECT_STREQ(verdictName(Verdict::level), "level");
}

TEST(BenchStatistics, RoundsOnASlowedProcessorAreSetAside)
{
    // 10 % slower than the fastest still counts, more does not.
    EXPECT_EQ(roundsToCount({1000, 1100, 1101, 1000, 2000, 1050}, 1.1),
        (std::vector<bool>{true, true, false, true, false, true}));
    // Fewer than a third left: the processor was slow most of the time, and
    // every round counts.
    EXPECT_EQ(roundsToCount({1000, 2000, 2000, 2000}, 1.1), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(roundsToCount({}, 1.1).empty());
}

}  // namespace
