/*
 * Loads an uncompressed bitmap into a zqImage of 8u elements. load opens the file and readHeaders
 * reads both headers, turning them to host byte order when the magic is swapped. The palette
 * follows, then CreateImage runs the chained header checks and sizes the image. The pixel data at
 * bfOffBits is then either copied row by row (16, 24, 32 bits) or read as one block and expanded
 * through the palette. Each check reports through error, which logs and returns false, so checks
 * chain with ||. m_available is set only around CreateImage inside load, and readInfoHeader stops
 * after the headers.
 */
#include "image/zqBmpFile.h"

#include <climits>
#include <cstring>
#include <vector>

#include <sys/types.h>

#include "image/zqImage.h"
#include "support/bqMalloc.h"
#include "support/bqOStream.h"

namespace {

constexpr uint16_t kMagic = 0x4D42;         // "BM" read little-endian
constexpr uint16_t kMagicSwapped = 0x424D;  // the same bytes, big-endian fields

const char* const kTruncated = "File is truncated";
const char* const kBadWidth = "Bitmap header is corrupted: biWidth is invalid";
const char* const kBadHeight = "Bitmap header is corrupted: biHeight is invalid";
const char* const kBadBitCount = "Bitmap header is corrupted: biBitCount is invalid";
const char* const kBadPlanes = "Bitmap header is corrupted: biPlanes is invalid";

// Short reads and read errors both return false; with an element size of 1, fread's count is a
// byte count.
bool readExactly(std::FILE* f, void* to, size_t bytes)
{
    return std::fread(to, 1, bytes, f) == bytes;
}

// Length of a seekable file, -1 when it cannot be told.
long long fileLength(std::FILE* f)
{
    // The position is restored afterwards so the caller's next read continues where it was; a
    // failed tell or seek gives -1, which load treats as an unknown length.
    off_t here = ftello(f);
    if (here < 0 || fseeko(f, 0, SEEK_END) != 0)
        return -1;
    off_t end = ftello(f);
    if (fseeko(f, here, SEEK_SET) != 0)
        return -1;
    return end;
}

long long roundToAlign(long long x)
{
    const long long align = BQ_ALIGN_DEF;
    // Rounds up to a multiple of align by clearing the low bits, which only works for a
    // power-of-two align: with 16, 37 becomes 52 & -16 = 48.
    return (x + align - 1) & -align;
}

bool isDirectColour(int bits)
{
    return bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

void reverseFileHeader(tagBITMAPFILEHEADER* h)
{
    // Called only after ValidFileHeader saw kMagicSwapped, so afterwards bfType reads kMagic and
    // the offsets are in host order.
    h->bfType = __builtin_bswap16(h->bfType);
    h->bfSize = __builtin_bswap32(h->bfSize);
    h->bfReserved1 = __builtin_bswap16(h->bfReserved1);
    h->bfReserved2 = __builtin_bswap16(h->bfReserved2);
    h->bfOffBits = __builtin_bswap32(h->bfOffBits);
}

void reverseInfoHeader(tagBITMAPINFOHEADER* h)
{
    h->biSize = __builtin_bswap32(h->biSize);
    // Signed fields are swapped as raw uint32_t bits; a width or height that then reads negative
    // is refused by SetImageWidth or SetImageHeight.
    h->biWidth = (int32_t)__builtin_bswap32((uint32_t)h->biWidth);
    h->biHeight = (int32_t)__builtin_bswap32((uint32_t)h->biHeight);
    h->biPlanes = __builtin_bswap16(h->biPlanes);
    h->biBitCount = __builtin_bswap16(h->biBitCount);
    h->biCompression = __builtin_bswap32(h->biCompression);
    h->biSizeImage = __builtin_bswap32(h->biSizeImage);
    h->biXPelsPerMeter = (int32_t)__builtin_bswap32((uint32_t)h->biXPelsPerMeter);
    h->biYPelsPerMeter = (int32_t)__builtin_bswap32((uint32_t)h->biYPelsPerMeter);
    h->biClrUsed = __builtin_bswap32(h->biClrUsed);
    h->biClrImportant = __builtin_bswap32(h->biClrImportant);
}

// m_available starts at -1, meaning no file length is known, so CreateImage skips the pixel-count
// check when called outside load.
zqBmpFile::zqBmpFile(zqImage* image) : m_pImage(image), m_available(-1), m_channels(0)
{
    std::memset(&m_fileHeader, 0, sizeof m_fileHeader);
    std::memset(&m_infoHeader, 0, sizeof m_infoHeader);
    std::memset(m_palette, 0, sizeof m_palette);
}

zqBmpFile::~zqBmpFile() { }

bool zqBmpFile::error(bqString text)
{
    // Every message carries the file name stored by load or readInfoHeader.
    g_ostrm << msgError << "--- Can't load file " << m_fileName << ": " << text << "\n" << msgEnd;
    return false;
}

// ---- reading ----

bool zqBmpFile::readHeaders(std::FILE* f)
{
    // The file header is tested before the information header is read, so a file with another
    // magic is refused after 14 bytes.
    if (!readExactly(f, &m_fileHeader, sizeof m_fileHeader))
        return error(kTruncated);
    bool swapped = false;
    if (!ValidFileHeader(swapped))
        return false;
    if (swapped)
        reverseFileHeader(&m_fileHeader);
    if (!readExactly(f, &m_infoHeader, sizeof m_infoHeader))
        return error(kTruncated);
    if (swapped)
        reverseInfoHeader(&m_infoHeader);
    return true;
}

bool zqBmpFile::readInfoHeader(bqString fileName)
{
    m_fileName = fileName;
    i_stream file(fileName, IO_READ | IO_BINARY, true);
    if (!file.isOpen())
        return error("Open error");
    return readHeaders(file.getFile());
}

bool zqBmpFile::load(bqString fileName, int align)
{
    m_fileName = fileName;
    i_stream file(fileName, IO_READ | IO_BINARY, true);
    if (!file.isOpen())
        return error("Open error");
    std::FILE* f = file.getFile();
    if (!readHeaders(f))
        return false;
    // Entries are 4 bytes each and are read right after the 40-byte information header;
    // GetPaletteNum is at most 256, so they fit m_palette.
    int n = GetPaletteNum();
    if (n != 0 && !readExactly(f, m_palette, 4 * (size_t)n))
        return error(kTruncated);

    long long length = fileLength(f);
    // A bfOffBits past the end of the file gives 0 rather than a negative count, so any image is
    // then refused; an unknown length keeps -1 and skips the check.
    m_available = length < 0 ? -1 : length - (long long)m_fileHeader.bfOffBits;
    if (length >= 0 && m_available < 0)
        m_available = 0;
    bool created = CreateImage(align);
    // Reset at once so later CreateImage calls from outside load do not test against this file's
    // length.
    m_available = -1;
    if (!created)
        return false;

    // A failed seek returns false without a message.
    if (fseeko(f, (off_t)m_fileHeader.bfOffBits, SEEK_SET) != 0)
        return false;
    // IsCompressed is true for the 1, 4 and 8-bit palette cases, so only direct-colour pixels take
    // the row copy.
    if (!IsCompressed())
        return readDirectColour(f);
    // Too little pixel data is refused without a message of its own.
    std::vector<unsigned char> block((size_t)GetDataSize());
    if (!readExactly(f, block.data(), block.size()))
        return false;
    return SetImageData(block.data());
}

bool zqBmpFile::readDirectColour(std::FILE* f)
{
    // Rows are read with the file's own step (padded to 4 bytes) and put
    // at the image's step (padded to 16); the padding of neither is copied.
    const long long fileStep = GetDataStep();
    // Example: 3 pixels at 24 bits give 9 bytes, while GetDataStep gives (72 + 31) / 32 * 4 = 12
    // file bytes; only the 9 are copied.
    const size_t rowBytes = (size_t)m_infoHeader.biWidth * (m_infoHeader.biBitCount / 8);
    // A pixel run longer than either step would overrun the row buffer or the image row, so it is
    // refused.
    if (rowBytes > (size_t)fileStep || rowBytes > (size_t)m_pImage->rowStep())
        return false;
    std::vector<unsigned char> row((size_t)fileStep);
    // Image row r receives file row r.
    for (int r = 0; r < m_pImage->height(); ++r) {
        if (!readExactly(f, row.data(), row.size()))
            return false;
        std::memcpy(m_pImage->getRowPointer(r), row.data(), rowBytes);
    }
    return true;
}

// ---- header checks ----

bool zqBmpFile::ValidFileHeader(bool& swapped)
{
    if (m_fileHeader.bfType == kMagic) {
        swapped = false;
        return true;
    }
    if (m_fileHeader.bfType == kMagicSwapped) {
        swapped = true;
        return true;
    }
    return error("Bitmap files are valid only");
}

bool zqBmpFile::ValidCompression()
{
    // Only biCompression 0 passes; the later checks test it again and would otherwise fail with
    // the bit-count or planes message.
    return m_infoHeader.biCompression == 0 || error("Compression is not valid");
}

bool zqBmpFile::SetImageWidth(int& width)
{
    width = m_infoHeader.biWidth;
    return width > 0 || error(kBadWidth);
}

bool zqBmpFile::SetImageHeight(int& height)
{
    height = m_infoHeader.biHeight;
    // Zero and negative heights are both refused, so bitmaps stored with a negative height are not
    // loaded.
    return height > 0 || error(kBadHeight);
}

bool zqBmpFile::SetImageType(zqType& type)
{
    int bits = m_infoHeader.biBitCount;
    // Every accepted depth gives 8u elements; 16-bit pixels become two byte channels, not decoded
    // colours.
    if (m_infoHeader.biCompression == 0 && (bits == 1 || bits == 4 || bits == 8 || isDirectColour(bits))) {
        type = zqType8u;
        return true;
    }
    return error(kBadBitCount);
}

bool zqBmpFile::SetImagePlane(bool& planar)
{
    if (m_infoHeader.biCompression == 0 && m_infoHeader.biPlanes == 1) {
        planar = false;
        return true;
    }
    return error(kBadPlanes);
}

bool zqBmpFile::SetImageChannels(int& channels)
{
    if (m_infoHeader.biCompression == 0) {
        switch (m_infoHeader.biBitCount) {
        case 1:
        case 4:
        case 8:
            // Palette depths give one channel when every used entry has equal first three bytes,
            // else three; load reads the palette before CreateImage so this test sees it.
            channels = IsGrayPalette() ? 1 : 3;
            return true;
        case 16:
            channels = 2;
            return true;
        case 24:
            channels = 3;
            return true;
        case 32:
            channels = 4;
            return true;
        default:
            break;
        }
    }
    return error(kBadBitCount);
}

bool zqBmpFile::CreateImage(int align)
{
    int width = 0, height = 0, channels = 0;
    zqType type = zqTypeUndef;
    bool planar = false;
    if (!ValidCompression() || !SetImageWidth(width) || !SetImageHeight(height) || !SetImageType(type)
        || !SetImagePlane(planar) || !SetImageChannels(channels))
        return false;

    // Sizes the image and the buffers cannot hold are refused as the
    // header field that makes them too large.
    const long long imageStep = roundToAlign((long long)width * channels);
    const long long fileStep = GetDataStep();
    // The steps are checked before their products, so each product still fits in a long long.
    if (imageStep > INT_MAX || fileStep > INT_MAX)
        return error(kBadWidth);
    if (imageStep * height > INT_MAX || fileStep * height > INT_MAX)
        return error(kBadHeight);
    // A header that promises more pixels than the file holds.
    if (m_available >= 0 && GetDataSize() > m_available)
        return false;
    // A missing image fails only after the header checks, and without a message of its own.
    if (!m_pImage)
        return false;
    m_pImage->init(type, channels, planar);
    // Step -1 makes createImage derive its own aligned row step rather than the file's.
    return m_pImage->createImage(width, height, -1, align, false, 0);
}

// ---- header facts ----

int zqBmpFile::GetPaletteNum() const
{
    if (m_infoHeader.biCompression != 0 || m_infoHeader.biBitCount > 8)
        return 0;
    // Example: 4 bits allow 16 entries; a biClrUsed of 10 reads 10, while 0 or 300 read all 16.
    unsigned max = 1u << m_infoHeader.biBitCount;
    unsigned used = m_infoHeader.biClrUsed;
    return (int)(used != 0 && used < max ? used : max);
}

bool zqBmpFile::IsGrayPalette() const
{
    int n = GetPaletteNum();
    // Only the entries GetPaletteNum counts are compared; the fourth byte of each entry is
    // ignored.
    for (int i = 0; i < n; ++i)
        if (m_palette[i][0] != m_palette[i][1] || m_palette[i][0] != m_palette[i][2])
            return false;
    return true;
}

long long zqBmpFile::GetDataStep() const
{
    // Bits per row rounded up to whole 32-bit words: 10 pixels at 1 bit give (10 + 31) / 32 * 4 =
    // 4 bytes.
    return ((long long)m_infoHeader.biBitCount * m_infoHeader.biWidth + 31) / 32 * 4;
}

long long zqBmpFile::GetDataSize() const
{
    // CreateImage accepts biPlanes only as 1, so this is the step times the height there.
    return GetDataStep() * m_infoHeader.biHeight * m_infoHeader.biPlanes;
}

bool zqBmpFile::IsCompressed() const
{
    return m_infoHeader.biCompression == 0 && m_infoHeader.biBitCount <= 8;
}

// ---- palette expansion ----

bool zqBmpFile::SetImageData(const unsigned char* data)
{
    // The block holds the rows the header describes; an image of another
    // shape or layout is not filled.
    if (!m_pImage || !data || m_pImage->elemType() != zqType8u || m_pImage->isPlane()
        || m_pImage->width() != m_infoHeader.biWidth || m_pImage->height() != m_infoHeader.biHeight)
        return false;
    // Stored so SetPixel writes one grey byte or three bytes per pixel.
    m_channels = m_pImage->channels();
    if (m_channels != 1 && m_channels != 3)
        return false;
    switch (m_infoHeader.biBitCount) {
    case 1:
        return SetImageData_1(data);
    case 4:
        return SetImageData_4(data);
    case 8:
        return SetImageData_8(data);
    default:
        return false;
    }
}

void zqBmpFile::SetPixel(unsigned char index, unsigned char* row, int x)
{
    // Indexes past the palette are clamped to its last entry, so a short palette is never read
    // past the entries loaded.
    int n = GetPaletteNum();
    if (n <= 0)
        return;
    if (index >= n)
        index = (unsigned char)(n - 1);
    const unsigned char* colour = m_palette[index];
    // Falls back to the image's channels when SetPixel is called outside SetImageData.
    int channels = m_channels != 0 ? m_channels : (m_pImage ? m_pImage->channels() : 1);
    if (channels == 1) {
        row[x] = colour[0];
    } else {
        row[3 * x] = colour[0];
        row[3 * x + 1] = colour[1];
        row[3 * x + 2] = colour[2];
    }
}

// File row r becomes image row r: the bottom-up order of the file is kept.
// Palette indexes of `bits` bits are packed from the high end of each byte.
bool zqBmpFile::SetPaletteRows(const unsigned char* data, int bits)
{
    const long long step = GetDataStep();
    const int width = m_pImage->width();
    const unsigned mask = (1u << bits) - 1;
    for (int r = 0; r < m_pImage->height(); ++r) {
        // Source rows advance by the file's padded step, so the padding bytes at each row end are
        // skipped.
        const unsigned char* src = data + r * step;
        unsigned char* dst = static_cast<unsigned char*>(m_pImage->getRowPointer(r));
        for (int x = 0; x < width; ++x) {
            const long long bit = static_cast<long long>(x) * bits;
            // Example at 4 bits: pixel 3 starts at bit 12, so byte 1 is shifted by 8 - 4 - 4 = 0
            // and masked with 15, giving its low nibble.
            const int shift = 8 - bits - static_cast<int>(bit % 8);
            SetPixel(static_cast<unsigned char>((src[bit / 8] >> shift) & mask), dst, x);
        }
    }
    return true;
}

bool zqBmpFile::SetImageData_8(const unsigned char* data)
{
    return SetPaletteRows(data, 8);
}
bool zqBmpFile::SetImageData_4(const unsigned char* data)
{
    return SetPaletteRows(data, 4);
}
bool zqBmpFile::SetImageData_1(const unsigned char* data)
{
    return SetPaletteRows(data, 1);
}
