/*
 * Exercises zqImage, which holds an image either in one interleaved block or in one allocator
 * block per channel plane. The tests check its type text, step and size arithmetic, element
 * addresses, fills, reserved copies, text output and the geometries createImage refuses. They
 * count live allocator blocks with blockCount and read each block's size and owner through
 * bqMallocInfo, so they see what the image really allocates and frees. Tests that fill with random
 * values reset the static zqVector::m_seed first so the results repeat. A small test at the top
 * also pins the text form of TvkiPoint and TvkiRect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "image/zqImage.h"
#include "support/bqMalloc.h"
#include "support/bqObject.h"
#include "tests/common/mallocBlocks.h"
#include "tests/common/streamCapture.h"

namespace {

// Reads an allocator block's size and owner through bqMallocInfo, which takes a non-const pointer,
// hence the cast; callers treat a false result as fatal.
bool blockInfo(const void* block, int& size, void*& owner)
{
    return bqMallocInfo(const_cast<void*>(block), &size, &owner);
}

// Reads one raw byte of a row, so a test can look past the last element into the padding that the
// row step adds.
unsigned char byteAt(const zqImage& im, int row, int offset)
{
    return static_cast<const unsigned char*>(im.getRowPointer(row))[offset];
}

TEST(ZqImageText, PointAndRectangleTexts)
{
    bqString out;
    out << TvkiPoint{3, -4} << " " << TvkiRect{1, 2, 30, 40};
    EXPECT_STREQ(out.c_str(), "(3,-4) (1,2)30x40");

    struct {
        const char* text;
        int x, y;
        bool error;
    } points[] = {
        {"(3,-4)", 3, -4, false},
        {"{ 7 , 8 }", 7, 8, false},
        {"12", 12, 0, true},
        {"", 0, 0, true},
        {"(a,5)", 0, 5, true},
        {"1,2,3", 1, 2, false},
    };
    for (auto const& c : points) {
        bqString text(c.text);
        // The error flag is primed to the opposite of the expected outcome, so the final check
        // proves that parsing sets or clears it rather than leaving it as it was.
        text.setError(!c.error);
        // Starting from 99 shows which coordinates the parser overwrites: a missing or unreadable
        // x or y ends as 0, never 99, even when the text is refused.
        TvkiPoint p{99, 99};
        p << text;
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
        EXPECT_EQ(text.isError(), c.error) << c.text;
    }

    struct {
        const char* text;
        int x, y, w, h;
        bool error;
    } rects[] = {
        {"(1,2)30x40", 1, 2, 30, 40, false},
        {"1 2 3 4", 1, 2, 3, 4, false},
        {"(1,2)0x40", 1, 2, 0, 40, true},
        {"(1,2)30", 1, 2, 30, 0, true},
        {"(1,2)3xq", 1, 2, 3, 0, true},
        {"", 0, 0, 0, 0, true},
    };
    for (auto const& c : rects) {
        bqString text(c.text);
        text.setError(!c.error);
        TvkiRect r{99, 99, 99, 99};
        // A zero width is stored yet still flagged as an error, a missing or unreadable height
        // leaves height 0 with the error set, and four bare numbers are accepted like the
        // bracketed form.
        r << text;
        EXPECT_EQ(r.x, c.x) << c.text;
        EXPECT_EQ(r.y, c.y) << c.text;
        EXPECT_EQ(r.width, c.w) << c.text;
        EXPECT_EQ(r.height, c.h) << c.text;
        EXPECT_EQ(text.isError(), c.error) << c.text;
    }
}

}  // namespace

TEST(ZqImage, TypeTextCarriesTheChannelLayout)
{
    struct {
        zqType type;
        int channels;
        bool planar;
        const char* text;
        int n, actual;
    } rows[] = {
        {zqType8u, 3, false, "_8u_C3", 3, 3},
        {zqType16s, 3, true, "_16s_P3", 3, 3},
        {zqType8u, 4, false, "_8u_AC4", 4, 3},
        {zqType32f, 4, true, "_32f_AP4", 4, 3},
        {zqType32fc, 1, false, "_32fc_C1", 1, 1},
        {zqType16u, 2, true, "_16u_P2", 2, 2},
    };
    for (const auto& r : rows) {
        // The type text is the element type plus the channel string; four channels get an A prefix
        // and count three actual channels, so only those rows have numActualChannels below
        // numChannels.
        zqImage im(r.type, r.channels, r.planar);
        EXPECT_STREQ(im.typeText().c_str(), r.text);
        EXPECT_EQ(zqImage::numChannels(im.typeText()), r.n) << r.text;
        EXPECT_EQ(zqImage::numActualChannels(im.typeText()), r.actual) << r.text;
        EXPECT_EQ(im.isPlane(), r.planar) << r.text;
        EXPECT_EQ(im.elemType(), r.type);
    }
    EXPECT_STREQ(channelString(4, false).c_str(), "AC4");
    EXPECT_STREQ(channelString(1, true).c_str(), "P1");
}

TEST(ZqImage, InterleavedRowsArePaddedAndPaddingIsNeverFilled)
{
    zqImage im(zqType8u, 3, false);
    // As these tests use it: width, height, a step where -1 or 0 gave the default, then a block
    // size where 0 gave the default.
    ASSERT_TRUE(im.createImage(5, 4, -1, -1, false, 0));
    // Worked numbers: 5 pixels x 3 one-byte channels make a 15-byte row, padded to a 16-byte step;
    // 4 rows x 16 = 64 bytes for size() and for the block, while objectSize() and numItems() count
    // only the 60 element bytes and length() stays 0.
    EXPECT_EQ(im.rowStep(), 16);
    EXPECT_EQ(im.getRowLen(), 15);
    EXPECT_EQ(im.getNumRows(), 4);
    EXPECT_EQ(im.size(), 64);
    EXPECT_EQ(im.objectSize(), 60);
    EXPECT_EQ(im.numItems(), 60);
    EXPECT_EQ(im.length(), 0);
    int size = 0;
    void* owner = nullptr;
    ASSERT_TRUE(blockInfo(im.getDataConst(), size, owner));
    EXPECT_EQ(size, 64);
    // The single interleaved block is recorded as owned by the image, under its bqObject base
    // address.
    EXPECT_EQ(owner, static_cast<void*>(static_cast<bqObject*>(&im)));
    EXPECT_EQ(byteAt(im, 0, 0), 2);  // the default constant

    // After all these fills, the last element byte of each row holds the maximum 255 while the
    // padding byte at offset 15 still holds 0.
    im.setConst(9, 0);
    im.setRandom(1, 200);
    im.setSequence(3, 250, 7, true);
    im.setJaehne();
    im.setMaxValue();
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(byteAt(im, r, 14), 255) << r;
        EXPECT_EQ(byteAt(im, r, 15), 0) << r;
    }
}

TEST(ZqImage, PlanarImageHasOneBlockPerChannel)
{
    int before = blockCount();
    zqImage im(zqType32f, 3, true);
    ASSERT_TRUE(im.createImage(5, 2, -1, -1, false, 0));
    // Per plane: 5 floats = 20 bytes padded to a 32-byte step, 2 rows each; getNumRows() counts
    // the rows of all three planes (6), size() is 6 x 32 = 192 and objectSize() is 6 x 20 = 120.
    EXPECT_EQ(im.rowStep(), 32);
    EXPECT_EQ(im.getNumRows(), 6);
    EXPECT_EQ(im.size(), 192);
    EXPECT_EQ(im.objectSize(), 120);
    // Planar storage leaves m_pData null and allocates exactly three blocks of 64 bytes each,
    // which m_planes reports as 16 floats.
    EXPECT_EQ(im.m_pData, nullptr);
    EXPECT_EQ(blockCount(), before + 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(im.m_planes[i].length(), 16) << i;
        ASSERT_NE(im.m_planePtr[i], nullptr);
        int size = 0;
        void* owner = nullptr;
        ASSERT_TRUE(blockInfo(im.m_planePtr[i], size, owner));
        EXPECT_EQ(size, 64);
        // Only the first plane's block is recorded as owned by the image; the others carry the
        // MEM_OBJECT_IS_SUBOBJECT marker.
        EXPECT_EQ(owner,
            i == 0 ? static_cast<void*>(static_cast<bqObject*>(&im))
                   : static_cast<void*>(MEM_OBJECT_IS_SUBOBJECT));
    }
    // With three channels the fourth plane slot stays null; the float view aliases the plane
    // pointer array, the double view is null for a float type, and m_p32f is plane 0.
    EXPECT_EQ(im.m_planePtr[3], nullptr);
    EXPECT_EQ((void*)im.m_planePtr32f, (void*)im.m_planePtr);
    EXPECT_EQ(im.m_planePtr64f, nullptr);
    EXPECT_EQ((void*)im.m_p32f, im.m_planePtr[0]);
    // Address trace for x=1, y=1, channel 2: start of plane 2 + 1 row x 32 + 1 float x 4 = offset
    // 36.
    EXPECT_EQ(im.getPointerAt(1, 1, 2), static_cast<char*>(im.m_planePtr[2]) + 32 + 4);
    // Row numbers run through the planes in order: with 2 rows a plane, row 5 is row 1 of plane 2,
    // at offset 32.
    EXPECT_EQ(im.getRowPointer(5), static_cast<char*>(im.m_planePtr[2]) + 32);
    EXPECT_STREQ(im.objectInfo().c_str(), "Image 32f_P3 size=5x2");

    im.setImageAt(4, 1, 2, 6.5, 0);
    EXPECT_EQ(im.getImageAt(4, 1, 2), 6.5);
    EXPECT_EQ(im.getIndex(4, 1, 2), 6.5);
    float f = 0;
    // Reading the raw bytes at plane 2, row 1, x=4 (32 + 16) confirms that setImageAt stored a
    // float there, not only that getImageAt reads its own value back.
    std::memcpy(&f, static_cast<char*>(im.m_planePtr[2]) + 32 + 16, 4);
    EXPECT_EQ(f, 6.5f);

    // A planar image has no block of its own: the chirp writes nothing.
    im.setConst(3, 0);
    im.setJaehne(1);
    EXPECT_EQ(im.getImageAt(2, 1, 1), 3.0);

    // Freeing returns all three blocks and zeroes the geometry, every plane and view pointer and
    // size(); the text form is then empty.
    im.deleteVector();
    EXPECT_EQ(blockCount(), before);
    EXPECT_EQ(im.width(), 0);
    EXPECT_EQ(im.height(), 0);
    EXPECT_EQ(im.m_planePtr[0], nullptr);
    EXPECT_EQ(im.m_planePtr32f, nullptr);
    EXPECT_EQ(im.m_p32f, nullptr);
    EXPECT_EQ(im.size(), 0);
    EXPECT_STREQ(im.getString().c_str(), "");
}

TEST(ZqImage, PlanesHoldEveryRowOfAnUnevenStep)
{
    // A step of 39 bytes is no multiple of 8: each plane must still reach
    // the end of its last row.
    zqImage im(zqType64f, 2, true);
    ASSERT_TRUE(im.createImage(4, 10, 39, -1, false, 0));
    // The last row begins 9 x 39 = 351 bytes into the plane and holds 4 doubles = 32 bytes, so a
    // plane needs at least 383 bytes, which is 48 doubles.
    EXPECT_GE(im.m_planes[1].length() * 8, 9 * 39 + 32);
    im.setConst(5, 0);
    EXPECT_EQ(im.getImageAt(3, 9, 1), 5.0);
    ASSERT_TRUE(im.reserveCopy());
    ASSERT_TRUE(im.setReservedCopy());
}

TEST(ZqImage, InterleavedAddressingAndComplexElements)
{
    zqImage im(zqType16sc, 3, false);
    ASSERT_TRUE(im.createImage(3, 2, 0, -1, false, 0));
    EXPECT_EQ(im.rowStep(), 48);  // 3 x 4 bytes x 3 channels = 36, rounded up
    // The complex element takes 4 bytes, so channel 1 of pixel x=2 in row 1 sits at 48 + (2 x 3 +
    // 1) x 4 = 76 bytes in.
    EXPECT_EQ(im.getPointerAt(2, 1, 1), static_cast<char*>(im.m_pData) + 48 + (2 * 3 + 1) * 4);
    im.setImageAt(2, 1, 1, -7, 12);
    double re = 0, im2 = 0;
    im.getImageAt(2, 1, 1, re, im2);
    EXPECT_EQ(re, -7);
    EXPECT_EQ(im2, 12);
    EXPECT_EQ(im.getImageAt(1, 1, 1), 2.0);

    // An explicit step and block size are kept.
    zqImage wide(zqType8u, 1, false);
    // Step 32 exceeds the 4-byte row and block size 200 exceeds 3 rows x 32 = 96, so both are kept
    // as given.
    ASSERT_TRUE(wide.createImage(4, 3, 32, -1, false, 200));
    EXPECT_EQ(wide.rowStep(), 32);
    EXPECT_EQ(wide.getRowPointer(2), static_cast<char*>(wide.m_pData) + 64);
    int size = 0;
    void* owner = nullptr;
    ASSERT_TRUE(blockInfo(wide.getDataConst(), size, owner));
    EXPECT_EQ(size, 200);
}

TEST(ZqImage, FillsWorkRowByRow)
{
    zqImage im(zqType16u, 1, false);
    ASSERT_TRUE(im.createImage(12, 3, -1, -1, false, 0));
    // With the trailing true, every row restarts at 0 and counts up by 1 to 10, which leaves x =
    // 11 at 0.
    im.setSequence(0, 10, 1, true);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(im.getImageAt(x, r, 0), x <= 10 ? x : 0) << r << "," << x;

    // Two values: every row runs from first to last.
    im.setSequence(0, 22);
    // Twelve pixels spread from 0 to 22 go up in steps of 2, so x = 0 gives 0 and x = 11 gives 22
    // on every row.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(im.getImageAt(0, r, 0), 0);
        EXPECT_EQ(im.getImageAt(11, r, 0), 22);
    }

    // Random rows continue the generator: no row repeats the one before.
    zqVector::m_seed = 7;
    im.setRandom(0, 60000);
    bool differ = false;
    for (int x = 0; x < 12; ++x)
        differ = differ || im.getImageAt(x, 0, 0) != im.getImageAt(x, 1, 0);
    EXPECT_TRUE(differ);

    // 64-bit extremes reach every pixel too.
    zqImage big(zqType64s, 2, true);
    ASSERT_TRUE(big.createImage(3, 2, -1, -1, false, 0));
    big.setMinValue();
    long long v = 0;
    std::memcpy(&v, big.getPointerAt(2, 1, 1), 8);
    EXPECT_EQ(v, INT64_MIN);
}

TEST(ZqImage, ChirpIsConcentricAroundTheCentre)
{
    zqImage im(zqType64f, 1, false);
    ASSERT_TRUE(im.createImage(3, 3, -1, -1, false, 0));
    // The expected values equal 1 + sin(pi x d^2 / 6) for the squared distances 0, 1 and 2 from
    // the centre pixel: 1, 1.5 and sin(4 pi / 12) + 1.
    im.setJaehne(1);
    EXPECT_DOUBLE_EQ(im.getImageAt(1, 1, 0), 1.0);
    for (auto [x, y] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 2}})
        EXPECT_DOUBLE_EQ(im.getImageAt(x, y, 0), 1.5) << x << "," << y;
    EXPECT_DOUBLE_EQ(im.getImageAt(0, 0, 0), std::sin(4 * M_PI / 12) + 1);

    // Every channel of an interleaved image gets the same pattern; complex
    // elements get it in both parts.
    zqImage c(zqType32fc, 3, false);
    ASSERT_TRUE(c.createImage(4, 2, -1, -1, false, 0));
    c.setJaehne(2);
    double re = 0, imag = 0;
    c.getImageAt(3, 1, 2, re, imag);
    EXPECT_FLOAT_EQ((float)re, (float)c.getImageAt(3, 1, 0));
    EXPECT_FLOAT_EQ((float)imag, (float)re);
}

TEST(ZqImage, ReservedCopyRestoresEveryPlane)
{
    for (bool planar : {true, false}) {
        SCOPED_TRACE(planar ? "planar" : "interleaved");
        zqImage im(zqType16s, 3, planar);
        ASSERT_TRUE(im.createImage(5, 3, -1, -1, false, 0));
        zqVector::m_seed = 3;
        im.setRandom(-500, 500);
        double a = im.getImageAt(0, 0, 0), b = im.getImageAt(4, 2, 2);
        // Once reserveCopy has succeeded, setReservedCopy must bring back both the first element
        // of plane 0 and the last of plane 2, which setConst overwrote, in either layout.
        ASSERT_TRUE(im.reserveCopy());
        im.setConst(1, 0);
        EXPECT_EQ(im.getImageAt(4, 2, 2), 1.0);
        ASSERT_TRUE(im.setReservedCopy());
        EXPECT_EQ(im.getImageAt(0, 0, 0), a);
        EXPECT_EQ(im.getImageAt(4, 2, 2), b);
    }
    zqImage empty(zqType8u, 3, true);
    EXPECT_FALSE(empty.reserveCopy());
    EXPECT_FALSE(empty.setReservedCopy());
}

TEST(ZqImage, TextHasOneLinePerRowAndPlanesApart)
{
    zqImage im(zqType8u, 2, true);
    ASSERT_TRUE(im.createImage(2, 2, -1, -1, false, 0));
    im.setSequence(1, 2, 1, false);
    im.setImageAt(0, 1, 1, 9, 0);
    // Each value takes four characters, rows end with a line feed, planes are parted by an empty
    // line and the text has no final line feed; the 9 written at x=0 shows in the last line.
    EXPECT_STREQ(im.getString().c_str(), "   1   2\n   1   2\n\n   1   2\n   9   2");

    zqImage c1(zqType8u, 1, false);
    ASSERT_TRUE(c1.createImage(3, 2, -1, -1, false, 0));
    EXPECT_STREQ(c1.getString().c_str(), "   2   2   2\n   2   2   2");
    EXPECT_STREQ(c1.objectInfo().c_str(), "Image 8u_C1 size=3x2");
}

TEST(ZqImage, GeometryThatCannotBeHeldIsRefused)
{
    struct {
        int width, height, step, bytes;
        const char* message;
    } rows[] = {
        {0, 4, -1, 0, "width 0"}, {4, -1, -1, 0, "height -1"},
        {10, 2, 8, 0, "row step 8"},         // rows would overlap and overrun
        {10, 2, 32, 40, "block size 40"},    // the rows need 64 bytes
        {0x7FFFFFF0, 1, -1, 0, "row step"},  // no int step fits
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        // Captures what createImage prints while refusing, so the reason text can be checked.
        OstrmCapture out(0x7F);
        int before = blockCount();
        zqImage im(zqType8u, 3, false);
        // Every refusal must leave the image empty and allocate nothing; in the step case the row
        // is 10 pixels x 3 bytes = 30 bytes, longer than the step of 8.
        EXPECT_FALSE(im.createImage(r.width, r.height, r.step, -1, false, r.bytes));
        EXPECT_EQ(im.m_pData, nullptr);
        EXPECT_EQ(im.width(), 0);
        EXPECT_EQ(blockCount(), before);
        EXPECT_NE(out.text().find(r.message), std::string::npos) << out.text();
    }
    OstrmCapture out(0x7F);
    zqImage huge(zqType64f, 4, true);
    // Each of the four double planes would need 40000 x 40000 x 8 bytes, about 12.8 GB; the test
    // expects a memory error and a null first plane pointer.
    EXPECT_FALSE(huge.createImage(40000, 40000, -1, -1, false, 0));
    EXPECT_NE(out.text().find("-- Memory error"), std::string::npos);
    EXPECT_EQ(huge.m_planePtr[0], nullptr);
}

TEST(ZqImage, CreateVectorFillsByMode)
{
    zqImage im(zqType8u, 1, false);
    TvkiSize s = {6, 2};
    // createVector takes the size as a TvkiSize plus a fill mode; SET_CONST writes 17 into each
    // element while the byte after the 6-byte row stays 0.
    ASSERT_TRUE(im.createVector(s, SET_CONST, 17, 0));
    EXPECT_EQ(im.getImageAt(5, 1, 0), 17);
    EXPECT_EQ(byteAt(im, 1, 6), 0);
    ASSERT_TRUE(im.createImageExt(4, 4, 0, 0, SET_ONE, 0, 0));
    EXPECT_EQ(im.width(), 4);
    EXPECT_EQ(im.getImageAt(3, 3, 0), 1);
    // Re-creation releases the previous block.
    int before = blockCount();
    // The block count is unchanged after re-creating, so the previous block is freed when the new
    // one is made.
    ASSERT_TRUE(im.createVectorExt(s, 0, SET_ZERO, 0, 0));
    EXPECT_EQ(blockCount(), before);
}
