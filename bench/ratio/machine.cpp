#include "bench/ratio/machine.h"

#include <sched.h>

#include <chrono>
#include <cstdint>

#include "support/bqCpu.h"

namespace eigenRatio {

int pinToCurrentCpu()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return -1;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

double settleAndMeasureTickRate(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const uint64_t startTicks = tvk_get_cpu_counter();
    double elapsed = 0;
    while (elapsed < seconds)
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t ticks = tvk_get_cpu_counter() - startTicks;
    return elapsed > 0 && ticks > 0 ? double(ticks) / elapsed : 0.0;
}

}  // namespace eigenRatio
