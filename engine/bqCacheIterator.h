// bqCacheIterator: the in/out-of-cache wrapper around a test's size
// parameter.  It steps its own two values, 0 "inCache" and 1 "outofCache";
// for each it restarts the wrapped parameter and then rescales that
// parameter's value by powers of two until the test's data fit the window
// that the largest cache gives:
//
//     inCache     cache x 0.1 (0.01 after a lowering) .. cache x 0.9
//     outofCache  cache x 1.05 .. 2147483647
//
// The parameter loop asks validateSize() after each data build and
// repeatValue() after each miss; at most 11 re-tries are made per value.
#pragma once
#include "support/bqString.h"
#include "support/bqObject.h"
#include "engine/bqParameter.h"
#include "engine/bqIterator.h"
#include "tvkcore.h"

class bqOStream;
class bqCStream;
class bqIStream;

class bqCacheIterator : public bqIterator<int> {
public:
    // Rescaling callback: moves parm so that size goes towards target;
    // true when a usable value was set.
    typedef bool (*ResizeFunc)(bqParameter* parm, int size, int target, bool step);

    // Values of the iterator itself.
    static constexpr int IN_CACHE = 0;
    static constexpr int OUT_OF_CACHE = 1;
    // Re-tries allowed per value; a repeatValue() beyond them fails.
    static constexpr int MAX_RETRY = 11;

    bqCacheIterator(bqParameter& parm, bqObject* object, ResizeFunc resize);
    ~bqCacheIterator() override;

    // The texts and the stream input and output are those of the wrapped
    // parameter; the column title and the stepped value are the iterator's.
    bqString valueString() const override;
    bqString defaultString() const override;
    bqString validString() const override;
    bqString description() const override;
    bqString prompt() const override;
    bqOStream& toOStream(bqOStream& out) const override;
    bqCStream& toCStream(bqCStream& csv) const override;
    bqIStream& fromIStream(bqIStream& in) override;

    // Next of the two values; restarts the wrapped parameter on it.
    bool nextValue() override;

    // True when the wrapped parameter got a new value to try.
    virtual bool repeatValue();
    // Rescales the wrapped parameter; this class cannot, so false.
    virtual bool setNewValueToParm(int size, int target, bool step);

    // Measures the data just built: true when they lie in the window.
    bool validateSize();
    // "inCache" for the value 0, "outofCache" for 1.
    bqString getComment() const;
    // Writes the fitting report at level 1 when the console shows only
    // errors and warnings (otherwise it was shown at level 4 already).
    void outputInfo();

    // Largest cache in bytes, 0 when the query does not answer.
    int cacheSize() const;
    int lowSize() const;
    int highSize() const;

    // The cache query (the system's own, else the core library's); tests
    // replace it to fake a cache.
    static TvkStatus (*m_cacheQuery)(int* bytes);

    bqParameter* m_parm;  // the wrapped size parameter (not owned)
    bqObject* m_object;   // the data object fitted, or null (not owned)
    int m_retry;
    int m_objectSize;
    int m_totalSize;
    bool m_wasTooLarge;
    double m_lowFactor;
    bqString m_report;
    ResizeFunc m_resize;

protected:
    bool setNewValue();
};

// Cache iterator for an int size parameter (a bqDefault_NSC<int>
// descendant such as "count").
class bqCacheIteratorInt : public bqCacheIterator {
public:
    bqCacheIteratorInt(bqParameter& parm, bqObject* object, ResizeFunc resize)
            : bqCacheIterator(parm, object, resize)
    {
    }

    bool setNewValueToParm(int size, int target, bool step) override;

    // Scales value so that size moves towards target: in step mode by one
    // factor of two, otherwise by the largest power of two n for which
    // size x 2^n < target.  False, value unchanged, when no value above 0
    // can be set (a size or target of 0 has no such power).
    static bool updateValue(int& value, int size, int target, bool step);
};
