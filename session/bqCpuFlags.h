#pragma once
// The published feature bits of the identification instruction: leaf 1 EDX
// and ECX and a few bits of extended leaf 0x80000001.

#include <cstdint>

struct bqFeatureFlag {
    uint32_t leaf;     // 1 or 0x80000001
    uint32_t reg;      // register index: 2 ECX, 3 EDX
    uint64_t bit;      // bit number within the register
    const char* name;  // empty for reserved bits
    const char* description;
};

extern const bqFeatureFlag FeatureFlags[];
extern const int FeatureFlagCount;

// The first row with that name, or null.
const bqFeatureFlag* bqFindFeatureFlag(const char* name);
// Whether this processor sets the row's bit; false for a missing row.
bool bqFeatureFlagSet(const bqFeatureFlag* flag);
