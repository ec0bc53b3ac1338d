// Fill operations of zqVector: constants, extremes, random numbers,
// sequences and the one-dimensional chirp, with the per-type value limits.
#include <bit>
#include <cmath>
#include <cstdint>

#include "data/zqElement.h"
#include "data/zqVector.h"
#include "support/bqRunSignals.h"

using namespace zqElem;

namespace {

// Value range of one real type: its smallest and largest values and its smallest non-zero
// magnitude.
struct Limits {
    double smallest;
    double largest;
    double smallestMagnitude;
};

// Limits of the real types; a complex type uses those of its base type.
bool limitsOf(zqType t, Limits& l)
{
    // 2 to the 63rd, exact in a double.
    const double two63 = 9223372036854775808.0;
    switch (zqBaseType(t)) {
    case zqType8u:
        l = {0, 255, 1};
        return true;
    case zqType16u:
        l = {0, 65535, 1};
        return true;
    case zqType32u:
        l = {0, 4294967295.0, 1};
        return true;
    case zqType64u:
        l = {0, two63, 1};
        return true;
    case zqType8s:
        l = {-128, 127, 1};
        return true;
    case zqType16s:
        l = {-32768, 32767, 1};
        return true;
    case zqType32s:
        l = {-2147483648.0, 2147483647.0, 1};
        return true;
    case zqType64s:
        l = {-two63, two63, 1};
        return true;
    case zqType32f: {
        double big = std::bit_cast<double>(UINT64_C(0x43D999998CCCCCCA));
        l = {-big, big, 1.1754943508222875e-38};
        return true;
    }
    case zqType64f: {
        double big = std::bit_cast<double>(UINT64_C(0x5FD9999999999999));
        l = {-big, big, 2.2250738585072014e-308};
        return true;
    }
    }
    // Codes outside the table's real types report no limits.
    return false;
}

bool isType(zqType t)
{
    return zqFindType(t) != nullptr;
}

// Raises a bound below the type's smallest value and lowers one above its
// largest; NaN stays as it is.
double clampToType(zqType t, double v)
{
    Limits l;
    if (!limitsOf(t, l))
        return v;
    // For 8u, -5 becomes 0 and 300 becomes 255.
    if (v < l.smallest)
        return l.smallest;
    if (v > l.largest)
        return l.largest;
    return v;
}

// The uniform generator: a subtract-with-borrow sequence of lags 2 and 3
// added to a linear congruential one.  Calls put(k, value) for k from 0 to
// count - 1 and leaves its state in the process-wide seed.
template <class Put> void uniform(int count, double a, double b, Put put)
{
    if (count <= 0)
        return;
    // The scale is proportional to b - a, so with a equal to b every value is the midpoint, a.
    const double scale = (b - a) * std::bit_cast<double>(UINT64_C(0x3DF0000000000007));
    const double mid = (a + b) * 0.5;
    // The state starts from the shared seed, so the same seed gives the same data; x1 and x2 are
    // two linear congruential steps beyond it.
    uint32_t s = zqVector::m_seed;
    uint32_t x1 = s * 69069u + 1013904243u;
    uint32_t x2 = x1 * 69069u + 1013904243u;
    uint32_t c = 1131199209u;
    uint32_t borrow = 1;
    // The state is captured by reference, so the pieces continue one stream and the result matches
    // a single loop.
    bqStoppablePieces(count, [&](int from, int to) {
        for (int k = from; k < to; ++k) {
            c = c * 69069u + 1013904243u;
            int32_t g = (int32_t)(x1 - x2 - borrow);
            borrow = g < 0 ? 1 : 0;
            // On a negative difference the borrow is kept for the next step and 18 is subtracted
            // from the value.
            uint32_t h = g < 0 ? (uint32_t)g - 18u : (uint32_t)g;
            x2 = x1;
            x1 = s;
            s = h;
            int32_t r = (int32_t)(h + c);
            put(k, (double)r * scale + mid);
        }
    });
    // Writing the state back makes the next fill continue the stream instead of repeating it.
    zqVector::m_seed = s;
}

}  // namespace

// ---- limits ----

double zqVector::getMinValue(zqType t)
{
    Limits l;
    // An unknown type gives 0 here, 1 from getMaxValue and 0 from getMinAbsValue.
    return isType(t) && limitsOf(t, l) ? l.smallest : 0.0;
}

double zqVector::getMaxValue(zqType t)
{
    Limits l;
    return isType(t) && limitsOf(t, l) ? l.largest : 1.0;
}

double zqVector::getMinAbsValue(zqType t)
{
    Limits l;
    return isType(t) && limitsOf(t, l) ? l.smallestMagnitude : 0.0;
}

