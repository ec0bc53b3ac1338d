// Times the stand-in library's hot functions against what a user would
// write instead (Eigen 3.4 fixed-size code; for the rotation a direct write
// of the 16 floats), side by side on the same packed data, with the same
// loop, on one processor, and prints clocks per call, their ratio, how far
// the repetitions spread, and whether the library is faster, level (within
// 5 %) or slower.  Where Eigen offers several forms of the same product,
// the library is compared with the fastest.  Target: library / reference
// at most 1.5.
//
// A shared machine disturbs a measurement: another process on the same
// processor, and, on a virtual machine, a physical core that slows down
// because another machine's work shares it; the library and the reference
// do not slow alike, so the ratios move with it.  So the program runs on
// the idlest of the processors that ran a probe fastest, chosen before the
// run and again every few rounds of repetitions; each repetition takes
// each side twice, in the order library, reference and back, a short turn
// each, so that what disturbs a repetition weighs on both sides alike; a
// probe before and after each round tells whether the processor ran
// slower meanwhile, and such rounds are set aside; each row's ratio is the
// median of its repetitions'.
//
// Both sides must first agree on their results: a mismatch fails the run
// (exit 1), as does a library call that returns an error.  A missed target
// is a figure to read, not a failure: timings depend on the machine.
//
//   bench_eigenRatio          check, then time and print the table
//   bench_eigenRatio --check  check only
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include "bench/ratio/case.h"
#include "bench/ratio/machine.h"
#include "bench/ratio/statistics.h"

using namespace eigenRatio;

