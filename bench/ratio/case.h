// One line of the library-against-reference table: a library function and
// the reference doing the same work on the same inputs, each writing an
// output of its own, timed by the same loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eigenRatio {

// Operands of every array call.
constexpr int kCount = 32;

enum class Side { library, reference };

// The counter ticks of a run of calls and the first non-zero status of any
// of them (the reference always gives 0).
struct Timed {
    uint64_t ticks;
    int status;
};

class Case {
public:
    Case(std::string function, int order, size_t outElements);
    virtual ~Case() = default;

    const std::string& function() const { return m_function; }
    int order() const { return m_order; }

    // One untimed warm-up call, then `calls` timed ones; `calls` 0 makes
    // the warm-up call alone.
    virtual Timed time(Side side, int calls) = 0;

    // Runs both sides once on outputs filled with different values and
    // compares them: empty when they agree, else what went wrong.  A fast
    // path that computes the wrong thing must not get a timing.
    std::string mismatch();

protected:
    float* output(Side side) { return side == Side::library ? m_libraryOut.data() : m_referenceOut.data(); }

private:
    std::string m_function;
    int m_order;
    std::vector<float> m_libraryOut, m_referenceOut;
};

// Every case, in the order of the table.
std::vector<std::unique_ptr<Case>> allCases();

}  // namespace eigenRatio
