/*
 * Implements zqImage, a two-dimensional image on zqVector whose layout is spelled in its type
 * text: a channel count with C for interleaved or P for planar, and A added for four channels.
 * Interleaved images keep all rows in one block at m_rowStep bytes apart. Planar images made by
 * createImage keep one vector per channel in m_planes, with m_planePtr and one typed alias
 * pointing at them. getRowPointer hides this difference, and the fills, element access, reserved
 * copy and text output walk the image through it row by row. init empties the image, so the layout
 * must be set before createImage.
 */
#include "image/zqImage.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/bqTest.h"
#include "image/zqBmpFile.h"
#include "support/bqMalloc.h"
#include "support/bqOStream.h"

namespace {

bool contains(const bqString& text, const char* what)
{
    return text.find(what, 0) != bqString::npos;
}

long long roundToAlign(long long x)
{
    const long long align = BQ_ALIGN_DEF;
    return (x + align - 1) & -align;
}

void geometryError(const char* what, long long value)
{
    // Used for geometry refusals in createImage; the caller still returns false itself.
    g_ostrm << msgError << "-- Image error: " << what << " " << value << " is invalid\n" << msgEnd;
}

}  // namespace

// Example: 4 interleaved channels give "AC4", 3 planar give "P3"; init appends this text to the
// type text.
bqString channelString(int channels, bool planar)
{
    bqString s;
    if (channels == 4)
        s << "A";
    s << (planar ? "P" : "C") << channels;
    return s;
}

// ---- point and rectangle texts ----

bqString& operator<<(bqString& text, TvkiPoint point)
{
    // Writes "(x,y)", for instance "(2,3)".
    return text << "(" << point.x << "," << point.y << ")";
}

bqString& operator<<(bqString& text, TvkiRect rect)
{
    // Writes the corner then the size, for instance "(2,3)40x30", a text the rectangle reader
    // accepts back.
    return text << "(" << rect.x << "," << rect.y << ")" << rect.width << "x" << rect.height;
}

namespace {

// The words of text between any of the separators.
std::vector<bqString> splitWords(const bqString& text, const char* separators)
{
    // Empty words between adjacent separators depend on bqString::parse; only the resulting words
    // are counted.
    bqStringList list;
    text.parse(list, bqString(separators));
    std::vector<bqString> words;
    for (const bqString& w : list)
        words.push_back(w);
    return words;
}

// Word i converted to int; 0 when it is missing.  False when the word is
// missing or does not convert.
bool wordToInt(const std::vector<bqString>& words, size_t i, int& value)
{
    // Zeroed first so a missing word leaves 0 in the field.
    value = 0;
    if (i >= words.size())
        return false;
    bqString word = words[i];
    // A copy is converted so the conversion's error flag lands on the copy, not on the caller's
    // list.
    value << word;
    return !word.isError();
}

}  // namespace

TvkiPoint& operator<<(TvkiPoint& point, bqString& text)
{
    std::vector<bqString> words = splitWords(text, " {}(),");
    // Example: "(12, -4)" splits into 12 and -4; a missing y flags text as an error but keeps x.
    bool ok = wordToInt(words, 0, point.x);
    // The conversion runs before the && so y is still read when x failed.
    ok = wordToInt(words, 1, point.y) && ok;
    text.setError(!ok);
    return point;
}

TvkiRect& operator<<(TvkiRect& rect, bqString& text)
{
    // x is a separator too, so "(2,3)40x30" yields the four numbers in order.
    std::vector<bqString> words = splitWords(text, " {}(),x");
    bool ok = wordToInt(words, 0, rect.x);
    ok = wordToInt(words, 1, rect.y) && ok;
    ok = wordToInt(words, 2, rect.width) && ok;
    ok = wordToInt(words, 3, rect.height) && ok;
    // A rectangle with zero or negative width or height is flagged even when all four numbers
    // converted.
    text.setError(!ok || rect.width < 1 || rect.height < 1);
    return rect;
}

// ---- construction ----

zqImage::zqImage() : zqImage(zqType8u, 1, false) { }

