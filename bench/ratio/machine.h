// The conditions of a measurement: a quiet processor, a settled clock, and
// a way to tell when the processor slows down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eigenRatio {

// A processor's time since boot, in the units of /proc/stat: how much of
// it went idle (waiting for input or output included) and all of it.
struct CpuTimes {
    int cpu;
    uint64_t idle, total;
};

// The per-processor lines ("cpuN ...") of a /proc/stat text; the summary
// line and lines that do not parse are left out.
std::vector<CpuTimes> parseCpuTimes(const std::string& statText);

// The share of the time between two readings that each processor in
// `allowed` was idle, in the order of `allowed`; negative for a processor
// that is missing from a reading or did not advance.
std::vector<double> idleShares(
    const std::vector<CpuTimes>& before, const std::vector<CpuTimes>& after, const std::vector<int>& allowed);

// after, with the time the program itself ran on processor cpu since
// before (ownTicks, in the same units) counted as idle on it: the
// benchmark keeps the processor it measures on busy, and that is no sign
// of another process there.  Never more idle than the time that passed.
std::vector<CpuTimes> creditOwnTime(
    const std::vector<CpuTimes>& before, std::vector<CpuTimes> after, int cpu, uint64_t ownTicks);

// A processor that may be measured on: how idle it was (negative when
// that could not be read) and how long the probe took on it.
struct Candidate {
    int cpu;
    double idleShare;
    uint64_t probeTicks;
};

// The candidate to measure on: of those that ran the probe within `slack`
// of the fastest, the idlest (the lowest number among equals); -1 when
// there is no candidate.  A slow core slows every turn; another process on
// the same processor costs the few turns it interrupts.
int chooseCpu(const std::vector<Candidate>& candidates, double slack);

// Vector loads, additions and stores over three arrays in the first-level
// cache, the kind of work measured: what a slower clock, or a neighbour on
// the same physical core, takes from a program.  A virtual machine's
// processor that its own system sees idle may share a core with another
// machine's work and run far slower, and the library and the reference do
// not slow alike.
class Probe {
public:
    Probe();
    // Counter ticks of the probe on the processor the program runs on: the
    // least of several bursts, since a burst that the system interrupted is
    // longer, never shorter.
    uint64_t ticks();

private:
    std::vector<float> m_buffer;
};

// The processor the program runs on, the share of the watching time it had
// been idle (negative when that could not be read), and how much faster
// than the slowest processor it ran the probe.
struct Processor {
    int cpu;
    double idleShare;
    double speedup;
};

// Chooses the processor to measure on, and again whenever asked: each
// time it runs the probe on every processor the program may run on and
// binds the program to the idlest of the fastest (chooseCpu), idle over
// the time since the previous choice (or since it was made); when no
// processor can be bound to, to the one it runs on.  The program's own
// time on the processor it was bound to counts as idle there
// (creditOwnTime).  cpu -1 when the binding failed.
class QuietCpu {
public:
    QuietCpu();
    Processor pin(Probe& probe);

private:
    std::vector<int> m_allowed;
    std::vector<CpuTimes> m_last;
    int m_cpu = -1;           // bound to since the last reading, if any
    double m_ownSeconds = 0;  // the program's processor time at it
};

// Keeps the processor busy for about the given time, so that its clock has
// settled, and returns the counter ticks per second it measured meanwhile
// (0 when the wall clock or the counter did not advance).
double settleAndMeasureTickRate(double seconds);

}  // namespace eigenRatio
