// A recording stand-in of the element-wise functions: linked into a test
// program in place of the library's, each function keeps what it received
// and returns a status the test chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tvkcore.h"

struct RecordedArgument {
    enum Kind { Pointer, Integer, Floating } kind;
    std::uintptr_t pointer = 0;
    long long integer = 0;
    double floating = 0;
};

struct RecordedCall {
    std::string function;
    std::vector<RecordedArgument> arguments;  // in prototype order
};

// Every call since the last clear.
std::vector<RecordedCall>& recordedCalls();
// The status every recorded function returns; 0 unless a test sets it.
extern TvkStatus g_recordedStatus;