zqImage::zqImage(zqType type, int channels, bool planar)
        : m_imageWidth(0), m_imageHeight(0), m_rowStep(0), m_planePtr{nullptr, nullptr, nullptr, nullptr}
{
    // The typed aliases are cleared before init so none is left unset.
    clearPlaneAliases();
    init(type, channels, planar);
}

zqImage::~zqImage()
{
    // Releases the plane vectors as well as the base block.
    zqImage::deleteVector();
}

void zqImage::clearPlaneAliases()
{
    m_planePtr8u = nullptr;
    m_planePtr16u = nullptr;
    m_planePtr32u = nullptr;
    m_planePtr64u = nullptr;
    m_planePtr8s = nullptr;
    m_planePtr16s = nullptr;
    m_planePtr32s = nullptr;
    m_planePtr64s = nullptr;
    m_planePtr8sc = nullptr;
    m_planePtr16sc = nullptr;
    m_planePtr16uc = nullptr;
    m_planePtr32sc = nullptr;
    m_planePtr64sc = nullptr;
    m_planePtr32f = nullptr;
    m_planePtr64f = nullptr;
    m_planePtr32fc = nullptr;
    m_planePtr64fc = nullptr;
}

void zqImage::init(zqType type, int channels, bool planar)
{
    zqVector::init(type);  // empties the image through deleteVector
    // Appends the layout text from channelString to m_typeText, where isPlane and numChannels read
    // it back.
    m_typeText = zqFunc(m_typeText + channelString(channels, planar));
}

void zqImage::deleteVector()
{
    zqVector::deleteVector();
    // All four plane slots are cleared whatever the channel count.
    for (int i = 0; i < 4; ++i) {
        m_planes[i].deleteVector();
        m_planePtr[i] = nullptr;
    }
    m_imageWidth = 0;
    m_imageHeight = 0;
    m_rowStep = 0;
    clearPlaneAliases();
}

// ---- layout ----

bool zqImage::isPlane(zqFunc text)
{
    return contains(text.descrName(), "P");
}

int zqImage::numChannels(zqFunc text)
{
    bqString d = text.descrName();
    // Digits are tested from 4 down and the first match wins; a text with none counts as one
    // channel.
    if (contains(d, "4"))
        return 4;
    if (contains(d, "3"))
        return 3;
    if (contains(d, "2"))
        return 2;
    return 1;
}

int zqImage::numActualChannels(zqFunc text)
{
    bqString d = text.descrName();
    // Four channels marked A count as 3 actual channels.
    if (contains(d, "4") && contains(d, "A"))
        return 3;
    return numChannels(text);
}

int zqImage::step(zqFunc text, int width)
{
    // Example: width 10 of 2-byte elements at 3 interleaved channels gives 60 bytes before
    // rounding; planar rows hold one channel, so no multiplication.
    long long bytes = (long long)width * item(text);
    if (!isPlane(text))
        bytes *= numChannels(text);
    long long s = roundToAlign(bytes);
    // A step beyond INT_MAX returns 0, which createImage refuses.
    return s > INT_MAX || s < 0 ? 0 : (int)s;
}

int zqImage::rowStep() const
{
    // Before createImage m_rowStep is 0 and the step is derived from the current width.
    return m_rowStep != 0 ? m_rowStep : step(m_typeText, m_imageWidth);
}

int zqImage::getRowLen() const
{
    return isPlane() ? m_imageWidth : m_imageWidth * channels();
}

int zqImage::getNumRows() const
{
    // Planar channels count as further rows: height 5 with 3 channels gives 15 rows of width
    // elements.
    return isPlane() ? m_imageHeight * channels() : m_imageHeight;
}

long long zqImage::planeBytes() const
{
    return (long long)rowStep() * m_imageHeight;
}

int zqImage::size() const
{
    // Includes row padding, unlike objectSize, which counts elements only.
    return (int)((long long)rowStep() * getNumRows());
}

int zqImage::objectSize() const
{
    return (int)((long long)m_imageWidth * m_imageHeight * item(m_typeText) * channels());
}

int zqImage::numItems() const
{
    return m_imageWidth * m_imageHeight * channels();
}