double zqVector::minValue() const
{
    Limits l;
    zqType base = zqBaseType(m_elemType);
    // Complex types are looked up through their base type.
    return isType(base) && limitsOf(base, l) ? l.smallest : 1.0;
}

double zqVector::maxValue() const
{
    Limits l;
    zqType base = zqBaseType(m_elemType);
    return isType(base) && limitsOf(base, l) ? l.largest : 0.0;
}

// ---- fills of a block ----

void zqVector::setDataConst(void* p, int n, double re, double im) const
{
    if (!p || n <= 0)
        return;
    withElement(m_elemType, [&]<class T>(T*, int parts) {
        T r = fromDouble<T>(re), i = fromDouble<T>(im);
        bqStoppablePieces(n, [&](int from, int to) {
            for (int k = from; k < to; ++k) {
                // Component index k * parts: for complex element 3 the real part goes to component
                // 6 and the imaginary part to 7.
                store<T>(p, k * parts, r);
                if (parts == 2)
                    store<T>(p, 2 * k + 1, i);
            }
        });
    });
}

void zqVector::setDataConst_64s(void* p, int n, long long re, long long im) const
{
    if (!p || n <= 0)
        return;
    withElement(m_elemType, [&]<class T>(T*, int parts) {
        // A direct cast keeps 64-bit extremes exact; through a double, INT64_MAX would round up to
        // 2 to the 63rd.
        T r = (T)re, i = (T)im;
        bqStoppablePieces(n, [&](int from, int to) {
            for (int k = from; k < to; ++k) {
                store<T>(p, k * parts, r);
                if (parts == 2)
                    store<T>(p, 2 * k + 1, i);
            }
        });
    });
}

void zqVector::setDataRandom(void* p, int n, double a, double b) const
{
    if (!p || n <= 0)
        return;
    a = clampToType(m_elemType, a);
    b = clampToType(m_elemType, b);
    withElement(m_elemType, [&]<class T>(T*, int parts) {
        // n * parts components are drawn, so the real and imaginary parts of a complex element get
        // separate values from one stream.
        uniform(n * parts, a, b, [&](int k, double v) { store<T>(p, k, fromDouble<T>(v)); });
    });
}

void zqVector::setDataSequence(void* p, int n, double first, double last, double step, double wrap) const
{
    if (!p || n <= 0)
        return;
    first = clampToType(m_elemType, first);
    last = clampToType(m_elemType, last);
    withElement(m_elemType, [&]<class T>(T*, int parts) {
        double v = first;
        bqStoppablePieces(n, [&](int from, int to) {
            for (int k = from; k < to; ++k) {
                T x = fromDouble<T>(v);
                store<T>(p, k * parts, x);
                // Both components of a complex element get the same sequence value.
                if (parts == 2)
                    store<T>(p, 2 * k + 1, x);
                double next = v + step;
                // Once the next value would pass last, it restarts at first if wrap is set or
                // stays at last; first 0, last 3 and step 1 over 6 elements give 0 1 2 3 0 1.
                if (next > last)
                    v = wrap != 0.0 ? first : last;
                else
                    v = next;
            }
        });
    });
}

bool zqVector::updateJaehneMagn(double& magnitude, double& offset) const
{
    if (magnitude < 0)
        return false;
    double lo = getMinValue(m_elemType), hi = getMaxValue(m_elemType);
    double half = (hi - lo) * 0.5;
    // For 8u the half range is 127.5, so a magnitude of 200 becomes 127.5 with an offset of 127.5;
    // signed and float types are centred on 0.
    if (magnitude > half)
        magnitude = half;
    offset = (m_elemType & (zqTypeSigned | zqTypeFloat)) ? 0.0 : (lo + hi) * 0.5;
    return true;
}

void zqVector::setVectorJaehne(void* p, int n, double magnitude) const
{
    double offset = 0;
    if (!p || n <= 0 || !updateJaehneMagn(magnitude, offset))
        return;
    const double k = 1.5707963267948966 / n;
    withElement(m_elemType, [&]<class T>(T*, int parts) {
        bqStoppablePieces(n, [&](int from, int to) {
            for (int i = from; i < to; ++i) {
                // The phase k * i * i grows with the square of i, so the sine's frequency rises
                // along the block, reaching a phase near (pi / 2) * n at the end.
                double x = (k * i) * i;
                T v = fromDouble<T>(std::sin(x) * magnitude + offset);
                store<T>(p, i * parts, v);
                if (parts == 2)
                    store<T>(p, 2 * i + 1, v);
            }
        });
    });
}

// ---- fills of the whole vector ----

void zqVector::setConst()
{
    // Integer types get 2 and float types get 1.00001, in both components.
    if (zqIsFloat(m_elemType))
        setConst(1.00001, 1.00001);
    else
        setConst(2, 2);
}

