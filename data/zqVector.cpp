/*
 * Manages a typed data block for library operands. init fixes the element type, its type text and
 * the element size. createVector then takes bytes from the running test's allocator, zeroes them,
 * points the matching typed alias at them and applies the default constant fill. deleteVector
 * releases the block and any reserved copy, a plain heap backup that setReservedCopy copies back
 * over the data. Elements are read as doubles through a per-type dispatch, and the block prints as
 * formatted elements or hex bytes.
 */
#include "data/zqVector.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/zqElement.h"
#include "engine/bqTest.h"
#include "support/bqMalloc.h"
#include "support/bqOStream.h"
#include "support/bqRunSignals.h"

using namespace zqElem;

// Starts at 0 for the process; zqTest::run sets it before each test, and each random fill leaves
// the generator state in it.
unsigned zqVector::m_seed = 0;

zqVector::zqVector() : zqVector(zqTypeUndef) { }

zqVector::zqVector(zqType t)
        : m_pData(nullptr), m_pReserved(nullptr), m_length(0), m_elemType(zqTypeUndef), m_p8u(nullptr),
          m_p16u(nullptr), m_p32u(nullptr), m_p64u(nullptr), m_p8s(nullptr), m_p16s(nullptr), m_p32s(nullptr),
          m_p64s(nullptr), m_p8sc(nullptr), m_p16sc(nullptr), m_p16uc(nullptr), m_p32sc(nullptr),
          m_p64sc(nullptr), m_p32f(nullptr), m_p64f(nullptr), m_p32fc(nullptr), m_p64fc(nullptr),
          m_itemSize(0)
{
    // Runs after all fields are null, so the deleteVector inside init frees nothing.
    init(t);
}

zqVector::zqVector(zqFunc name, zqArg operand) : zqVector(zqTypeUndef)
{
    init(name, operand);
}

zqVector::zqVector(zqFunc name, int index) : zqVector(zqTypeUndef)
{
    init(name, index);
}

zqVector::~zqVector()
{
    zqVector::deleteVector();
}

void zqVector::init(zqType t)
{
    deleteVector();
    m_elemType = t;
    // The element size is read back from this text, keeping m_itemSize tied to m_typeText; for
    // zqType32fc it is (32 * 2) >> 3 = 8 bytes.
    m_typeText = zqFunc(bqString("_") + zqFunc::typeToString(t) + bqString("_"));
    m_itemSize = item(m_typeText);
}

void zqVector::init(zqFunc name, zqArg operand)
{
    init(name.type(operand));
    // The operand's channel suffix extends the type text, and the size is read again from the
    // longer text.
    m_typeText = zqFunc(m_typeText + name.channelsName(operand));
    m_itemSize = item(m_typeText);
}

void zqVector::init(zqFunc name, int index)
{
    init(name.type(index));
    m_typeText = zqFunc(m_typeText + name.channelsName(index));
    m_itemSize = item(m_typeText);
}

int zqVector::item(zqFunc text)
{
    zqType t = text.type(1);
    return zqTypeBytes(t);
}

// ---- allocation ----

