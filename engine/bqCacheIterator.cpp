#include "engine/bqCacheIterator.h"

#include <climits>

#include "support/bqCpu.h"
#include "support/bqMalloc.h"
#include "support/bqOStream.h"
#include "engine/bqDefault.h"

TvkStatus (*bqCacheIterator::m_cacheQuery)(int* bytes) = bqDataCacheSizeB;

namespace {

constexpr double kLowFactor = 0.1;
constexpr double kLoweredFactor = 0.01;
constexpr double kHighFactor = 0.9;
constexpr double kOutOfCacheFactor = 1.05;

// A product of the cache size, truncated to int (and kept in its range).
int scaled(int cache, double factor)
{
    double const bytes = static_cast<double>(cache) * factor;
    if (bytes >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(bytes);
}

// Bytes of every registered data block, kept in the range of int.
int totalBlockBytes()
{
    long long total = 0;
    int size = 0;
    void* owner = nullptr;
    for (void* block = bqMallocFirst(&size, &owner); block != nullptr; block = bqMallocNext(&size, &owner)) {
        if (size > 0)
            total += size;
    }
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

}  // namespace

bqCacheIterator::bqCacheIterator(bqParameter& parm, bqObject* object, ResizeFunc resize)
        : m_parm(&parm), m_object(object), m_retry(0), m_objectSize(0), m_totalSize(0), m_wasTooLarge(false),
          m_lowFactor(kLowFactor), m_resize(resize)
{
    init("cacheIterator");
    add(IN_CACHE);
    add(OUT_OF_CACHE);
}

bqCacheIterator::~bqCacheIterator() { }

bqString bqCacheIterator::valueString() const
{
    return m_parm->valueString();
}
bqString bqCacheIterator::defaultString() const
{
    return m_parm->defaultString();
}
bqString bqCacheIterator::validString() const
{
    return m_parm->validString();
}
bqString bqCacheIterator::description() const
{
    return m_parm->description();
}
bqString bqCacheIterator::prompt() const
{
    return m_parm->prompt();
}
bqOStream& bqCacheIterator::toOStream(bqOStream& out) const
{
    return m_parm->toOStream(out);
}
bqCStream& bqCacheIterator::toCStream(bqCStream& csv) const
{
    return m_parm->toCStream(csv);
}
bqIStream& bqCacheIterator::fromIStream(bqIStream& in)
{
    return m_parm->fromIStream(in);
}

bool bqCacheIterator::nextValue()
{
    m_retry = 0;
    m_report = bqString();
    m_lowFactor = kLowFactor;
    if (!bqIterator<int>::nextValue())
        return false;
    return m_parm->firstValue();
}

bqString bqCacheIterator::getComment() const
{
    if (m_value == IN_CACHE)
        return "inCache";
    if (m_value == OUT_OF_CACHE)
        return "outofCache";
    return bqString();
}

int bqCacheIterator::cacheSize() const
{
    int bytes = 0;
    if (m_cacheQuery == nullptr || m_cacheQuery(&bytes) != tvkStsNoErr || bytes < 0)
        return 0;
    return bytes;
}

int bqCacheIterator::lowSize() const
{
    double const factor = m_value == IN_CACHE ? m_lowFactor : kOutOfCacheFactor;
    return scaled(cacheSize(), factor);
}

int bqCacheIterator::highSize() const
{
    if (m_value == IN_CACHE)
        return scaled(cacheSize(), kHighFactor);
    return INT_MAX;
}

bool bqCacheIterator::validateSize()
{
    // Re-checked at most once, after the in-cache floor is lowered.
    for (;;) {
        m_objectSize = m_object != nullptr ? m_object->objectSize() : 0;
        m_totalSize = totalBlockBytes();
        if (m_objectSize == 0)
            m_objectSize = m_totalSize;

        int const low = lowSize();
        int const high = highSize();
        bool const tooSmall = m_objectSize < low;
        bool const tooLarge = m_totalSize > high;
        if (!tooSmall && !tooLarge) {
            m_retry = 0;
            m_report = bqString();
            return true;
        }

        bqString text;
        if (tooSmall) {
            text << "      " << getComment() << " try: cacheParm=" << m_parm->valueString()
                 << (m_object != nullptr ? " objectSize=" : " totalSize=") << m_objectSize << " < " << low
                 << "\n";
        }
        if (tooLarge) {
            text << "      " << getComment() << " try: cacheParm=" << m_parm->valueString()
                 << " totalSize=" << m_totalSize << " > " << high << "\n";
        }
        m_report += text;
        g_ostrm << msgPerformance << text << msgEnd;

        bool const canLower = m_lowFactor - 0.0001 > kLoweredFactor;
        if (tooSmall && tooLarge) {
            // The object is below the window while all data are above it:
            // only a lower floor can help.
            if (canLower)
                m_lowFactor = kLoweredFactor;
            else
                m_retry = MAX_RETRY + 1;
        } else if (m_retry > 1 && tooSmall && m_wasTooLarge) {
            // The value swings between too large and too small.
            if (canLower) {
                m_lowFactor = kLoweredFactor;
                continue;
            }
            m_retry = MAX_RETRY + 1;
        }
        m_wasTooLarge = tooLarge;
        return false;
    }
}

bool bqCacheIterator::repeatValue()
{
    if (m_retry <= MAX_RETRY)
        ++m_retry;
    if (m_retry > MAX_RETRY)
        return false;
    return setNewValue();
}

bool bqCacheIterator::setNewValue()
{
    int size = m_objectSize;
    int target = lowSize();
    int const high = highSize();
    if (m_totalSize > high) {
        size = m_totalSize;
        target = high;
    }
    bool const step = m_retry > 1;
    if (m_resize != nullptr)
        return m_resize(m_parm, size, target, step);
    return setNewValueToParm(size, target, step);
}

bool bqCacheIterator::setNewValueToParm(int size, int target, bool step)
{
    (void)size;
    (void)target;
    (void)step;
    return false;
}

void bqCacheIterator::outputInfo()
{
    if (g_ostrm.getOutLevel() <= 3)
        g_ostrm << msgError << m_report << msgEnd;
}

bool bqCacheIteratorInt::setNewValueToParm(int size, int target, bool step)
{
    bqDefault_NSC<int>* parm = dynamic_cast<bqDefault_NSC<int>*>(m_parm);
    if (parm == nullptr)
        return false;
    int v = parm->value();
    if (!updateValue(v, size, target, step))
        return false;
    parm->m_value = v;
    return true;
}

bool bqCacheIteratorInt::updateValue(int& value, int size, int target, bool step)
{
    // Without a size and a target no power of two reaches the window.
    if (size <= 0 || target <= 0 || value <= 0)
        return false;

    long long v = value;
    if (step) {
        v = size < target ? v * 2 : v >> 1;
    } else {
        // Both loops end: size and target are positive and below 2^31.
        long long s = size;
        int n = 0;
        while (s <= target) {
            s *= 2;
            ++n;
        }
        while (s >= target) {
            s /= 2;
            --n;
        }
        if (n > 0)
            v = n >= 32 ? LLONG_MAX : v << n;
        else
            v = -n >= 32 ? 0 : v >> -n;
    }
    if (v <= 0 || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}
