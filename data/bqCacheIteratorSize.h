// bqCacheIteratorSize: the in/out-of-cache iterator for a width-height size
// parameter.  It rescales the width and the height in turn by factors of
// two, so that the size keeps close to its shape while the data move into
// the cache window.
#pragma once
#include "engine/bqCacheIterator.h"
#include "tvkcore.h"

class bqCacheIteratorSize : public bqCacheIterator {
public:
    // parm must be a bqDefault_NSC<TvkiSize> descendant (a bqIterator of
    // sizes); object is the data object whose size is fitted, or null for
    // the total of all data blocks.
    bqCacheIteratorSize(bqParameter& parm, bqObject* object, ResizeFunc resize);
    ~bqCacheIteratorSize() override;

    bool setNewValueToParm(int size, int target, bool step) override;

    // Moves size so that bytes go towards target: one factor of two in step
    // mode, otherwise the largest power of two for which bytes x 2^n <
    // target, shared out between width and height.  False, size unchanged,
    // when no size with both sides above 0 can be set (a bytes or target of
    // 0 has no such power).
    static bool updateValue(TvkiSize& size, int bytes, int target, bool step);
};