namespace {

constexpr int kRepetitions = 41;
constexpr double kTurnSeconds = 100e-6;  // one side's turn, twice per repetition
constexpr double kIdleWatchSeconds = 0.2;
// The processor is chosen again after so many rounds: a physical core that
// another machine's work slows down may be another one a second later.
constexpr int kRoundsPerChoice = 8;
// A round whose probe took longer than this times the fastest round's ran
// on a slowed processor; when fewer than a third of the rounds are left,
// all count.
constexpr double kSlowRound = 1.1;
constexpr double kTargetRatio = 1.5;

// Enough calls for one turn to last about `ticks`; 0 when a call failed
// (its status in *status).  Each size is timed three times and the least
// reading counts: an interruption lengthens a reading, never shortens it,
// and a count taken from a lengthened one would make every turn too short.
int callsFor(Case& c, int side, double ticks, int* status)
{
    for (int calls = 1;; calls *= 2) {
        uint64_t least = UINT64_MAX;
        for (int i = 0; i < 3; ++i) {
            const Timed t = c.time(side, calls);
            if (t.status != 0) {
                *status = t.status;
                return 0;
            }
            least = std::min(least, t.ticks);
        }
        if (double(least) >= ticks / 4 || calls >= (1 << 24))
            return std::max(1, int(std::ceil(calls * ticks / std::max<double>(1.0, double(least)))));
    }
}

struct Row {
    std::vector<int> calls;                   // per side
    std::vector<std::vector<double>> clocks;  // per side, per repetition: per call
    int status = 0;
};

// One repetition of a case: every side twice, in the order 0, 1, .. and
// back, so that a disturbance that grows or fades during the repetition
// weighs on every side alike.  A failed call leaves its status in the row.
void repeatOnce(Case& c, Row& row)
{
    const int sides = c.sides();
    std::vector<uint64_t> ticks(size_t(sides), 0);
    for (int turn = 0; turn < 2 * sides; ++turn) {
        const int side = turn < sides ? turn : 2 * sides - 1 - turn;
        const Timed t = c.time(side, row.calls[size_t(side)]);
        if (t.status != 0) {
            row.status = t.status;
            return;
        }
        ticks[size_t(side)] += t.ticks;
    }
    for (int side = 0; side < sides; ++side)
        row.clocks[size_t(side)].push_back(double(ticks[size_t(side)]) / (2.0 * row.calls[size_t(side)]));
}

bool checkAll(const std::vector<std::unique_ptr<Case>>& cases)
{
    bool agree = true;
    for (const auto& c : cases) {
        const std::string why = c->mismatch();
        if (!why.empty()) {
            std::fprintf(
                stderr, "MISMATCH %s, order %d: %s\n", c->function().c_str(), c->order(), why.c_str());
            agree = false;
        }
    }
    return agree;
}

double median(const std::vector<double>& v)
{
    return quartiles(v).median;
}

// The values of the rounds counted.
std::vector<double> counted(const std::vector<double>& values, const std::vector<bool>& keep)
{
    std::vector<double> kept;
    for (size_t r = 0; r < values.size() && r < keep.size(); ++r)
        if (keep[r])
            kept.push_back(values[r]);
    return kept;
}

int run(bool checkOnly)
{
    Probe probe;
    QuietCpu quiet;
    if (!checkOnly)
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleWatchSeconds));
    const Processor processor = quiet.pin(probe);
    if (processor.cpu < 0) {
        std::fprintf(stderr, "cannot bind the program to one processor\n");
        return 1;
    }
    const std::vector<std::unique_ptr<Case>> cases = allCases();
    if (!checkAll(cases))
        return 1;
    std::printf("self-check: library and reference agree in all %zu cases\n", cases.size());
    if (checkOnly)
        return 0;

    const double tickRate = settleAndMeasureTickRate(0.3);
    if (tickRate <= 0) {
        std::fprintf(stderr, "the counter does not advance\n");
        return 1;
    }
    const double turnTicks = kTurnSeconds * tickRate;

    std::vector<Row> rows(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        Row& row = rows[i];
        const int sides = cases[i]->sides();
        row.clocks.resize(size_t(sides));
        for (int side = 0; side < sides && row.status == 0; ++side)
            row.calls.push_back(callsFor(*cases[i], side, turnTicks, &row.status));
    }

    // A first round to warm every side, then the rounds that count, each a
    // repetition of every case in turn, between two probes.
    for (size_t i = 0; i < cases.size(); ++i)
        if (rows[i].status == 0)
            repeatOnce(*cases[i], rows[i]);
    for (Row& row : rows)
        for (std::vector<double>& clocks : row.clocks)
            clocks.clear();
    std::vector<uint64_t> roundProbes;
    std::vector<int> roundCpus;
    int cpu = processor.cpu;
    for (int r = 0; r < kRepetitions; ++r) {
        if (r > 0 && r % kRoundsPerChoice == 0) {
            const Processor again = quiet.pin(probe);
            if (again.cpu >= 0)
                cpu = again.cpu;
        }
        roundCpus.push_back(cpu);
        const uint64_t before = probe.ticks();
        for (size_t i = 0; i < cases.size(); ++i)
            if (rows[i].status == 0)
                repeatOnce(*cases[i], rows[i]);
        roundProbes.push_back(std::max(before, probe.ticks()));
    }
    const std::vector<bool> keep = roundsToCount(roundProbes, kSlowRound);
    const int kept = int(std::count(keep.begin(), keep.end(), true));

    std::printf("library against reference: clocks (counter ticks) per call, median of %d repetitions, "
                "each side twice for about %.0f us in each\n",
        kept, kTurnSeconds * 1e6);
    std::printf("on processor %d, which ran a probe %.2f times as fast as the slowest", processor.cpu,
        processor.speedup);
    if (processor.idleShare >= 0)
        std::printf(" and was idle %.0f %% of the %.1f s before the run", 100 * processor.idleShare,
            kIdleWatchSeconds);
    std::printf("; chosen again every %d rounds:", kRoundsPerChoice);
    for (size_t r = 0; r < roundCpus.size(); r += kRoundsPerChoice)
        std::printf(" %d", roundCpus[r]);
    std::printf("\n");
    std::printf("packed standard layout, %d operands per array call; reference: Eigen 3.4 fixed-size code, "
                "its fastest "
                "form of a product (named at the end of its row), for tvkmRotationX_m4_32f a direct write\n",
        kCount);
    if (kept < kRepetitions)
        std::printf("%d of %d rounds set aside: the processor ran them more than %.0f %% slower than the "
                    "fastest\n",
            kRepetitions - kept, kRepetitions, 100 * (kSlowRound - 1));
    std::printf(
        "ratio: median of the repetitions' library / reference; spread: half the distance between their "
        "quartiles; level: within 5 %%\n\n");
    std::printf("%-30s %5s %10s %10s %7s %8s  %-7s target %.1f\n", "function", "order", "library",
        "reference", "ratio", "spread", "", kTargetRatio);
    int met = 0, failed = 0;
    int verdicts[3] = {0, 0, 0};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = *cases[i];
        const Row& row = rows[i];
        std::printf("%-30s %5d ", c.function().c_str(), c.order());
        if (row.status != 0) {
            std::printf("FAILED: status %d\n", row.status);
            ++failed;
            continue;
        }
        std::vector<std::vector<double>> clocks;
        for (const std::vector<double>& side : row.clocks)
            clocks.push_back(counted(side, keep));
        int best = 1;
        for (int side = 2; side < c.sides(); ++side)
            if (median(clocks[size_t(side)]) < median(clocks[size_t(best)]))
                best = side;
        std::vector<double> ratios;
        for (size_t r = 0; r < clocks[0].size(); ++r)
            ratios.push_back(clocks[0][r] / clocks[size_t(best)][r]);
        const Quartiles q = quartiles(ratios);
        const Verdict v = verdictOf(q.median);
        ++verdicts[int(v)];
        const bool ok = q.median <= kTargetRatio;
        met += ok;
        const std::string form = c.formName(best);
        std::printf("%10.1f %10.1f %7.2f %6.1f %%  %-7s %s%s%s\n", median(clocks[0]),
            median(clocks[size_t(best)]), q.median, 100 * spread(q), verdictName(v), ok ? "MET" : "MISSED",
            form.empty() ? ""
                : ok     ? "     "
                         : "  ",
            form.c_str());
    }
    std::printf("\ntargets met: %d of %zu\n", met, cases.size() - failed);
    std::printf("library faster: %d, level: %d, slower: %d\n", verdicts[int(Verdict::faster)],
        verdicts[int(Verdict::level)], verdicts[int(Verdict::slower)]);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool checkOnly = argc == 2 && std::strcmp(argv[1], "--check") == 0;
    if (argc > 2 || (argc == 2 && !checkOnly)) {
        std::fprintf(stderr, "usage: %s [--check]\n", argv[0]);
        return 2;
    }
    try {
        return run(checkOnly);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
