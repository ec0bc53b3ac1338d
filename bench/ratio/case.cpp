#include "bench/ratio/case.h"

#include <cmath>
#include <cstdio>

namespace eigenRatio {

Case::Case(std::string function, int order, size_t outElements)
        : m_function(std::move(function)), m_order(order), m_libraryOut(outElements),
          m_referenceOut(outElements)
{
}

std::string Case::mismatch()
{
    // Different fillings: an element that one side leaves unwritten differs.
    std::fill(m_libraryOut.begin(), m_libraryOut.end(), 7777.0f);
    std::fill(m_referenceOut.begin(), m_referenceOut.end(), -7777.0f);
    const int status = time(Side::library, 0).status;
    if (status != 0)
        return "the library returned status " + std::to_string(status);
    time(Side::reference, 0);
    for (size_t i = 0; i < m_libraryOut.size(); ++i) {
        const float lib = m_libraryOut[i], ref = m_referenceOut[i];
        // Written so that a NaN on either side fails.
        if (!(std::fabs(lib - ref) <= 1e-4f * (1.0f + std::fabs(ref)))) {
            char text[160];
            std::snprintf(text, sizeof text, "element %zu: library %.9g, reference %.9g", i, lib, ref);
            return text;
        }
    }
    return {};
}

}  // namespace eigenRatio
