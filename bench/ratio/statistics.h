// What the table says of a row's repetitions.
#pragma once

#include <cstdint>
#include <vector>

namespace eigenRatio {

// The middle value (of an odd count; the upper middle of an even one) and
// the values a quarter and three quarters of the way up, by rank.
struct Quartiles {
    double low, median, high;
};
Quartiles quartiles(std::vector<double> values);

// Half the distance between the quartiles, as a share of the median: how
// far the repetitions stray from the figure printed.
double spread(const Quartiles& q);

// The library against the reference: level when the ratio is within 5 %
// of 1.
enum class Verdict { faster, level, slower };
Verdict verdictOf(double ratio);
const char* verdictName(Verdict v);

// Of rounds of repetitions, each with the ticks of the probe taken around
// it, the ones to count: those whose probe took at most `slower` times the
// fastest round's, the others having run on a processor slowed meanwhile;
// all of them when fewer than a third would be left.
std::vector<bool> roundsToCount(const std::vector<uint64_t>& probeTicks, double slower);

}  // namespace eigenRatio