int zqImage::numActualItems() const
{
    return m_imageWidth * m_imageHeight * numActualChannels(m_typeText);
}

// ---- creation ----

bool zqImage::createImage(int width, int height, int step, int align, bool alignFirstPlaneOnly, int bytes)
{
    // Old data is released first, so a failed call leaves an empty image rather than the previous
    // one.
    deleteVector();
    if (width <= 0) {
        geometryError("width", width);
        return false;
    }
    if (height <= 0) {
        geometryError("height", height);
        return false;
    }
    const int pixelBytes = item(m_typeText);
    const bool planar = isPlane();
    const int n = channels();
    const long long rowBytes = (long long)width * pixelBytes * (planar ? 1 : n);
    // A step of 0 or less asks for the aligned default; a positive step is kept as given.
    if (step <= 0)
        step = zqImage::step(m_typeText, width);
    // Rows shorter than their pixels would overlap, and the last one would
    // run past the block.
    if (step <= 0 || step < rowBytes) {
        geometryError("row step", step <= 0 ? roundToAlign(rowBytes) : step);
        return false;
    }
    // size() and the planes' element counts are ints.
    const long long total = (long long)step * height * (planar ? n : 1);
    if (total > INT_MAX) {
        g_ostrm << msgError << "-- Memory error: can't allocate " << total << " bytes\n" << msgEnd;
        return false;
    }
    // Plane slots are reset here as well as in deleteVector, before any plane is made.
    for (int i = 0; i < 4; ++i)
        m_planePtr[i] = nullptr;

    if (planar) {
        // Rounded up: a step that is no multiple of the element size must
        // still hold its last row.
        const int elements = (int)(((long long)step * height + pixelBytes - 1) / pixelBytes);
        // Saved so each plane's allocation starts from the same value.
        const int vectorNum = bqTest::m_vectorNum;
        for (int i = 0; i < n; ++i) {
            // Every plane counts as the same vector for the misalignment.
            bqTest::m_vectorNum = vectorNum;
            m_planes[i].init(m_elemType);
            // Only the first plane is owned by the image object; the rest are marked as
            // sub-objects.
            void* owner = i == 0 ? static_cast<bqObject*>(this) : MEM_OBJECT_IS_SUBOBJECT;
            // With alignFirstPlaneOnly the later planes get align 0.
            int planeAlign = alignFirstPlaneOnly && i > 0 ? 0 : align;
            if (!m_planes[i].createVector(elements, planeAlign, owner))
                return false;
            m_planePtr[i] = m_planes[i].data();
        }
        setPlanePtrs();
    } else {
        // A caller block size must cover every row; 0 means the computed total.
        if (bytes != 0 && bytes < total) {
            geometryError("block size", bytes);
            return false;
        }
        if (!allocateVector(bytes != 0 ? bytes : (int)total, align, nullptr))
            return false;
    }
    // Geometry is set only after allocation succeeds, so a failure leaves width and height at 0
    // from deleteVector.
    m_length = 0;
    m_imageWidth = width;
    m_imageHeight = height;
    m_rowStep = step;
    setConst();
    return true;
}

bool zqImage::createImage(TvkiSize size, int step, int align, bool alignFirstPlaneOnly, int bytes)
{
    return createImage(size.width, size.height, step, align, alignFirstPlaneOnly, bytes);
}

bool zqImage::createVector(int width, int height, SetMode mode, double a, double b)
{
    // Step -1 makes createImage derive the step.
    if (!createImage(width, height, -1, -1, false, 0))
        return false;
    setVector(mode, a, b);
    return true;
}

bool zqImage::createVector(TvkiSize size, SetMode mode, double a, double b)
{
    return createVector(size.width, size.height, mode, a, b);
}

// The two unnamed ints are ignored.
bool zqImage::createImageExt(int width, int height, int, int, SetMode mode, double a, double b)
{
    return createVector(width, height, mode, a, b);
}

bool zqImage::createImageExt(TvkiSize size, int, int, SetMode mode, double a, double b)
{
    return createVector(size, mode, a, b);
}

