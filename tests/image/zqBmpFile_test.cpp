/*
 * Tests the BMP reader through zqImage::loadImage and through zqBmpFile directly. Bmp builds each
 * file's bytes from its fields, and writeFile stores them under the test temp directory. Each test
 * then checks the image's type, row step and pixels, or the exact error text captured from the
 * output stream. The tests compare blockCount before and after each load to show that a refused
 * file leaves no allocation behind. All written files are deleted when the program exits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "image/zqBmpFile.h"
#include "image/zqImage.h"
#include "support/bqMalloc.h"
#include "tests/common/mallocBlocks.h"
#include "tests/common/streamCapture.h"

namespace {

typedef std::array<uint8_t, 4> Colour;  // blue, green, red, reserved

// A BMP file built in memory: the headers from the fields, the palette, and
// each row's pixel bytes padded to 4 bytes with junk.
struct Bmp {
    // With these defaults a file is one pixel of 8 bits with one plane, and each test changes only
    // the fields it needs.
    int width = 1, height = 1, bits = 8;
    int planes = 1;
    uint32_t compression = 0, clrUsed = 0;
    std::vector<Colour> palette;
    std::vector<std::vector<uint8_t>> rows;
    bool bigEndian = false;
    long long offBits = -1;  // -1: right after the palette
    char magic[2] = {'B', 'M'};

    // Row bytes in the file, rounded up to whole 32-bit words. For example, 24 bits at width 5
    // gives (120 + 31) / 32 * 4 = 16, and 1 bit at width 10 gives 4.
    int fileStep() const { return (bits * width + 31) / 32 * 4; }

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out;
        // Writes the low n bytes of v, least significant first, or most significant first when
        // bigEndian is set. The magic bytes bypass put, so a byte-swapped file must set magic
        // itself.
        auto put = [&](uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                out.push_back((uint8_t)(v >> 8 * (bigEndian ? n - 1 - i : i)));
        };
        // The default offset is 54, which is 14 file header bytes plus 40 info header bytes, plus
        // 4 bytes per palette entry. A 256-entry palette therefore gives 1078.
        uint32_t off = offBits >= 0 ? (uint32_t)offBits : 54 + 4 * (uint32_t)palette.size();
        out.push_back((uint8_t)magic[0]);
        out.push_back((uint8_t)magic[1]);
        put(0, 4);  // bfSize, not used
        put(0, 2);
        put(0, 2);
        // bfOffBits, followed by the 40-byte info header starting with biSize.
        put(off, 4);
        put(40, 4);
        put((uint32_t)width, 4);
        put((uint32_t)height, 4);
        put(planes, 2);
        put(bits, 2);
        put(compression, 4);
        // biSizeImage is left at 0, followed by the two resolutions, biClrUsed and biClrImportant.
        put(0, 4);
        put(2835, 4);
        put(2835, 4);
        put(clrUsed, 4);
        put(0, 4);
        for (const Colour& c : palette)
            out.insert(out.end(), c.begin(), c.end());
        // Zero-fills any gap up to an explicit offBits. If offBits is smaller than the headers and
        // palette, the pixels simply follow what was already written.
        while (out.size() < off)
            out.push_back(0);
        for (const auto& row : rows) {
            std::vector<uint8_t> padded = row;
            // Pads short rows to fileStep with 0xEE but never shortens a longer row. The nonzero
            // junk lets the tests see that padding is not copied into the image.
            padded.resize(std::max<size_t>(row.size(), (size_t)fileStep()), 0xEE);
            out.insert(out.end(), padded.begin(), padded.end());
        }
        return out;
    }
};

// Files written by the tests, removed when the test program ends.
struct WrittenFiles {
    std::vector<std::string> paths;
    ~WrittenFiles()
    {
        for (const std::string& p : paths)
            std::remove(p.c_str());
    }
};

std::string writeFile(const std::string& name, const std::vector<uint8_t>& data)
{
    // A single static list gathers every path, and its destructor removes them all when the
    // program ends.
    static WrittenFiles written;
    // The process id keeps concurrent runs apart. Reusing a name, as the loops do, overwrites the
    // same file.
    std::string path = testing::TempDir() + "lumetra_bmp_" + std::to_string(getpid()) + "_" + name + ".bmp";
    written.paths.push_back(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open is recorded, but the path is still returned, so the load that follows fails as
    // well.
    EXPECT_NE(f, nullptr);
    if (f) {
        // Empty data leaves an empty file, which the "empty" truncation case relies on.
        if (!data.empty())
            std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    return path;
}

std::string writeFile(const std::string& name, const Bmp& bmp)
{
    return writeFile(name, bmp.bytes());
}

std::vector<Colour> greyPalette(int n)
{
    std::vector<Colour> p;
    for (int i = 0; i < n; ++i)
        p.push_back({(uint8_t)i, (uint8_t)i, (uint8_t)i, 0});
    return p;
}

// Entry i is blue i, green 255 - i and red i * 3 + 1, stored in a byte. Entry 100 therefore has
// red 301 & 0xFF = 45.
std::vector<Colour> colourPalette(int n)
{
    std::vector<Colour> p;
    for (int i = 0; i < n; ++i)
        p.push_back({(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 3 + 1), 0});
    return p;
}

int pixel(const zqImage& im, int x, int y, int c)
{
    return (int)im.getImageAt(x, y, c);
}

std::string message(const std::string& path, const char* text)
{
    return "--- Can't load file " + path + ": " + text + "\n";
}

}  // namespace

TEST(ZqBmpFile, GreyPaletteGivesOneChannelInFileRowOrder)
{
    Bmp b;
    b.width = 5;
    b.height = 3;
    b.palette = greyPalette(256);
    for (int r = 0; r < 3; ++r)
        b.rows.push_back({(uint8_t)(10 * r), (uint8_t)(10 * r + 1), (uint8_t)(10 * r + 2),
            (uint8_t)(10 * r + 3), (uint8_t)(10 * r + 4)});
    std::string path = writeFile("grey8", b);
    zqImage im;
    // The file's row step is (40 + 31) / 32 * 4 = 8, yet the image row step expected below is 16.
    // The pixel value 10 * r + x shows that file row r becomes image row r with no flip.
    ASSERT_TRUE(im.loadImage(path.c_str(), -1));
    EXPECT_STREQ(im.typeText().c_str(), "_8u_C1");
    EXPECT_EQ(im.width(), 5);
    EXPECT_EQ(im.height(), 3);
    EXPECT_EQ(im.rowStep(), 16);
    for (int r = 0; r < 3; ++r) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(im, x, r, 0), 10 * r + x);
        const unsigned char* row = static_cast<const unsigned char*>(im.getRowPointer(r));
        // The image's own padding after the 5 pixels must be zero, not the file's 0xEE.
        for (int pad = 5; pad < 16; ++pad)
            EXPECT_EQ(row[pad], 0) << r << "," << pad;
    }
}

TEST(ZqBmpFile, ColourPaletteGivesBlueGreenRedAndClampsTheIndex)
{
    Bmp b;
    b.width = 3;
    b.height = 2;
    b.clrUsed = 16;
    b.palette = colourPalette(16);
    // Indices 200 and 16 are both past the 16 entries, and each must read as entry 15.
    b.rows = {{0, 15, 200}, {3, 7, 16}};
    std::string path = writeFile("colour8", b);
    zqImage im;
    zqBmpFile reader(&im);
    ASSERT_TRUE(reader.load(path.c_str(), -1));
    EXPECT_EQ(reader.GetPaletteNum(), 16);
    EXPECT_FALSE(reader.IsGrayPalette());
    EXPECT_STREQ(im.typeText().c_str(), "_8u_C3");
    // Channels 0, 1 and 2 hold the palette's blue, green and red, in file order.
    auto expectColour = [&](int x, int y, int entry) {
        EXPECT_EQ(pixel(im, x, y, 0), entry) << x << "," << y;
        EXPECT_EQ(pixel(im, x, y, 1), 255 - entry) << x << "," << y;
        EXPECT_EQ(pixel(im, x, y, 2), entry * 3 + 1) << x << "," << y;
    };
    expectColour(0, 0, 0);
    expectColour(1, 0, 15);
    expectColour(2, 0, 15);  // index 200 of 16 entries: the last one
    expectColour(0, 1, 3);
    expectColour(2, 1, 15);
}

TEST(ZqBmpFile, PaletteSizeFollowsClrUsed)
{
    struct {
        uint32_t clrUsed;
        int entries;
    } rows[] = {{0, 256}, {16, 16}, {300, 256}, {0xFFFFFFFF, 256}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.clrUsed);
        Bmp b;
        b.width = 2;
        b.height = 1;
        b.clrUsed = r.clrUsed;
        b.palette = colourPalette(r.entries);
        b.rows = {{100, 1}};
        std::string path = writeFile("clrused", b);
        zqImage im;
        zqBmpFile reader(&im);
        ASSERT_TRUE(reader.load(path.c_str(), -1));
        EXPECT_EQ(reader.GetPaletteNum(), r.entries);
        // Index 100 is entry 100 in a 256-entry palette, but with 16 entries it clamps to 15.
        // Pixel 1 uses index 1, whose green is 254.
        int entry = r.entries > 100 ? 100 : r.entries - 1;
        EXPECT_EQ(pixel(im, 0, 0, 0), entry);
        EXPECT_EQ(pixel(im, 0, 0, 2), (entry * 3 + 1) & 0xFF);
        EXPECT_EQ(pixel(im, 1, 0, 1), 254);
    }
}

TEST(ZqBmpFile, FourBitRowsUseHighNibbleFirst)
{
    for (int width : {3, 5, 8}) {
        SCOPED_TRACE(width);
        Bmp b;
        b.width = width;
        b.height = 2;
        b.bits = 4;
        b.palette = greyPalette(16);
        // Scaling each grey entry by 16 makes pixel values differ from their indices, so a raw
        // nibble can't pass for a palette lookup.
        for (auto& c : b.palette)
            c = {(uint8_t)(c[0] * 16), (uint8_t)(c[0] * 16), (uint8_t)(c[0] * 16), 0};
        b.rows = {{0x12, 0x34, 0x56, 0x78}, {0xF0, 0xE1, 0xD2, 0xC3}};
        // Cutting each row to (width + 1) / 2 bytes leaves an odd width's last low nibble as the
        // only used half of its byte. Width 3, for example, keeps 0x12 0x34 and reads 1, 2, 3.
        for (auto& row : b.rows)
            row.resize((width + 1) / 2);
        std::string path = writeFile("bits4", b);
        zqImage im;
        ASSERT_TRUE(im.loadImage(path.c_str(), -1));
        EXPECT_EQ(im.channels(), 1);
        const int row0[] = {1, 2, 3, 4, 5, 6, 7, 8};
        const int row1[] = {15, 0, 14, 1, 13, 2, 12, 3};
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(pixel(im, x, 0, 0), 16 * row0[x]) << x;
            EXPECT_EQ(pixel(im, x, 1, 0), 16 * row1[x]) << x;
        }
    }
}

TEST(ZqBmpFile, OneBitRowsUseBitsFromTheTop)
{
    Bmp b;
    b.width = 10;
    b.height = 2;
    b.bits = 1;
    b.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // 0xB2 is 10110010 and the top two bits of 0x40 are 01, which gives row0. 0x01 and the top two
    // bits of 0xBF give row1.
    b.rows = {{0xB2, 0x40}, {0x01, 0xBF}};
    ASSERT_EQ(b.fileStep(), 4);
    std::string path = writeFile("bits1", b);
    zqImage im;
    ASSERT_TRUE(im.loadImage(path.c_str(), -1));
    EXPECT_STREQ(im.typeText().c_str(), "_8u_C1");
    const int row0[] = {1, 0, 1, 1, 0, 0, 1, 0, 0, 1};
    const int row1[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(pixel(im, x, 0, 0), 255 * row0[x]) << x;
        EXPECT_EQ(pixel(im, x, 1, 0), 255 * row1[x]) << x;
    }
}

TEST(ZqBmpFile, DirectColourRowsUseTheFilesRowStep)
{
    struct {
        int bits, width, channels;
        const char* type;
        // Each expected image step is the row's byte count rounded up to a multiple of 16. For
        // example, 24 bits at width 7 is 21 bytes and gives 32, while the file's own step is 24.
        int step;
    } rows[] = {
        {16, 3, 2, "_8u_C2", 16},
        {16, 8, 2, "_8u_C2", 16},
        {24, 3, 3, "_8u_C3", 16},
        {24, 4, 3, "_8u_C3", 16},
        {24, 5, 3, "_8u_C3", 16},
        {24, 7, 3, "_8u_C3", 32},
        {32, 3, 4, "_8u_AC4", 16},
        {32, 5, 4, "_8u_AC4", 32},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.bits << " bits, width " << r.width);
        Bmp b;
        b.bits = r.bits;
        b.width = r.width;
        b.height = 3;
        const int rowBytes = r.width * r.bits / 8;
        for (int y = 0; y < 3; ++y) {
            std::vector<uint8_t> row;
            for (int i = 0; i < rowBytes; ++i)
                row.push_back((uint8_t)(y * 64 + i));
            b.rows.push_back(row);
        }
        std::string path = writeFile("direct", b);
        zqImage im;
        ASSERT_TRUE(im.loadImage(path.c_str(), -1));
        EXPECT_STREQ(im.typeText().c_str(), r.type);
        EXPECT_EQ(im.rowStep(), r.step);
        for (int y = 0; y < 3; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(im.getRowPointer(y));
            for (int i = 0; i < rowBytes; ++i)
                ASSERT_EQ(row[i], y * 64 + i) << y << "," << i;
            // The file's padding is not copied.
            for (int i = rowBytes; i < r.step; ++i)
                EXPECT_EQ(row[i], 0) << y << "," << i;
        }
        // The last channel of the last pixel in row 2 is that row's final data byte, 128 +
        // rowBytes - 1.
        EXPECT_EQ(pixel(im, r.width - 1, 2, r.channels - 1), 128 + rowBytes - 1);
    }
}

TEST(ZqBmpFile, ByteSwappedHeadersAreReversed)
{
    Bmp b;
    b.bigEndian = true;
    b.magic[0] = 'M';
    b.magic[1] = 'B';
    b.width = 3;
    b.height = 2;
    b.clrUsed = 4;
    b.palette = colourPalette(4);
    b.rows = {{1, 2, 3}, {3, 0, 1}};
    std::string path = writeFile("swapped", b);
    zqImage im;
    zqBmpFile reader(&im);
    ASSERT_TRUE(reader.load(path.c_str(), -1));
    // Unary plus hands EXPECT_EQ a copy of each header field, since the macro binds its arguments
    // by reference. The value 0x4D42 shows the swapped 'M','B' was read back as 'B','M'.
    EXPECT_EQ(+reader.m_fileHeader.bfType, 0x4D42);
    EXPECT_EQ(+reader.m_infoHeader.biWidth, 3);
    EXPECT_EQ(+reader.m_infoHeader.biClrUsed, 4u);
    EXPECT_EQ(im.width(), 3);
    EXPECT_EQ(im.height(), 2);
    EXPECT_EQ(pixel(im, 2, 0, 0), 3);
    // Index 3 has green 255 - 3 = 252. Index 0 in row 1 has red 1.
    EXPECT_EQ(pixel(im, 2, 0, 1), 252);
    EXPECT_EQ(pixel(im, 1, 1, 2), 1);
}

TEST(ZqBmpFile, HeaderFaultsAreNamed)
{
    struct Case {
        const char* name;
        void (*craft)(Bmp&);
        const char* text;
    };
    const Case cases[] = {
        {"magic", [](Bmp& b) { b.magic[0] = 'X'; }, "Bitmap files are valid only"},
        {"rle",
            [](Bmp& b) {
                // Width 0 is set as well, so the expected text shows compression is checked before
                // width.
                b.compression = 1;
                b.width = 0;
            },
            "Compression is not valid"},
        {"width0",
            [](Bmp& b) {
                // Height -10 is set as well, yet the message names biWidth, so width is checked
                // before height.
                b.width = 0;
                b.height = -10;
            },
            "Bitmap header is corrupted: biWidth is invalid"},
        {"topdown", [](Bmp& b) { b.height = -10; }, "Bitmap header is corrupted: biHeight is invalid"},
        {"bits2",
            [](Bmp& b) {
                b.bits = 2;
                b.palette = greyPalette(4);
            },
            "Bitmap header is corrupted: biBitCount is invalid"},
        {"bits12", [](Bmp& b) { b.bits = 12; }, "Bitmap header is corrupted: biBitCount is invalid"},
        {"planes", [](Bmp& b) { b.planes = 2; }, "Bitmap header is corrupted: biPlanes is invalid"},
        // Sizes that no int can hold.
        {"wide",
            [](Bmp& b) {
                b.width = 0x7FFFFFFF;
                b.bits = 32;
            },
            "Bitmap header is corrupted: biWidth is invalid"},
        {"wide24",
            [](Bmp& b) {
                // 0x2AAAAAAB times 3 bytes is 0x80000001, just past the largest int.
                b.width = 0x2AAAAAAB;
                b.bits = 24;
            },
            "Bitmap header is corrupted: biWidth is invalid"},
        {"tall",
            [](Bmp& b) {
                // Each row is 300000 bytes, and 100000 rows of that is about 3e10 bytes, so height
                // is the field named.
                b.width = 100000;
                b.height = 100000;
                b.bits = 24;
            },
            "Bitmap header is corrupted: biHeight is invalid"},
        {"tall1",
            [](Bmp& b) {
                // Both fields are huge, and the expected message names width.
                b.width = 0x7FFFFFFF;
                b.height = 0x7FFFFFFF;
                b.bits = 1;
                b.palette = greyPalette(2);
            },
            "Bitmap header is corrupted: biWidth is invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp b;
        b.width = 4;
        b.height = 2;
        b.bits = 24;
        c.craft(b);
        // Dropping the rows leaves only the headers and any palette, so each case must be refused
        // on its header alone.
        b.rows.clear();
        std::string path = writeFile(c.name, b);
        int before = blockCount();
        OstrmCapture out(0x7F);
        zqImage im;
        EXPECT_FALSE(im.loadImage(path.c_str(), -1));
        // The whole captured text must be exactly one message naming this path.
        EXPECT_EQ(out.text(), message(path, c.text));
        EXPECT_EQ(im.m_pData, nullptr);
        // An unchanged block count shows the refused load freed everything it took.
        EXPECT_EQ(blockCount(), before);
    }
}

TEST(ZqBmpFile, TruncatedFilesAreRefused)
{
    Bmp good;
    good.width = 6;
    good.height = 4;
    good.palette = greyPalette(256);
    for (int r = 0; r < 4; ++r)
        good.rows.push_back(std::vector<uint8_t>(6, (uint8_t)r));
    const std::vector<uint8_t> full = good.bytes();
    // Pixel data starts at 54 + 1024 = 1078. Cuts before that are named as truncated, while cuts
    // at or after it fail without a message.
    const size_t pixels = 54 + 1024;

    struct {
        const char* name;
        size_t length;
        bool named;
    } cuts[] = {
        {"empty", 0, true},
        {"inFileHeader", 10, true},
        {"inInfoHeader", 30, true},
        {"inPalette", 54 + 100, true},
        {"noPixels", pixels, false},
        {"lastRowShort", full.size() - 1, false},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.name);
        std::string path = writeFile(c.name, std::vector<uint8_t>(full.begin(), full.begin() + c.length));
        int before = blockCount();
        OstrmCapture out(0x7F);
        zqImage im;
        EXPECT_FALSE(im.loadImage(path.c_str(), -1));
        EXPECT_EQ(out.text(), c.named ? message(path, "File is truncated") : std::string());
        EXPECT_EQ(blockCount(), before);
    }

    // Direct colour with a short last row, and pixel data beyond the end.
    Bmp direct;
    direct.width = 5;
    direct.height = 3;
    direct.bits = 24;
    // Only two of three rows are present. Each is padded to 16 bytes, and the 10 extra bytes leave
    // the third row 6 bytes short.
    direct.rows = {std::vector<uint8_t>(15, 1), std::vector<uint8_t>(15, 2)};
    std::vector<uint8_t> data = direct.bytes();
    data.resize(data.size() + 10, 3);
    std::string path = writeFile("directShort", data);
    zqImage im;
    EXPECT_FALSE(im.loadImage(path.c_str(), -1));

    direct.rows.push_back(std::vector<uint8_t>(15, 3));
    std::vector<uint8_t> far = direct.bytes();
    // Little-endian bytes FF FF FF 7F at offsets 10 to 13 overwrite bfOffBits.
    far[10] = 0xFF;  // bfOffBits 0x7FFFFFFF, far beyond the end
    far[11] = 0xFF;
    far[12] = 0xFF;
    far[13] = 0x7F;
    path = writeFile("offBeyond", far);
    EXPECT_FALSE(im.loadImage(path.c_str(), -1));
}

TEST(ZqBmpFile, HugePromisesOfSmallFilesAllocateNothing)
{
    // 30000 x 30000 grey pixels promised, a few bytes present: refused
    // before the image block is taken.
    Bmp b;
    // 30000 rows of 30000 bytes are promised, but only one 10-byte row is present. The load must
    // fail silently without taking the image block.
    b.width = 30000;
    b.height = 30000;
    b.palette = greyPalette(256);
    b.rows = {std::vector<uint8_t>(10, 1)};
    std::string path = writeFile("promise", b);
    int before = blockCount();
    OstrmCapture out(0x7F);
    zqImage im;
    EXPECT_FALSE(im.loadImage(path.c_str(), -1));
    EXPECT_EQ(im.m_pData, nullptr);
    EXPECT_EQ(blockCount(), before);
    EXPECT_EQ(out.text(), "");
}

TEST(ZqBmpFile, OpenErrorAndHeaderOnlyRead)
{
    std::string missing = testing::TempDir() + "lumetra_bmp_" + std::to_string(getpid()) + "_missing.bmp";
    std::remove(missing.c_str());
    {
        OstrmCapture out(0x7F);
        zqImage im;
        EXPECT_FALSE(im.loadImage(missing.c_str(), -1));
        std::string text = out.text();
        // A missing file gives both the open message and the load message naming the path.
        EXPECT_NE(text.find("-- Can't open file " + missing), std::string::npos) << text;
        EXPECT_NE(text.find(message(missing, "Open error")), std::string::npos) << text;
    }

    Bmp b;
    b.width = 7;
    b.height = 9;
    b.bits = 32;
    b.rows = {};
    std::string path = writeFile("headerOnly", b);
    zqImage im;
    zqBmpFile reader(&im);
    // readInfoHeader reads only the headers, so a file with no pixel rows passes.
    ASSERT_TRUE(reader.readInfoHeader(path.c_str()));
    EXPECT_EQ(+reader.m_infoHeader.biWidth, 7);
    EXPECT_EQ(+reader.m_infoHeader.biHeight, 9);
    // A 32-bit row at width 7 is 28 bytes, and 9 rows make 252.
    EXPECT_EQ(reader.GetDataStep(), 28);
    EXPECT_EQ(reader.GetDataSize(), 252);
    EXPECT_FALSE(reader.IsCompressed());
    // A header-only read leaves the image without data.
    EXPECT_EQ(im.m_pData, nullptr);
}
