#include "bench/ratio/machine.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>
#include <x86intrin.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>

#include "support/bqCpu.h"

namespace eigenRatio {
namespace {

std::string readProcStat()
{
    std::ifstream in("/proc/stat");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<int> allowedCpus()
{
    std::vector<int> cpus;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

int pinTo(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
}

const CpuTimes* find(const std::vector<CpuTimes>& times, int cpu)
{
    for (const CpuTimes& t : times)
        if (t.cpu == cpu)
            return &t;
    return nullptr;
}

}  // namespace

std::vector<CpuTimes> parseCpuTimes(const std::string& statText)
{
    std::vector<CpuTimes> times;
    std::istringstream lines(statText);
    std::string line;
    while (std::getline(lines, line)) {
        // "cpuN user nice system idle iowait irq softirq steal ...".
        if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        std::istringstream fields(line.substr(3));
        CpuTimes t{0, 0, 0};
        uint64_t value[8] = {};
        if (!(fields >> t.cpu))
            continue;
        int n = 0;
        while (n < 8 && fields >> value[n])
            ++n;
        if (n < 4)
            continue;
        t.idle = value[3] + value[4];  // idle and iowait (0 where the field is missing)
        for (int i = 0; i < n; ++i)
            t.total += value[i];
        times.push_back(t);
    }
    return times;
}

std::vector<double> idleShares(
    const std::vector<CpuTimes>& before, const std::vector<CpuTimes>& after, const std::vector<int>& allowed)
{
    std::vector<double> shares;
    for (int cpu : allowed) {
        const CpuTimes *b = find(before, cpu), *a = find(after, cpu);
        shares.push_back(!b || !a || a->total <= b->total || a->idle < b->idle
                ? -1.0
                : double(a->idle - b->idle) / double(a->total - b->total));
    }
    return shares;
}

std::vector<CpuTimes> creditOwnTime(
    const std::vector<CpuTimes>& before, std::vector<CpuTimes> after, int cpu, uint64_t ownTicks)
{
    const CpuTimes* b = find(before, cpu);
    for (CpuTimes& a : after)
        if (a.cpu == cpu && b && a.total >= b->total && a.idle >= b->idle)
            a.idle = std::min(a.idle + ownTicks, b->idle + (a.total - b->total));
    return after;
}

int chooseCpu(const std::vector<Candidate>& candidates, double slack)
{
    uint64_t fastest = UINT64_MAX;
    for (const Candidate& c : candidates)
        fastest = std::min(fastest, c.probeTicks);
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        if (double(c.probeTicks) > (1 + slack) * double(fastest))
            continue;
        if (!best || c.idleShare > best->idleShare || (c.idleShare == best->idleShare && c.cpu < best->cpu))
            best = &c;
    }
    return best ? best->cpu : -1;
}

Probe::Probe() : m_buffer(3 * 1024, 1.0f) { }

uint64_t Probe::ticks()
{
    constexpr int kRun = 1024;
    float* a = m_buffer.data();
    float* b = a + kRun;
    float* d = b + kRun;
    uint64_t least = UINT64_MAX;
    for (int burst = 0; burst < 16; ++burst) {
        const uint64_t t0 = tvk_get_cpu_counter();
        for (int round = 0; round < 20; ++round)
            for (int i = 0; i < kRun; i += 4)
                _mm_storeu_ps(d + i, _mm_add_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
        asm volatile("" ::: "memory");
        least = std::min(least, tvk_get_cpu_counter() - t0);
    }
    return least;
}

namespace {

// Processors that ran the probe within this share of the fastest count as
// fast.
constexpr double kProbeSlack = 0.05;

}  // namespace

namespace {

double ownProcessorSeconds()
{
    timespec t{};
    return clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) == 0 ? double(t.tv_sec) + 1e-9 * double(t.tv_nsec)
                                                            : 0.0;
}

}  // namespace

QuietCpu::QuietCpu()
        : m_allowed(allowedCpus()), m_last(parseCpuTimes(readProcStat())), m_ownSeconds(ownProcessorSeconds())
{
}

Processor QuietCpu::pin(Probe& probe)
{
    std::vector<CpuTimes> now = parseCpuTimes(readProcStat());
    const double ownSeconds = ownProcessorSeconds();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const uint64_t ownTicks = ticksPerSecond > 0 && ownSeconds > m_ownSeconds
        ? uint64_t((ownSeconds - m_ownSeconds) * double(ticksPerSecond))
        : 0;
    const std::vector<double> shares
        = idleShares(m_last, creditOwnTime(m_last, now, m_cpu, ownTicks), m_allowed);
    m_last = std::move(now);
    m_ownSeconds = ownSeconds;
    std::vector<Candidate> candidates;
    uint64_t slowest = 0;
    for (size_t i = 0; i < m_allowed.size(); ++i) {
        if (pinTo(m_allowed[i]) < 0)
            continue;
        probe.ticks();  // warm on this processor
        candidates.push_back({m_allowed[i], shares[i], probe.ticks()});
        slowest = std::max(slowest, candidates.back().probeTicks);
    }
    const int cpu = chooseCpu(candidates, kProbeSlack);
    Processor chosen{-1, -1, 1};
    if (cpu < 0) {
        const int current = sched_getcpu();
        chosen.cpu = current < 0 ? -1 : pinTo(current);
    }
    for (const Candidate& c : candidates)
        if (c.cpu == cpu)
            chosen = {pinTo(cpu), c.idleShare, double(slowest) / double(std::max<uint64_t>(1, c.probeTicks))};
    m_cpu = chosen.cpu;
    return chosen;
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
