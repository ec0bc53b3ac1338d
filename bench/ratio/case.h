// One line of the library-against-reference table: a library function at
// one order and the reference doing the same work on the same inputs, in
// one or more forms of the same result, all timed by the same loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eigenRatio {

// Operands of every array call.
constexpr int kCount = 32;

// The counter ticks of a run of calls and the first non-zero status of any
// of them (the reference always gives 0).
struct Timed {
    uint64_t ticks;
    int status;
};

class Case {
public:
    Case(std::string function, int order) : m_function(std::move(function)), m_order(order) { }
    virtual ~Case() = default;

    const std::string& function() const { return m_function; }
    int order() const { return m_order; }

    // Side 0 is the library, sides 1 to sides() - 1 the reference's forms.
    virtual int sides() const = 0;
    // What reference form `side` computes; empty where there is one form.
    virtual std::string formName(int side) const = 0;

    // One untimed warm-up call, then `calls` timed ones; `calls` 0 makes
    // the warm-up call alone.  Every side writes the same output, so that
    // no side's stores meet a layout of its own.
    virtual Timed time(int side, int calls) = 0;

    // Runs the library and each reference form once, on outputs filled
    // with different values, and compares them: empty when all agree, else
    // what went wrong.  A fast path that computes the wrong thing must not
    // get a timing.
    virtual std::string mismatch() = 0;

private:
    std::string m_function;
    int m_order;
};

// Every case, in the order of the table.
std::vector<std::unique_ptr<Case>> allCases();

}  // namespace eigenRatio
