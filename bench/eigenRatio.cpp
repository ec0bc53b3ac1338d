// Times the stand-in library's hot functions against what a user would
// write instead (Eigen 3.4 fixed-size code; for the rotation a direct write
// of the 16 floats), side by side on the same packed data, with the same
// loop, on one processor, and prints clocks per call and their ratio.
// Target: library / reference at most 1.5.
//
// Both sides must first agree on their results: a mismatch fails the run
// (exit 1), as does a library call that returns an error.  A missed target
// is a figure to read, not a failure: timings depend on the machine.
//
//   bench_eigenRatio          check, then time and print the table
//   bench_eigenRatio --check  check only
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "bench/ratio/case.h"
#include "bench/ratio/machine.h"

using namespace eigenRatio;

namespace {

constexpr int kRepetitions = 31;
constexpr double kRepetitionSeconds = 500e-6;  // each repetition well over 20 us
constexpr double kTargetRatio = 1.5;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];  // an odd count of repetitions
}

// Enough calls for one repetition to last about `ticks`; 0 when a call
// failed (its status in *status).
int callsFor(Case& c, Side side, double ticks, int* status)
{
    for (int calls = 1;; calls *= 2) {
        const Timed t = c.time(side, calls);
        if (t.status != 0) {
            *status = t.status;
            return 0;
        }
        if (double(t.ticks) >= ticks / 4 || calls >= (1 << 24))
            return std::max(1, int(std::ceil(1.1 * calls * ticks / std::max<double>(1.0, double(t.ticks)))));
    }
}

struct Row {
    int calls[2] = {0, 0};
    std::vector<double> clocks[2];  // per call, one per repetition
    int status = 0;
};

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

int run(bool checkOnly)
{
    const int cpu = pinToCurrentCpu();
    if (cpu < 0) {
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
    const double repetitionTicks = kRepetitionSeconds * tickRate;

    std::vector<Row> rows(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        for (Side side : {Side::library, Side::reference})
            rows[i].calls[int(side)] = callsFor(*cases[i], side, repetitionTicks, &rows[i].status);

    // Repetitions go round all cases in turn, each side first every other
    // time, so that a disturbance of the shared machine hits both alike.
    for (int r = 0; r < kRepetitions; ++r)
        for (size_t i = 0; i < cases.size(); ++i) {
            Row& row = rows[i];
            if (row.status != 0)
                continue;
            const Side order[2]
                = {r % 2 ? Side::reference : Side::library, r % 2 ? Side::library : Side::reference};
            for (Side side : order) {
                const int calls = row.calls[int(side)];
                const Timed t = cases[i]->time(side, calls);
                if (t.status != 0)
                    row.status = t.status;
                row.clocks[int(side)].push_back(double(t.ticks) / calls);
            }
        }

    std::printf(
        "library against reference: clocks (counter ticks) per call, median of %d repetitions of at least "
        "%.0f us each, on processor %d\n",
        kRepetitions, kRepetitionSeconds * 1e6, cpu);
    std::printf(
        "packed standard layout, %d operands per array call; reference: Eigen 3.4 fixed-size code, for "
        "tvkmRotationX_m4_32f a direct write\n\n",
        kCount);
    std::printf("%-30s %5s %10s %10s %7s  target %.1f\n", "function", "order", "library", "reference",
        "ratio", kTargetRatio);
    int met = 0, failed = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Row& row = rows[i];
        std::printf("%-30s %5d ", cases[i]->function().c_str(), cases[i]->order());
        if (row.status != 0) {
            std::printf("FAILED: status %d\n", row.status);
            ++failed;
            continue;
        }
        const double lib = median(row.clocks[int(Side::library)]);
        const double ref = median(row.clocks[int(Side::reference)]);
        const double ratio = lib / ref;
        const bool ok = ratio <= kTargetRatio;
        met += ok;
        std::printf("%10.1f %10.1f %7.2f  %s\n", lib, ref, ratio, ok ? "MET" : "MISSED");
    }
    std::printf("\ntargets met: %d of %zu\n", met, cases.size() - failed);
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