void zqVector::setAliases(void* p)
{
    m_p8u = nullptr;
    m_p16u = nullptr;
    m_p32u = nullptr;
    m_p64u = nullptr;
    m_p8s = nullptr;
    m_p16s = nullptr;
    m_p32s = nullptr;
    m_p64s = nullptr;
    m_p8sc = nullptr;
    m_p16sc = nullptr;
    m_p16uc = nullptr;
    m_p32sc = nullptr;
    m_p64sc = nullptr;
    m_p32f = nullptr;
    m_p64f = nullptr;
    m_p32fc = nullptr;
    m_p64fc = nullptr;
    // Every alias was cleared first, so at most one is non-null and it matches m_elemType; an
    // unlisted type leaves all of them null.
    switch (m_elemType) {
    case zqType8u:
        m_p8u = static_cast<Tvk8u*>(p);
        break;
    case zqType16u:
        m_p16u = static_cast<Tvk16u*>(p);
        break;
    case zqType32u:
        m_p32u = static_cast<Tvk32u*>(p);
        break;
    case zqType64u:
        m_p64u = static_cast<Tvk64u*>(p);
        break;
    case zqType8s:
        m_p8s = static_cast<Tvk8s*>(p);
        break;
    case zqType16s:
        m_p16s = static_cast<Tvk16s*>(p);
        break;
    case zqType32s:
        m_p32s = static_cast<Tvk32s*>(p);
        break;
    case zqType64s:
        m_p64s = static_cast<Tvk64s*>(p);
        break;
    case zqType8sc:
        m_p8sc = static_cast<Tvk8sc*>(p);
        break;
    case zqType16sc:
        m_p16sc = static_cast<Tvk16sc*>(p);
        break;
    case zqType16uc:
        m_p16uc = static_cast<Tvk16uc*>(p);
        break;
    case zqType32sc:
        m_p32sc = static_cast<Tvk32sc*>(p);
        break;
    case zqType64sc:
        m_p64sc = static_cast<Tvk64sc*>(p);
        break;
    case zqType32f:
        m_p32f = static_cast<Tvk32f*>(p);
        break;
    case zqType64f:
        m_p64f = static_cast<Tvk64f*>(p);
        break;
    case zqType32fc:
        m_p32fc = static_cast<Tvk32fc*>(p);
        break;
    case zqType64fc:
        m_p64fc = static_cast<Tvk64fc*>(p);
        break;
    default:
        break;
    }
}

// Takes long long so an overflowed request from createVector prints its true size.
static void memoryError(long long bytes)
{
    g_ostrm << msgError << "-- Memory error: can't allocate " << bytes << " bytes\n" << msgEnd;
}

bool zqVector::allocateVector(int bytes, int align, void* owner)
{
    deleteVector();
    // The vector is already empty here, so a failed call never leaves an old block behind.
    if (bytes <= 0) {
        memoryError(bytes);
        return false;
    }
    // A negative align is replaced by -1 when alignment is by byte, otherwise by minus the element
    // size (-8 for 32fc); a non-negative one is passed on unchanged.
    if (align < 0)
        align = bqGetAlignByByte() ? -1 : -m_itemSize;
    // The registry keeps the owner as a bqObject so that the memory dump and
    // the reserve walk can call back into it.
    void* self = static_cast<bqObject*>(this);
    m_pData = bqTest::allocate(bytes, align, owner ? owner : self);
    if (!m_pData)
        return false;
    char* const data = static_cast<char*>(m_pData);
    // The block is zeroed in ranges [from, to) handed out by bqStoppablePieces rather than in one
    // memset.
    bqStoppablePieces(
        bytes, [&](long long from, long long to) { std::memset(data + from, 0, size_t(to - from)); });
    // Aliases are set only on success; after a failed allocation they stay null from deleteVector.
    setAliases(m_pData);
    return true;
}

bool zqVector::createVector(int length, int align, void* owner)
{
    // The product is taken in long long so overflow is caught: 600,000,000 elements of 8 bytes are
    // 4.8e9 bytes, above INT_MAX, and fail.
    long long bytes = (long long)length * m_itemSize;
    if (bytes > INT_MAX) {
        deleteVector();
        memoryError(bytes);
        return false;
    }
    if (!allocateVector((int)bytes, align, owner))
        return false;
    // The length is recorded only once the block exists; setConst then applies the type's default
    // constant.
    m_length = length;
    setConst();
    return true;
}

bool zqVector::createVector(int length, int align)
{
    return createVector(length, align, nullptr);
}

bool zqVector::createVector(int length, SetMode mode, double a, double b)
{
    // The -1 align goes through allocateVector's negative-align substitution like any other
    // negative value.
    if (!createVector(length, -1))
        return false;
    setVector(mode, a, b);
    return true;
}

