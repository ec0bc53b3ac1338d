#include "data/zqmMatrice.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/zqmGenerators.h"
#include "support/bqMalloc.h"
#include "support/bqCpu.h"
#include "support/bqOStream.h"
#include "session/bqReg.h"
#include "tvkcore.h"
#include "data/zqTvkHooks.h"

namespace {

// Like every source of matrix data, this one registers its copy of the
// library environment; which copy wins is the registry's rule.
ZQ_TVK_ENVIRONMENT_HOOK()

bool regEnvironment = bqRegTvkEnvironment(zqSetTvkEnvironment);

}  // namespace

zqmMatrice::zqmMatrice(zqType type, zqmLayout layout) : zqVector(type), m_ptrArray(nullptr)
{
    resetGeometry(layout);
}

zqmMatrice::~zqmMatrice()
{
    zqmMatrice::deleteMatrice();
}

void zqmMatrice::resetGeometry(zqmLayout layout)
{
    m_layout = layout;
    m_width = 0;
    m_height = 0;
    m_count = 1;
    m_stride0 = 0;
    m_stride1 = 0;
    m_stride2 = 0;
    m_ptrArray = nullptr;
    m_pData32f = nullptr;
    m_pData64f = nullptr;
    m_ptrArray32f = nullptr;
    m_ptrArray64f = nullptr;
}

void zqmMatrice::releasePtrArray()
{
    if (m_ptrArray)
        bqFree(m_ptrArray);
    m_ptrArray = nullptr;
    m_ptrArray32f = nullptr;
    m_ptrArray64f = nullptr;
}

void zqmMatrice::init(zqType type, zqmLayout layout)
{
    // A matrix may be initialised again without deleteMatrice: its pointer
    // array must not outlive it.
    releasePtrArray();
    zqVector::init(type);
    resetGeometry(layout);
}

void zqmMatrice::deleteMatrice()
{
    zqVector::deleteVector();
    releasePtrArray();
    m_pData32f = nullptr;
    m_pData64f = nullptr;
}

bool zqmMatrice::createMatrice(int width, int height, int count, int minStride, int align)
{
    long long e = minStride != 0 ? minStride : item(m_typeText);
    // Sizes come from outside input: products saturate instead of wrapping,
    // so that any oversized request ends in the memory error below.
    auto mul = [](long long a, long long b) {
        long long r;
        return __builtin_mul_overflow(a, b, &r) ? LLONG_MAX : r;
    };
    auto round64 = [](long long x) { return x > LLONG_MAX - 63 ? LLONG_MAX : (x + 63) / 64 * 64; };
    long long s0, s1, s2;
    if (m_layout == zqmLayoutP) {
        s0 = e;
        s2 = round64(mul(count, e));
        s1 = mul(width, s2);
    } else {
        s2 = e;
        s1 = round64(mul(width, e));
        s0 = mul(height, s1);
    }
    if (s0 > INT_MAX || s1 > INT_MAX || s2 > INT_MAX) {
        // The block the layout would need: height x stride1 in P, else
        // count x stride0.
        bool const p = m_layout == zqmLayoutP;
        long long const bytes = p ? mul(s1, height) : mul(s0, count);
        g_ostrm << msgError << "-- Memory error: can't allocate ";
        if (bytes == LLONG_MAX)
            g_ostrm << (p ? static_cast<double>(s1) * height : static_cast<double>(s0) * count);
        else
            g_ostrm << bytes;
        g_ostrm << " bytes\n" << msgEnd;
        // Like any failed creation, the object is left without data.
        deleteMatrice();
        return false;
    }
    return createMatrice(width, height, count, (int)s0, (int)s1, (int)s2, align);
}

bool zqmMatrice::createMatrice(
    int width, int height, int count, int stride0, int stride1, int stride2, int align)
{
    releasePtrArray();
    m_count = count;
    m_width = width;
    m_height = height;
    m_stride0 = stride0;
    m_stride1 = stride1;
    m_stride2 = stride2;

    long long bytes = m_layout == zqmLayoutP ? (long long)height * stride1 : (long long)stride0 * count;
    if (bytes > INT_MAX) {
        zqVector::deleteVector();
        g_ostrm << msgError << "-- Memory error: can't allocate " << bytes << " bytes\n" << msgEnd;
        return false;
    }
    void* self = static_cast<bqObject*>(this);
    if (!allocateVector((int)bytes, align, self))
        return false;
    int e = item(m_typeText);
    m_length = e > 0 ? (int)bytes / e : 0;
    setVector(SET_RANDOM, -1000, 1000);

    bool is32f = m_elemType == zqType32f;
    m_pData32f = is32f ? static_cast<Tvk32f*>(m_pData) : nullptr;
    m_pData64f = is32f ? nullptr : static_cast<Tvk64f*>(m_pData);

    char* base = static_cast<char*>(m_pData);
    long long entries = 0;
    if (m_layout & zqmLayoutL)
        entries = count;
    else if (m_layout & zqmLayoutP)
        entries = (long long)width * height;
    if (entries > 0) {
        long long ptrBytes = entries * (long long)sizeof(void*);
        if (ptrBytes <= INT_MAX)
            m_ptrArray = static_cast<void**>(bqMalloc((int)ptrBytes, 0, 0, nullptr));
        else
            g_ostrm << msgError << "-- Memory error: can't allocate " << ptrBytes << " bytes\n" << msgEnd;
        if (!m_ptrArray) {
            // Without its pointer array the matrix is unusable: give back the
            // data too so that the caller sees a plain failure.
            deleteMatrice();
            return false;
        }
        if (m_layout & zqmLayoutL) {
            for (int k = 0; k < count; ++k)
                m_ptrArray[k] = base + (long long)k * stride0;
        } else {
            for (int row = 0; row < height; ++row)
                for (int col = 0; col < width; ++col)
                    m_ptrArray[row * width + col]
                        = base + (long long)row * stride1 + (long long)col * stride2;
        }
        if (is32f)
            m_ptrArray32f = reinterpret_cast<Tvk32f**>(m_ptrArray);
        else
            m_ptrArray64f = reinterpret_cast<Tvk64f**>(m_ptrArray);
    }
    return true;
}

