// The timing loop both sides share.
#pragma once

#include <x86intrin.h>

#include "bench/ratio/case.h"
#include "support/bqCpu.h"

namespace eigenRatio {

// The fences keep the calls' work between the two counter readings.
template <class Call> Timed timedCalls(const Call& call, float* out, int calls)
{
    int status = call(out);  // warm-up, not counted
    _mm_lfence();
    const uint64_t t0 = tvk_get_cpu_counter();
    _mm_lfence();
    for (int i = 0; i < calls; ++i)
        if (const int s = call(out); s != 0 && status == 0)
            status = s;
    _mm_lfence();
    const uint64_t t1 = tvk_get_cpu_counter();
    return {t1 - t0, status};
}

// A case from two callables of the form int(float* out) that hold
// pointers into the inputs, which the case keeps alive.
template <class Library, class Reference> class CallPair final : public Case {
public:
    CallPair(std::string function, int order, size_t outElements, std::vector<std::vector<float>> inputs,
        Library library, Reference reference)
            : Case(std::move(function), order, outElements), m_inputs(std::move(inputs)), m_library(library),
              m_reference(reference)
    {
    }

    Timed time(Side side, int calls) override
    {
        float* out = output(side);
        return side == Side::library ? timedCalls(m_library, out, calls)
                                     : timedCalls(m_reference, out, calls);
    }

private:
    std::vector<std::vector<float>> m_inputs;
    Library m_library;
    Reference m_reference;
};

}  // namespace eigenRatio
