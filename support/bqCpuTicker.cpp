// Clock frequency estimate against the wall clock.
#include "support/bqCpuTicker.h"

#include <cstdlib>
#include <ctime>

#include "support/bqCpu.h"
#include "support/bqRunSignals.h"

int bqCpuTicker::m_freqMHz = 0;

namespace {

const int nominal_mhz[]
    = {60, 66, 75, 90, 100, 120, 133, 150, 166, 185, 200, 220, 240, 266, 300, 333, 400, 450, 500, 530, 550,
        600, 800, 1000, 1400, 1700, 1800, 1900, 2000, 2200, 2260, 2400, 2500, 2530, 2600, 2660, 2800, 3060};

// Counter ticks over one window that ends when a whole second has passed;
// 0 once the run was told to stop.
uint64_t ticksOverSecond()
{
    uint64_t start = tvk_get_cpu_counter();
    time_t noted = time(nullptr);
    while (difftime(time(nullptr), noted) < 1.0) {
        if (bqInterruptSignal() != 0)
            return 0;
    }
    return tvk_get_cpu_counter() - start;
}

}  // namespace

int bqCpuTicker::getFreq()
{
    if (m_freqMHz != 0)
        return m_freqMHz;
    // A stopped estimate is not kept: a later call measures again.
    int const estimate = estimateCpuFreqMHz();
    if (estimate != 0)
        m_freqMHz = estimate;
    return estimate;
}

int bqSnapToNominalMHz(int estimate)
{
    int best = nominal_mhz[0];
    int bestDiff = std::abs(estimate - best);
    for (int mhz : nominal_mhz) {
        int diff = std::abs(estimate - mhz);
        if (diff < bestDiff) {
            best = mhz;
            bestDiff = diff;
        }
    }
    if (estimate > 0 && double(bestDiff) / double(estimate) < 0.03)
        return best;
    return estimate;
}

int estimateCpuFreqMHz()
{
    // A stop request ends the estimate with 0 rather than holding the run
    // for seconds.  That figure scales no result: a run told to stop starts
    // no further test.
    ticksOverSecond();  // only waits for the next change of the second
    uint64_t second = ticksOverSecond();
    uint64_t third = ticksOverSecond();
    if (bqInterruptSignal() != 0)
        return 0;
    float sum = float(second) + float(third);
    int estimate = int(double(sum) / 1e6 * 0.5);
    return bqSnapToNominalMHz(estimate);
}