// The align argument is ignored; the block is aligned as createVector with -1 would align it.
bool zqVector::createVectorExt(int length, int /*align*/, SetMode mode, double a, double b)
{
    return createVector(length, mode, a, b);
}

void zqVector::deleteVector()
{
    if (m_pData)
        bqTest::deallocate(m_pData);
    m_pData = nullptr;
    m_length = 0;
    // A reserved copy belongs to the old block, so it is dropped with it; this keeps the copy's
    // size equal to size() while both exist.
    deleteReservedCopy();
    setAliases(nullptr);
}

// ---- sizes and access ----

int zqVector::size() const
{
    return m_length * m_itemSize;
}

int zqVector::objectSize() const
{
    return size();
}

const void* zqVector::getDataConst() const
{
    return m_pData;
}

void* zqVector::getReservedData()
{
    return m_pReserved;
}

void* zqVector::getPointerAt(int i)
{
    // Callers keep i within [0, m_length); the offset is computed in long long so i * m_itemSize
    // cannot overflow int.
    return m_pData ? static_cast<char*>(m_pData) + (long long)i * m_itemSize : nullptr;
}

const void* zqVector::getPointerAt(int i) const
{
    return m_pData ? static_cast<const char*>(m_pData) + (long long)i * m_itemSize : nullptr;
}

void zqVector::getElement(const void* p, double& re, double& im) const
{
    if (!p)
        return;  // an empty vector has no element to read
    // withElement supplies the component type T and parts, which is 2 for complex types; only then
    // is the imaginary part read from component 1, so a real element leaves im as the caller set
    // it.
    withElement(m_elemType, [&]<class T>(T*, int parts) {
        re = toDouble(load<T>(p, 0));
        if (parts == 2)
            im = toDouble(load<T>(p, 1));
    });
}

double zqVector::getElement(const void* p) const
{
    double re = 0, im = 0;
    getElement(p, re, im);
    return re;
}

double zqVector::getIndex(int i) const
{
    return getElement(getPointerAt(i));
}

void zqVector::getIndex(int i, double& re, double& im) const
{
    getElement(getPointerAt(i), re, im);
}

// ---- reserved copy ----

bool zqVector::reserveCopy()
{
    if (!m_pData)
        return false;
    deleteReservedCopy();
    // An allocated but zero-length block has nothing to back up and reports failure.
    if (size() == 0)
        return false;
    // The copy comes from the C heap, not from the test allocator, and is freed by
    // deleteReservedCopy.
    m_pReserved = std::calloc((size_t)size(), 1);
    if (!m_pReserved)
        return false;
    std::memcpy(m_pReserved, m_pData, (size_t)size());
    return true;
}

bool zqVector::setReservedCopy()
{
    // Fails unless both the block and its copy exist; the sizes match because any reallocation
    // goes through deleteVector, which drops the copy.
    if (!m_pReserved || !m_pData)
        return false;
    std::memcpy(m_pData, m_pReserved, (size_t)size());
    return true;
}

void zqVector::deleteReservedCopy()
{
    std::free(m_pReserved);
    m_pReserved = nullptr;
}

// ---- text ----

bqString zqVector::objectInfo() const
{
    bqString s("Vector ");
    s << zqFunc::typeToString(m_elemType) << " len=" << m_length;
    return s;
}

namespace {

template <class T> void appendFormatted(bqString& out, const char* format, T a)
{
    // Output longer than the buffer is cut off by snprintf.
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a);
    out << buf;
}

template <class T> void appendFormatted(bqString& out, const char* format, T a, T b)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    out << buf;
}

// printf argument type of one scalar: ints promote, 64-bit and floats stay.
template <class T> struct PrintArg {
    typedef int type;
};
template <> struct PrintArg<uint32_t> {
    typedef unsigned type;
};
template <> struct PrintArg<uint16_t> {
    typedef unsigned type;
};
template <> struct PrintArg<uint8_t> {
    typedef unsigned type;
};
template <> struct PrintArg<int64_t> {
    typedef long long type;
};
template <> struct PrintArg<uint64_t> {
    typedef unsigned long long type;
};
template <> struct PrintArg<float> {
    typedef double type;
};
template <> struct PrintArg<double> {
    typedef double type;
};

