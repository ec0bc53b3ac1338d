#pragma once
// The two data-alignment settings of the common section.  They read like any
// integer setting and only bound the value, so that nothing read from "-d",
// the INI file or the console can move test data outside its block.

#include "engine/bqDefault.h"

// "VectorAlign": the misalignment of test vectors, reduced modulo the
// allocator's base alignment (65 gives 1).  A negative value is refused.
class DefaultAlign : public bqDefault<int>
{
public:
    explicit DefaultAlign(int value = 0, bqString name = bqString(), bqString description = bqString())
        : bqDefault<int>(value, name, description) {}
    int validItem(bqString text) override;
};

// "MutualVectorShift": the shift between successive test vectors, rounded
// down to a multiple of the base alignment (100 gives 64).  A negative shift
// or one beyond kMaxShift is refused.
class DefaultShift : public bqDefault<int>
{
public:
    // Test blocks wrap their running shift at 32 KiB, so a larger step
    // would only ever place every vector at the same offset.
    static constexpr int kMaxShift = 0x8000;

    explicit DefaultShift(int value = 0, bqString name = bqString(), bqString description = bqString())
        : bqDefault<int>(value, name, description) {}
    int validItem(bqString text) override;
};
