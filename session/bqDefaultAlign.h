#pragma once
// Integer settings of the common section that read like any other and only
// bound the value: the two data-alignment settings, so that nothing read
// from "-d", the INI file or the console can move test data outside its
// block, and the counts that a timing method needs to measure anything.

#include "engine/bqDefault.h"

// "VectorAlign": the misalignment of test vectors, reduced modulo the
// allocator's base alignment (65 gives 1).  A negative value is refused.
class DefaultAlign : public bqDefault<int> {
public:
    explicit DefaultAlign(int value = 0, bqString name = bqString(), bqString description = bqString())
            : bqDefault<int>(value, name, description)
    {
    }
    int validItem(bqString text) override;
};

// "MutualVectorShift": the shift between successive test vectors, rounded
// down to a multiple of the base alignment (100 gives 64).  A negative shift
// or one beyond kMaxShift is refused.
class DefaultShift : public bqDefault<int> {
public:
    // Test blocks wrap their running shift at 32 KiB, so a larger step
    // would only ever place every vector at the same offset.
    static constexpr int kMaxShift = 0x8000;

    explicit DefaultShift(int value = 0, bqString name = bqString(), bqString description = bqString())
            : bqDefault<int>(value, name, description)
    {
    }
    int validItem(bqString text) override;
};

// An integer setting with a lower bound; a smaller value is refused and the
// setting keeps its default.
class DefaultAtLeast : public bqDefault<int> {
public:
    DefaultAtLeast(int minimum, int value, bqString name)
            : bqDefault<int>(value, name, bqString()), m_minimum(minimum)
    {
    }
    int validItem(bqString text) override;

private:
    int m_minimum;
};