template <class T> void vectorStringReal(bqString& out, const char* format, const void* p, int n)
{
    typedef typename PrintArg<T>::type A;
    for (int i = 0; i < n; ++i)
        appendFormatted<A>(out, format, (A)load<T>(p, i));
}

template <class T> void vectorStringCplx(bqString& out, const char* format, const void* p, int n)
{
    typedef typename PrintArg<T>::type A;
    // Complex elements store their real and imaginary components at 2i and 2i+1.
    for (int i = 0; i < n; ++i)
        appendFormatted<A>(out, format, (A)load<T>(p, 2 * i), (A)load<T>(p, 2 * i + 1));
}

}  // namespace

bqString zqVector::getDataString(zqType t, const void* p, int n)
{
    bqString out;
    if (!p || n <= 0)
        return out;
    // 64-bit formats are built at run time from the platform's integer-size prefix, all 24
    // characters wide.
    bqString u64 = bqString("%24") + bqString::prefixI64() + bqString("u");
    bqString s64 = bqString("%24") + bqString::prefixI64() + bqString("d");
    bqString c64 = bqString(" (") + s64 + bqString(",") + s64 + bqString(")");
    switch (t) {
    case zqType8u:
        vectorStringReal<uint8_t>(out, "%4u", p, n);
        break;
    case zqType16u:
        vectorStringReal<uint16_t>(out, "%6u", p, n);
        break;
    case zqType32u:
        vectorStringReal<uint32_t>(out, "%11u", p, n);
        break;
    case zqType64u:
        vectorStringReal<uint64_t>(out, u64.c_str(), p, n);
        break;
    case zqType8s:
        vectorStringReal<int8_t>(out, "%5d", p, n);
        break;
    case zqType16s:
        vectorStringReal<int16_t>(out, "%7d", p, n);
        break;
    case zqType32s:
        vectorStringReal<int32_t>(out, "%12d", p, n);
        break;
    case zqType64s:
        vectorStringReal<int64_t>(out, s64.c_str(), p, n);
        break;
    case zqType8sc:
        vectorStringCplx<int8_t>(out, " (%5d,%5d)", p, n);
        break;
    case zqType16sc:
        vectorStringCplx<int16_t>(out, " (%7d,%7d)", p, n);
        break;
    case zqType16uc:
        vectorStringCplx<uint16_t>(out, " (%6u,%6u)", p, n);
        break;
    case zqType32sc:
        vectorStringCplx<int32_t>(out, " (%12d,%12d)", p, n);
        break;
    case zqType64sc:
        vectorStringCplx<int64_t>(out, c64.c_str(), p, n);
        break;
    case zqType32f:
        vectorStringReal<float>(out, "%14.6g", p, n);
        break;
    case zqType64f:
        vectorStringReal<double>(out, "%20.12g", p, n);
        break;
    case zqType32fc:
        vectorStringCplx<float>(out, " (%14.6g,%14.6g)", p, n);
        break;
    case zqType64fc:
        vectorStringCplx<double>(out, " (%20.12g,%20.12g)", p, n);
        break;
    // An unlisted type gives an empty string.
    default:
        break;
    }
    return out;
}

bqString zqVector::getDataString(const void* p, int n) const
{
    return getDataString(m_elemType, p, n);
}

bqString zqVector::getString() const
{
    return getDataString(m_pData, m_length);
}

bqString zqVector::getByteString(const void* p, int n)
{
    bqString out;
    if (!p || n <= 0)
        return out;
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // Each byte becomes a space and two hex digits: bytes 0x0A, 0xFF give " 0A FF".
    for (int i = 0; i < n; ++i)
        appendFormatted<unsigned>(out, " %02X", b[i]);
    return out;
}
