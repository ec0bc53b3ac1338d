#include "bench/ratio/statistics.h"

#include <algorithm>

namespace eigenRatio {

Quartiles quartiles(std::vector<double> values)
{
    if (values.empty())
        return {0, 0, 0};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values[n / 4], values[n / 2], values[std::min(n - 1, 3 * n / 4)]};
}

double spread(const Quartiles& q)
{
    return q.median > 0 ? (q.high - q.low) / 2 / q.median : 0;
}

Verdict verdictOf(double ratio)
{
    constexpr double kLevel = 0.05;
    if (ratio < 1 - kLevel)
        return Verdict::faster;
    if (ratio > 1 + kLevel)
        return Verdict::slower;
    return Verdict::level;
}

const char* verdictName(Verdict v)
{
    switch (v) {
    case Verdict::faster:
        return "faster";
    case Verdict::level:
        return "level";
    case Verdict::slower:
        return "slower";
    }
    return "?";
}

std::vector<bool> roundsToCount(const std::vector<uint64_t>& probeTicks, double slower)
{
    if (probeTicks.empty())
        return {};
    const uint64_t fastest = *std::min_element(probeTicks.begin(), probeTicks.end());
    std::vector<bool> keep;
    size_t kept = 0;
    for (uint64_t t : probeTicks) {
        keep.push_back(double(t) <= slower * double(fastest));
        kept += keep.back();
    }
    if (3 * kept < probeTicks.size())
        keep.assign(probeTicks.size(), true);
    return keep;
}

}  // namespace eigenRatio
