// The timing loop every side shares, and the case built from callables.
#pragma once

#include <x86intrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bench/ratio/case.h"
#include "bench/ratio/placed.h"
#include "support/bqCpu.h"

namespace eigenRatio {

// The fences keep the calls' work between the two counter readings.
template <class Call, class T> Timed timedCalls(const Call& call, T* out, int calls)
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

// Where two results of the same work may part: rounding in a different
// order of the operations, relative to the value.
template <class T> constexpr T kTolerance = std::is_same_v<T, float> ? T(1e-4) : T(1e-9);

// A case from callables of the form int(T* out) that hold pointers into
// the inputs, which the case keeps alive (the output too at a fixed place): the library's and one per
// reference form, with the forms' names (empty for a single form).
template <class T, class Library, class... References> class CallSet final : public Case {
public:
    CallSet(std::string function, int order, size_t outElements, Operands<T> inputs,
        std::vector<std::string> formNames, Library library, References... references)
            : Case(std::move(function), order), m_out(outElements, kOutputSlot),
              m_libraryOut(outElements, kOutputSlot), m_referenceOut(outElements, kOutputSlot),
              m_inputs(std::move(inputs)), m_formNames(std::move(formNames)), m_library(library),
              m_references(references...)
    {
    }

    int sides() const override { return 1 + int(sizeof...(References)); }
    std::string formName(int side) const override
    {
        return side >= 1 && size_t(side) <= m_formNames.size() ? m_formNames[size_t(side) - 1] : "";
    }

    Timed time(int side, int calls) override
    {
        if (side == 0)
            return timedCalls(m_library, m_out.data(), calls);
        Timed t{0, 0};
        onReference(side - 1, [&](const auto& reference) { t = timedCalls(reference, m_out.data(), calls); });
        return t;
    }

    std::string mismatch() override
    {
        // Different fillings: an element that one side leaves unwritten differs.
        std::fill(m_libraryOut.begin(), m_libraryOut.end(), T(7777));
        const int status = timedCalls(m_library, m_libraryOut.data(), 0).status;
        if (status != 0)
            return "the library returned status " + std::to_string(status);
        for (int form = 0; form < int(sizeof...(References)); ++form) {
            std::fill(m_referenceOut.begin(), m_referenceOut.end(), T(-7777));
            onReference(
                form, [&](const auto& reference) { timedCalls(reference, m_referenceOut.data(), 0); });
            for (size_t i = 0; i < m_libraryOut.size(); ++i) {
                const T lib = m_libraryOut[i], ref = m_referenceOut[i];
                // Written so that a NaN on either side fails.
                if (!(std::fabs(lib - ref) <= kTolerance<T> * (1 + std::fabs(ref)))) {
                    char text[200];
                    std::snprintf(text, sizeof text, "element %zu: library %.17g, reference%s%s %.17g", i,
                        double(lib), formName(form + 1).empty() ? "" : " form ", formName(form + 1).c_str(),
                        double(ref));
                    return text;
                }
            }
        }
        return {};
    }

private:
    template <class F> void onReference(int index, F&& f)
    {
        [&]<size_t... I>(std::index_sequence<I...>)
        {
            ((int(I) == index ? (f(std::get<I>(m_references)), 0) : 0), ...);
        }
        (std::index_sequence_for<References...>{});
    }

    Placed<T> m_out, m_libraryOut, m_referenceOut;
    Operands<T> m_inputs;
    std::vector<std::string> m_formNames;
    Library m_library;
    std::tuple<References...> m_references;
};

}  // namespace eigenRatio
