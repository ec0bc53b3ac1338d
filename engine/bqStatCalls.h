#pragma once
// Calls timed one by one, as the statistic method times them: the loop of
// the suites' statistic entry points and of the timing tool's bracket, with
// the rule for readings that the operating system interrupted.
//
// An interruption adds thousands of clocks to the one reading it hits, and
// a sum of readings cannot tell them from the calls' own.  Every call of a
// run does the same work on the same data, so the rule is: the run's median
// comes from its first kFirst readings (all of them, when the run is
// shorter); a reading above kFactor times that median was interrupted, and
// the call is measured again, at most kRetries times, the least of its
// readings counted.  Those of the first readings that lie above the limit
// once it is known are taken out of the sum and the count, and the run
// makes as many calls more.  Where no reading lies above the limit, the sum
// and the count are those of every timed call.
//
// Everything is inlined into the caller, so that between two counter
// readings there is nothing but the fences and the call.

#include <immintrin.h>

#include <cstdint>

class bqStatRule {
public:
    static constexpr int kFirst = 15;
    static constexpr long long kFactor = 4;
    static constexpr int kRetries = 3;

    // One timed call's reading: counted into sum and count, unless the call
    // is to be measured again.
    [[gnu::always_inline]] void add(long long reading, long long& sum, int& count)
    {
        if (m_limit < 0) {
            m_first[m_known++] = reading;
            sum += reading;
            ++count;
            if (m_known == kFirst)
                settle(sum, count);
            return;
        }
        if (reading > m_limit) {
            if (m_retries == 0 || reading < m_least)
                m_least = reading;
            if (m_retries++ < kRetries)
                return;
            reading = m_least;
        }
        m_retries = 0;
        sum += reading;
        ++count;
    }

    // Fixes the limit from the readings so far, when not done yet; true
    // when that took readings out of sum and count, so that the run goes on.
    [[gnu::always_inline]] bool settle(long long& sum, int& count)
    {
        if (m_limit >= 0 || m_known == 0)
            return false;
        long long sorted[kFirst];
        for (int k = 0; k < m_known; ++k) {
            int j = k;
            for (; j > 0 && sorted[j - 1] > m_first[k]; --j)
                sorted[j] = sorted[j - 1];
            sorted[j] = m_first[k];
        }
        // The lower median; a counter that advances in coarse steps reads 0
        // for most calls, and then its least step stands in (no limit when
        // it never advanced).
        long long median = sorted[(m_known - 1) / 2];
        for (int k = 0; median <= 0 && k < m_known; ++k)
            median = sorted[k];
        m_limit = median > 0 ? kFactor * median : INT64_MAX;
        bool out = false;
        for (int k = 0; k < m_known; ++k)
            if (m_first[k] > m_limit) {
                sum -= m_first[k];
                --count;
                out = true;
            }
        return out;
    }

private:
    long long m_first[kFirst];
    int m_known = 0;
    long long m_limit = -1;  // not known yet
    int m_retries = 0;
    long long m_least = 0;
};

// What a run leaves: the timed calls counted (-1 when none, or when the
// warm-up call failed), the sum of their counter ticks, the last non-zero
// status.
struct bqStatTally {
    int count;
    long long ticks;
    int status;
};

// Times calls one by one until at least minCount calls and minClocks
// clocks (ticks x factor) are counted.  The first call is a warm-up whose
// reading is dropped; a negative status stops the run at once, that call's
// reading in the sum and not counted; a positive status is kept, later
// successes do not clear it.  counter() reads the time-stamp counter,
// call() makes the call and returns its status.
template <class Counter, class Call>
[[gnu::always_inline]] inline bqStatTally bqTimeCalls(
    int minCount, long long minClocks, long long factor, Counter counter, Call call)
{
    bqStatRule rule;
    int count = -1;
    long long sum = 0;
    int last = 0;
    for (;;) {
        if (count >= minCount && factor * sum >= minClocks) {
            if (rule.settle(sum, count))
                continue;
            break;
        }
        // The counter read waits for nothing: the fences keep the call's
        // work between the two readings.
        _mm_lfence();
        const uint64_t t0 = counter();
        _mm_lfence();
        const int status = call();
        _mm_lfence();
        const long long reading = static_cast<long long>(counter() - t0);
        if (status < 0) {
            sum += reading;
            last = status;
            break;
        }
        if (status > 0)
            last = status;
        if (count < 0)
            count = 0;  // the warm-up call is not counted
        else
            rule.add(reading, sum, count);
    }
    return {count, sum, last};
}