bool zqImage::createVectorExt(int width, int height, int, SetMode mode, double a, double b)
{
    return createVector(width, height, mode, a, b);
}

bool zqImage::createVectorExt(TvkiSize size, int, SetMode mode, double a, double b)
{
    return createVector(size, mode, a, b);
}

bool zqImage::loadImage(bqString fileName, int align)
{
    // The reader only lives for this call and fills this image through its pointer.
    zqBmpFile reader(this);
    return reader.load(fileName, align);
}

void zqImage::setPlanePtrs()
{
    // All aliases are cleared first so only the one matching m_elemType is set; the first plane
    // also becomes that type's data pointer.
    clearPlaneAliases();
    void* first = m_planePtr[0];
    switch (m_elemType) {
    case zqType8u:
        m_planePtr8u = reinterpret_cast<Tvk8u**>(m_planePtr);
        m_p8u = static_cast<Tvk8u*>(first);
        break;
    case zqType16u:
        m_planePtr16u = reinterpret_cast<Tvk16u**>(m_planePtr);
        m_p16u = static_cast<Tvk16u*>(first);
        break;
    case zqType32u:
        m_planePtr32u = reinterpret_cast<Tvk32u**>(m_planePtr);
        m_p32u = static_cast<Tvk32u*>(first);
        break;
    case zqType64u:
        m_planePtr64u = reinterpret_cast<Tvk64u**>(m_planePtr);
        m_p64u = static_cast<Tvk64u*>(first);
        break;
    case zqType8s:
        m_planePtr8s = reinterpret_cast<Tvk8s**>(m_planePtr);
        m_p8s = static_cast<Tvk8s*>(first);
        break;
    case zqType16s:
        m_planePtr16s = reinterpret_cast<Tvk16s**>(m_planePtr);
        m_p16s = static_cast<Tvk16s*>(first);
        break;
    case zqType32s:
        m_planePtr32s = reinterpret_cast<Tvk32s**>(m_planePtr);
        m_p32s = static_cast<Tvk32s*>(first);
        break;
    case zqType64s:
        m_planePtr64s = reinterpret_cast<Tvk64s**>(m_planePtr);
        m_p64s = static_cast<Tvk64s*>(first);
        break;
    case zqType8sc:
        m_planePtr8sc = reinterpret_cast<Tvk8sc**>(m_planePtr);
        m_p8sc = static_cast<Tvk8sc*>(first);
        break;
    case zqType16sc:
        m_planePtr16sc = reinterpret_cast<Tvk16sc**>(m_planePtr);
        m_p16sc = static_cast<Tvk16sc*>(first);
        break;
    case zqType16uc:
        m_planePtr16uc = reinterpret_cast<Tvk16uc**>(m_planePtr);
        m_p16uc = static_cast<Tvk16uc*>(first);
        break;
    case zqType32sc:
        m_planePtr32sc = reinterpret_cast<Tvk32sc**>(m_planePtr);
        m_p32sc = static_cast<Tvk32sc*>(first);
        break;
    case zqType64sc:
        m_planePtr64sc = reinterpret_cast<Tvk64sc**>(m_planePtr);
        m_p64sc = static_cast<Tvk64sc*>(first);
        break;
    case zqType32f:
        m_planePtr32f = reinterpret_cast<Tvk32f**>(m_planePtr);
        m_p32f = static_cast<Tvk32f*>(first);
        break;
    case zqType64f:
        m_planePtr64f = reinterpret_cast<Tvk64f**>(m_planePtr);
        m_p64f = static_cast<Tvk64f*>(first);
        break;
    case zqType32fc:
        m_planePtr32fc = reinterpret_cast<Tvk32fc**>(m_planePtr);
        m_p32fc = static_cast<Tvk32fc*>(first);
        break;
    case zqType64fc:
        m_planePtr64fc = reinterpret_cast<Tvk64fc**>(m_planePtr);
        m_p64fc = static_cast<Tvk64fc*>(first);
        break;
    default:
        break;
    }
}