void zqVector::setConst(double re, double im)
{
    setDataConst(m_pData, m_length, re, im);
}

void zqVector::setConst_64s(long long re, long long im)
{
    setDataConst_64s(m_pData, m_length, re, im);
}

void zqVector::setMaxValue()
{
    // 64-bit signed types are filled through the integer path so INT64_MAX and INT64_MIN stay
    // exact.
    if (m_elemType == zqType64s || m_elemType == zqType64sc) {
        setConst_64s(INT64_MAX, INT64_MAX);
    } else {
        double v = getMaxValue(m_elemType);
        setConst(v, v);
    }
}

void zqVector::setMinValue()
{
    if (m_elemType == zqType64s || m_elemType == zqType64sc) {
        setConst_64s(INT64_MIN, INT64_MIN);
    } else {
        double v = getMinValue(m_elemType);
        setConst(v, v);
    }
}

void zqVector::setRandom()
{
    // Float types default to [-1, 1); integer types use their full range.
    if (zqIsFloat(m_elemType))
        setRandom(-1, 1);
    else
        setRandom(getMinValue(m_elemType), getMaxValue(m_elemType));
}

void zqVector::setRandom(double a, double b)
{
    setDataRandom(m_pData, m_length, a, b);
}

void zqVector::setRandom(double a, double b, unsigned seed)
{
    // The given seed replaces the shared one, and the fill leaves its end state there.
    m_seed = seed;
    setRandom(a, b);
}

void zqVector::setSequence(double first, double last)
{
    // A single element holds first; for more, a step of (last - first) / (length - 1) makes the
    // last element reach last, so 0 to 10 over 5 gives 0 2.5 5 7.5 10. An empty vector is left as
    // is.
    if (m_length == 1)
        setConst(first, 0);
    else if (m_length > 1)
        setSequence(first, last, (last - first) / (m_length - 1), true);
}

void zqVector::setSequence(double first, double last, double step, bool wrap)
{
    setDataSequence(m_pData, m_length, first, last, step, wrap ? 1.0 : 0.0);
}

void zqVector::setJaehne()
{
    if (zqIsFloat(m_elemType))
        setJaehne(1);
    else
        setJaehne((getMaxValue(m_elemType) - getMinValue(m_elemType)) * 0.5);
}

void zqVector::setJaehne(double magnitude)
{
    setVectorJaehne(m_pData, m_length, magnitude);
}

void zqVector::setVector(SetMode mode, double a, double b)
{
    switch (mode) {
    case SET_DEFAULT:
        setConst();
        break;
    case SET_ZERO:
        setConst(0, 0);
        break;
    case SET_ONE:
        setConst(1, 0);
        break;
    case SET_MAX:
        setMaxValue();
        break;
    case SET_MIN:
        setMinValue();
        break;
    case SET_CONST:
        setConst(a, b);
        break;
    case SET_RANDOM:
        if (a == b)
            setRandom();
        else
            setRandom(a, b);
        break;
    case SET_SEQUENCE: {
        // The step spreads a to b over the length, or over 256 for an empty vector; integer types
        // step by at least 1, so 0 to 100 over 1000 elements of 8u runs 0 to 100 and then wraps.
        int n = m_length > 0 ? m_length : 256;
        double step = (b - a) / n;
        if (!zqIsFloat(m_elemType) && step < 1)
            step = 1;
        setSequence(a, b, step, true);
        break;
    }
    }
}

void zqVector::setIndex(int i, SetMode mode, double a, double b)
{
    // Invalid modes and an unallocated vector are ignored.
    if (!m_pData || mode < SET_DEFAULT || mode > SET_SEQUENCE)
        return;
    void* p = getPointerAt(i);
    switch (mode) {
    case SET_DEFAULT: {
        double v = zqIsFloat(m_elemType) ? 1.00001 : 2;
        setDataConst(p, 1, v, v);
        break;
    }
    case SET_ZERO:
        setDataConst(p, 1, 0, 0);
        break;
    case SET_ONE:
        setDataConst(p, 1, 1, 0);
        break;
    case SET_MAX:
        setDataConst(p, 1, getMaxValue(m_elemType), 0);
        break;
    case SET_MIN:
        setDataConst(p, 1, getMinValue(m_elemType), 0);
        break;
    case SET_CONST:
        setDataConst(p, 1, a, b);
        break;
    case SET_RANDOM:
        // With a equal to b the type's full range is used, for float types too, unlike
        // setRandom().
        if (a == b)
            setDataRandom(p, 1, getMinValue(m_elemType), getMaxValue(m_elemType));
        else
            setDataRandom(p, 1, a, b);
        break;
    case SET_SEQUENCE:
        // A single element of a sequence is just its first value, a.
        setDataConst(p, 1, a, 0);
        break;
    }
}