void* zqmMatrice::getPointerAt(int col, int row, int index)
{
    if (!m_pData)
        return nullptr;
    return static_cast<char*>(m_pData) + (long long)index * m_stride0 + (long long)row * m_stride1
        + (long long)col * m_stride2;
}

const void* zqmMatrice::getPointerAt(int col, int row, int index) const
{
    return const_cast<zqmMatrice*>(this)->getPointerAt(col, row, index);
}

double zqmMatrice::getValue(int col, int row, int index) const
{
    return getElement(getPointerAt(col, row, index));
}

double zqmMatrice::getValue(int col, int index) const
{
    return getValue(col, 0, index);
}

void zqmMatrice::setValue(int col, int row, int index, double value)
{
    setDataConst(getPointerAt(col, row, index), 1, value, 0);
}

void zqmMatrice::setValue(int col, int index, double value)
{
    setValue(col, 0, index, value);
}

void zqmMatrice::setData(SetMode mode, double a, double b)
{
    setVector(mode, a, b);
}

bqString zqmMatrice::objectInfo() const
{
    bqString s(m_height == 1 ? "mVector" : "mMatrix");
    if (m_count != 1)
        s << "Array";
    s << " " << zqFunc::typeToString(m_elemType);
    if (m_layout == zqmLayoutL)
        s << "_L";
    else if (m_layout == zqmLayoutP)
        s << "_P";
    if (m_height == 1)
        s << " length=" << m_width;
    else
        s << " size=" << m_width << "x" << m_height;
    if (m_count > 1)
        s << " count=" << m_count;
    if (m_layout == zqmLayoutP)
        s << " stride0=" << m_stride0;
    else
        s << " stride2=" << m_stride2;
    return s;
}

bqString zqmMatrice::getString() const
{
    // Collected in a std::string, which grows geometrically: the text of a
    // large array (250 matrices of 20 x 20) would take minutes to build by
    // appending to a bqString, which grows by 16 bytes at a time.
    std::string out;
    if (!m_pData)
        return bqString();
    auto append = [&out](bqString const& text) { out.append(text.c_str(), text.length()); };
    const char* data = static_cast<const char*>(m_pData);
    int e = item(m_typeText);
    if (m_layout == zqmLayoutP && m_count > 1) {
        // One line per element position, listing it across all matrices.
        for (int r = 0; r < m_height; ++r) {
            if (r > 0)
                out += "\n";
            for (int c = 0; c < m_width; ++c) {
                const char* p = data + (long long)r * m_stride1 + (long long)c * m_stride2;
                if (m_stride0 == e)
                    append(getDataString(p, m_count));
                else
                    for (int k = 0; k < m_count; ++k)
                        append(getDataString(p + (long long)k * m_stride0, 1));
                out += "\n";
            }
        }
        return bqString(out.c_str());
    }
    // One line per row, matrices separated by an empty line.
    for (int k = 0; k < m_count; ++k) {
        if (k > 0)
            out += "\n";
        for (int r = 0; r < m_height; ++r) {
            const char* p = data + (long long)k * m_stride0 + (long long)r * m_stride1;
            if (m_stride2 == e)
                append(getDataString(p, m_width));
            else
                for (int c = 0; c < m_width; ++c)
                    append(getDataString(p + (long long)c * m_stride2, 1));
            out += "\n";
        }
    }
    return bqString(out.c_str());
}

bqOStream& operator<<(bqOStream& out, const zqmMatrice& m)
{
    if (out.isWriting())
        out << m.getString();
    return out;
}

void TransposeMatrix(zqmMatrice& src, zqmMatrice& dst)
{
    // Bounded by dst's sides and count too: a smaller destination is never
    // written beyond its block.
    zqmTransposeInto(src, dst);
}

// ---- generators ----

bool zqmMatrice::setOrthogonalMatrice()
{
    return ::setOrthogonalMatrice(*this);
}

bool zqmMatrice::setGeneralOrthogonalMatrice()
{
    return ::setGeneralOrthogonalMatrice(*this);
}

bool zqmMatrice::setCondDiagonalMatrice(double a, double b, double det)
{
    return ::setCondDiagonalMatrice(*this, a, b, det);
}

bool zqmMatrice::setConditionalMatrice(double a, double b, double det, zqmDataType kind)
{
    return ::setConditionalMatrice(*this, a, b, det, kind);
}