bool zqImage::setPlaneArray()
{
    for (int i = 0; i < 4; ++i)
        m_planePtr[i] = nullptr;
    // Interleaved images get no plane pointers and return false.
    if (!isPlane())
        return false;
    if (!m_pData)
        return true;
    // Only planes that lie inside the block are handed out.
    long long bytes = planeBytes();
    long long blockBytes = (long long)size();
    int n = channels();
    // Example: planeBytes 100 and a 250-byte block give planes at 0 and 100; the third would end
    // at 300 and stays null.
    for (int i = 0; i < n && (i + 1) * bytes <= blockBytes; ++i)
        m_planePtr[i] = static_cast<char*>(m_pData) + i * bytes;
    return true;
}

// ---- addressing ----

void* zqImage::getRowPointer(int row)
{
    return const_cast<void*>(static_cast<const zqImage*>(this)->getRowPointer(row));
}

const void* zqImage::getRowPointer(int row) const
{
    // With a block, row r lies r steps in; planar rows follow plane after plane, matching
    // setPlaneArray.
    if (m_pData)
        return static_cast<const char*>(m_pData) + (long long)row * rowStep();
    if (m_imageHeight <= 0 || row < 0)
        return nullptr;
    // Without a block, rows are found per plane: with height 5, row 12 is row 2 of plane 2.
    int plane = row / m_imageHeight;
    if (plane >= 4 || !m_planePtr[plane])
        return nullptr;
    return static_cast<const char*>(m_planePtr[plane]) + (long long)(row % m_imageHeight) * rowStep();
}

void* zqImage::getPointerAt(int x, int y, int c)
{
    return const_cast<void*>(static_cast<const zqImage*>(this)->getPointerAt(x, y, c));
}

const void* zqImage::getPointerAt(int x, int y, int c) const
{
    // Interleaved: channel c of pixel x is element x * channels + c of row y; planar: pixel x is
    // element x of row y in plane c.
    int row = y, col = x * channels() + c;
    if (isPlane()) {
        row = y + c * m_imageHeight;
        col = x;
    }
    const char* p = static_cast<const char*>(getRowPointer(row));
    // A null row gives a null pointer.
    return p ? p + (long long)col * item(m_typeText) : nullptr;
}

void zqImage::setImageAt(int x, int y, int c, double re, double im)
{
    setDataConst(getPointerAt(x, y, c), 1, re, im);
}

void zqImage::getImageAt(int x, int y, int c, double& re, double& im) const
{
    getElement(getPointerAt(x, y, c), re, im);
}

double zqImage::getImageAt(int x, int y, int c) const
{
    return getElement(getPointerAt(x, y, c));
}

void zqImage::setIndex(int x, int y, int c, SetMode, double a, double b)
{
    // The mode is ignored; the element is set to a and b.
    setImageAt(x, y, c, a, b);
}

void zqImage::getIndex(int x, int y, int c, double& re, double& im) const
{
    getImageAt(x, y, c, re, im);
}

double zqImage::getIndex(int x, int y, int c) const
{
    return getImageAt(x, y, c);
}

void zqImage::setIndex(int i, SetMode mode, double a, double b)
{
    zqVector::setIndex(i, mode, a, b);
}

double zqImage::getIndex(int i) const
{
    return zqVector::getIndex(i);
}

void zqImage::getIndex(int i, double& re, double& im) const
{
    zqVector::getIndex(i, re, im);
}

const void* zqImage::getDataConst() const
{
    return m_pData;
}

// ---- fills, row by row ----

void zqImage::setConst()
{
    zqVector::setConst();
}

void zqImage::setConst(double re, double im)
{
    // Rows go one at a time so the padding between rows is not written.
    for (int r = 0; r < getNumRows(); ++r)
        setDataConst(getRowPointer(r), getRowLen(), re, im);
}

void zqImage::setConst_64s(long long re, long long im)
{
    for (int r = 0; r < getNumRows(); ++r)
        setDataConst_64s(getRowPointer(r), getRowLen(), re, im);
}

void zqImage::setRandom()
{
    zqVector::setRandom();
}

void zqImage::setRandom(double a, double b)
{
    for (int r = 0; r < getNumRows(); ++r)
        setDataRandom(getRowPointer(r), getRowLen(), a, b);
}

void zqImage::setSequence(double first, double last)
{
    // The image has no element count of its own: every row runs from
    // first to last.
    int n = getRowLen();
    // A single element cannot step, so it gets first; otherwise, for example, 5 elements from 0 to
    // 8 step by 2.
    if (n == 1)
        setConst(first, 0);
    else if (n > 1)
        setSequence(first, last, (last - first) / (n - 1), true);
}

void zqImage::setSequence(double first, double last, double step, bool wrap)
{
    // wrap is passed on as 1.0 or 0.0.
    for (int r = 0; r < getNumRows(); ++r)
        setDataSequence(getRowPointer(r), getRowLen(), first, last, step, wrap ? 1.0 : 0.0);
}

void zqImage::setJaehne()
{
    zqVector::setJaehne();
}

void zqImage::setJaehne(double magnitude)
{
    const int n = channels();
    double offset = 0;
    // A planar image made by createImage has no block of its own.
    if (!m_pData || n <= 0 || !updateJaehneMagn(magnitude, offset))
        return;
    // Example: height 8 centres rows at 3.5; since the sine lies in [-1, 1], every value lies from
    // offset to 2 * magnitude + offset.
    const double half = 0.5 * (m_imageWidth - 1);
    for (int c = 0; c < n; ++c)
        for (int i = 0; i < m_imageHeight; ++i) {
            double dy = i - (m_imageHeight - 1) * 0.5;
            for (int j = 0; j < m_imageWidth; ++j) {
                double dx = j - half;
                double v = (std::sin(((dx * dx + dy * dy) * 6.283185307179586) / (m_imageHeight * 4.0)) + 1)
                        * magnitude
                    + offset;
                // Complex types get the value in both parts.
                setDataConst(getPointerAt(j, i, c), 1, v, v);
            }
        }
}

// ---- reserved copy ----

bool zqImage::reserveCopy()
{
    // The base copy is tried first; planar images then fall back to packing their planes one after
    // another.
    if (zqVector::reserveCopy())
        return true;
    if (!isPlane())
        return false;
    deleteReservedCopy();
    // For a planar image size() is planeBytes times channels, exactly the packed planes.
    if (size() <= 0)
        return false;
    m_pReserved = std::calloc((size_t)size(), 1);
    if (!m_pReserved)
        return false;
    const long long bytes = planeBytes();
    char* to = static_cast<char*>(m_pReserved);
    for (int i = 0; i < channels(); ++i) {
        // A missing plane discards the partial copy.
        if (!m_planePtr[i]) {
            deleteReservedCopy();
            return false;
        }
        std::memcpy(to, m_planePtr[i], (size_t)bytes);
        to += bytes;
    }
    return true;
}

bool zqImage::setReservedCopy()
{
    if (zqVector::setReservedCopy())
        return true;
    // Planes are restored in the order reserveCopy packed them.
    if (!isPlane() || !m_pReserved)
        return false;
    const long long bytes = planeBytes();
    const char* from = static_cast<const char*>(m_pReserved);
    for (int i = 0; i < channels(); ++i) {
        // A missing plane stops the restore, leaving earlier planes already written.
        if (!m_planePtr[i])
            return false;
        std::memcpy(m_planePtr[i], from, (size_t)bytes);
        from += bytes;
    }
    return true;
}

// ---- text ----

bqString zqImage::objectInfo() const
{
    bqString s("Image ");
    // Element type, an underscore, the layout text and the size, for instance "size=4x2".
    s << zqFunc::typeToString(m_elemType) << "_" << channelString(channels(), isPlane())
      << " size=" << m_imageWidth << "x" << m_imageHeight;
    return s;
}

bqString zqImage::getString() const
{
    bqString out;
    const int rows = getNumRows();
    for (int r = 0; r < rows; ++r) {
        const void* p = getRowPointer(r);
        // Stops at the first row without storage, such as a missing plane.
        if (!p)
            break;
        // Planar images put a blank line between planes.
        if (r > 0)
            out << (isPlane() && r % m_imageHeight == 0 ? "\n\n" : "\n");
        out << getDataString(p, getRowLen());
    }
    return out;
}
