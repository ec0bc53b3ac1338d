/*
 * Covers `zqVector` storage: creation and its allocation error text, the seventeen typed aliases,
 * deletion and element sizes. It also checks how doubles are converted into elements, how elements
 * are read and printed, the reserved copy, misaligned allocation and registration of blocks with
 * the allocator. A new vector holds a default constant, 1.00001 for floats and 2 for integers.
 * That lets a case check that a write to one element leaves its neighbour untouched. The fixture
 * zeroes two shared `bqTest` vector counters before each case so every case starts from the same
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "data/zqVector.h"
#include "engine/bqTest.h"
#include "support/bqMalloc.h"
#include "tests/common/streamCapture.h"

namespace {

// Reads element i with `memcpy`, which works on the misaligned data that some cases create.
template <class T> T raw(const zqVector& v, int i)
{
    T x;
    std::memcpy(&x, static_cast<const char*>(v.m_pData) + i * sizeof(T), sizeof(T));
    return x;
}

// Pointers of the seventeen aliases, in declaration order.
void* const* aliases(const zqVector& v, void* out[17])
{
    // Index 13 is `m_p32f`; the order here must match the checks that pick an alias by index.
    void* p[17] = {v.m_p8u, v.m_p16u, v.m_p32u, v.m_p64u, v.m_p8s, v.m_p16s, v.m_p32s, v.m_p64s, v.m_p8sc,
        v.m_p16sc, v.m_p16uc, v.m_p32sc, v.m_p64sc, v.m_p32f, v.m_p64f, v.m_p32fc, v.m_p64fc};
    std::memcpy(out, p, sizeof p);
    return out;
}

class ZqVectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bqTest::m_vectorNum = 0;
        bqTest::m_vectorShift = 0;
    }
};

TEST_F(ZqVectorTest, ZeroLengthIsAMemoryError)
{
    OstrmCapture out(1);
    zqVector v(zqType32f);
    // A zero length fails, prints the memory error line, and leaves the data null with length 0.
    EXPECT_FALSE(v.createVector(0, -1));
    EXPECT_EQ(out.text(), "-- Memory error: can't allocate 0 bytes\n");
    EXPECT_EQ(v.m_pData, nullptr);
    EXPECT_EQ(v.m_length, 0);

    // The undefined type has elements of 0 bytes.
    zqVector u;
    // A default-constructed vector has the undefined type with 0-byte elements, so even 4 elements
    // ask for 0 bytes and fail the same way.
    EXPECT_STREQ(u.m_typeText.c_str(), "_undef_");
    EXPECT_FALSE(u.createVector(4, -1));
    EXPECT_EQ(out.text(),
        "-- Memory error: can't allocate 0 bytes\n"
        "-- Memory error: can't allocate 0 bytes\n");
}

TEST_F(ZqVectorTest, NewVectorHoldsTheDefaultConstant)
{
    zqVector v(zqType32f);
    ASSERT_TRUE(v.createVector(16, -1));
    // 16 elements of 4 bytes give 64 for both `size` and `objectSize`.
    EXPECT_EQ(v.size(), 64);
    EXPECT_EQ(v.objectSize(), 64);
    void* p[17];
    aliases(v, p);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(p[i], i == 13 ? v.m_pData : nullptr) << i;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(raw<float>(v, i), 1.00001f);
    EXPECT_STREQ(v.objectInfo().c_str(), "Vector 32f len=16");

    zqVector s(zqType16s);
    ASSERT_TRUE(s.createVector(3, -1));
    // The 16s default 2 is printed right-aligned in 7-character fields.
    EXPECT_STREQ(s.getString().c_str(), "      2      2      2");
}

TEST_F(ZqVectorTest, DeleteKeepsTheType)
{
    zqVector v(zqType64fc);
    ASSERT_TRUE(v.createVector(5, -1));
    // A reserved copy is made so deletion is seen to free it too. Deletion clears all aliases and
    // the length but keeps the type text, after which the accessors give null, 0 and "", and
    // `reserveCopy` fails.
    ASSERT_TRUE(v.reserveCopy());
    v.deleteVector();
    void* p[17];
    aliases(v, p);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(p[i], nullptr) << i;
    EXPECT_EQ(v.m_length, 0);
    EXPECT_EQ(v.m_pReserved, nullptr);
    EXPECT_STREQ(v.m_typeText.c_str(), "_64fc_");
    EXPECT_EQ(v.getPointerAt(0), nullptr);
    EXPECT_EQ(v.getIndex(0), 0);
    EXPECT_STREQ(v.getString().c_str(), "");
    EXPECT_FALSE(v.reserveCopy());
}

TEST_F(ZqVectorTest, ElementSizesFollowTheTypeText)
{
    struct {
        const char* text;
        int bytes;
    } rows[] = {{"_8u_", 1}, {"_16sc_", 4}, {"_64fc_", 16}, {"_32f_C3", 4}, {"_undef_", 0}, {"", 0}};
    for (auto& r : rows)
        EXPECT_EQ(zqVector::item(zqFunc(r.text)), r.bytes) << r.text;
    zqVector v(zqType16sc);
    ASSERT_TRUE(v.createVector(4, -1));
    // A 16sc element takes 4 bytes, so element 3 starts at byte 12.
    EXPECT_EQ(static_cast<char*>(v.getPointerAt(3)) - static_cast<char*>(v.m_pData), 12);
}

TEST_F(ZqVectorTest, OperandVectorsCarryTheChannelSuffix)
{
    // For the destination operand the element type is 16s and the type text carries the P3 suffix,
    // while each item is still 2 bytes.
    zqVector v(zqFunc("tvkiCopy_16s_C3P3R"), zqArgDst);
    EXPECT_EQ(v.m_elemType, zqType16s);
    EXPECT_STREQ(v.m_typeText.c_str(), "_16s_P3");
    EXPECT_EQ(zqVector::item(v.m_typeText), 2);
    zqVector w;
    // On a name with two types, argument 2 selects 32f.
    w.init(zqFunc("tvksConv_8u32f"), 2);
    EXPECT_EQ(w.m_elemType, zqType32f);
    EXPECT_STREQ(w.m_typeText.c_str(), "_32f_");
}

// Writing doubles into elements: truncation toward zero, low bits of the
// intermediate integer, and defined results outside its range.
TEST_F(ZqVectorTest, DoubleToElementConversions)
{
    // Each row traces one conversion. 300.7 truncates to 300, whose low 8 bits are 44, and -1.9
    // truncates to -1, stored as 255. 1e10 saturates 32s to 0x7FFFFFFF. Unsigned 32-bit values and
    // narrower types pass through a wider intermediate: 1e30 saturates the 64-bit one, so all 32
    // low bits are set. 1e12 saturates the 32-bit one, leaving 0xFFFF for 16s. NaN becomes 0.
    const double two63 = 9223372036854775808.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        zqType type;
        double value;
        uint64_t expected;  // raw bits of the stored element, zero-extended
    } rows[] = {
        {zqType8u, 300.7, 44}, {zqType8u, -1.9, 255}, {zqType16u, -1.5, 65535}, {zqType8s, 200, 0xC8},
        {zqType16s, -32769, 0x7FFF}, {zqType32s, -7.9, 0xFFFFFFF9}, {zqType32s, 1e10, 0x7FFFFFFF},
        {zqType32s, -1e10, 0x80000000}, {zqType32u, 4294967295.0, 0xFFFFFFFF}, {zqType32u, -1, 0xFFFFFFFF},
        {zqType32u, 1e30, 0xFFFFFFFF},  // saturates in the 64-bit intermediate
        {zqType64s, two63, 0x7FFFFFFFFFFFFFFF}, {zqType64s, 1e30, 0x7FFFFFFFFFFFFFFF},
        {zqType64s, -1e30, 0x8000000000000000}, {zqType64s, nan, 0}, {zqType64u, two63, 0x8000000000000000},
        {zqType64u, 1.5 * two63, 0xC000000000000000}, {zqType64u, 1e30, 0xFFFFFFFFFFFFFFFF},
        {zqType64u, 12345.9, 12345}, {zqType8u, nan, 0},
        {zqType16s, 1e12, 0xFFFF},  // 32-bit intermediate saturates, low bits kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << zqFunc::typeToString(r.type).c_str() << " " << r.value);
        zqVector v(r.type);
        ASSERT_TRUE(v.createVector(2, -1));
        v.setIndex(1, SET_CONST, r.value, 0);
        uint64_t got = 0;
        // Copies only the element's bytes into a zeroed 64-bit value, so the expected bits are
        // zero-extended.
        std::memcpy(&got, v.getPointerAt(1), zqVector::item(v.m_typeText));
        EXPECT_EQ(got, r.expected);
        // The neighbour keeps the default constant.
        EXPECT_EQ(v.getIndex(0), 2.0);
    }
}

TEST_F(ZqVectorTest, FloatElementsRoundToNearest)
{
    zqVector f(zqType32f);
    ASSERT_TRUE(f.createVector(1, -1));
    f.setConst(0.1, 0);
    // 0.1 rounds to the nearest float, which equals `0.1f`. 1.5 and -2.25 are exact in float, so
    // the complex parts read back unchanged.
    EXPECT_EQ(raw<float>(f, 0), 0.1f);
    zqVector c(zqType32fc);
    ASSERT_TRUE(c.createVector(2, -1));
    c.setConst(1.5, -2.25);
    double re = 0, im = 0;
    c.getIndex(1, re, im);
    EXPECT_EQ(re, 1.5);
    EXPECT_EQ(im, -2.25);
}

TEST_F(ZqVectorTest, ReadingElements)
{
    zqVector u(zqType64u);
    ASSERT_TRUE(u.createVector(1, -1));
    uint64_t top = UINT64_C(1) << 63;
    std::memcpy(u.m_pData, &top, 8);
    // A 64u element with only the top bit set reads back as -2^63.
    EXPECT_EQ(u.getIndex(0), -9223372036854775808.0);

    // A real type leaves the imaginary part untouched.
    zqVector s(zqType16s);
    ASSERT_TRUE(s.createVector(1, -1));
    double re = 0, im = 42;
    // Reading a real type with the two-part overload sets the real part and leaves the imaginary
    // part at 42.
    s.getIndex(0, re, im);
    EXPECT_EQ(re, 2);
    EXPECT_EQ(im, 42);
}

TEST_F(ZqVectorTest, DataTextPerType)
{
    struct Row {
        zqType type;
        long long re, im;
        const char* text;
    } rows[] = {
        {zqType8u, 7, 0, "   7"},
        {zqType16u, 65535, 0, " 65535"},
        {zqType32u, 4294967295LL, 0, " 4294967295"},
        {zqType64u, -1, 0, "    18446744073709551615"},
        {zqType8s, -5, 0, "   -5"},
        {zqType16s, -300, 0, "   -300"},
        {zqType32s, -7, 0, "          -7"},
        {zqType64s, INT64_MIN, 0, "    -9223372036854775808"},
        {zqType8sc, 1, -2, " (    1,   -2)"},
        {zqType16sc, 3, 4, " (      3,      4)"},
        {zqType16uc, 65535, 1, " ( 65535,     1)"},
        {zqType32sc, -1, 1, " (          -1,           1)"},
        {zqType64sc, 5, -6, " (                       5,                      -6)"},
        {zqType32f, 3, 0, "             3"},
        {zqType64f, -2, 0, "                  -2"},
        {zqType32fc, 1, 2, " (             1,             2)"},
        {zqType64fc, 1, -1, " (                   1,                  -1)"},
    };
    for (const Row& r : rows) {
        zqVector v(r.type);
        ASSERT_TRUE(v.createVector(2, -1));
        // Writes integers exactly, so each row pins the field width per type. For 64u, -1 is all
        // ones and prints as the unsigned maximum, and complex values print as "(re, im)".
        v.setConst_64s(r.re, r.im);
        std::string one = r.text;
        // A vector's text is its elements' fields joined with nothing between them, because each
        // field starts with its own padding.
        EXPECT_EQ(std::string(v.getString().c_str()), one + one) << r.text;
        EXPECT_EQ(std::string(zqVector::getDataString(r.type, v.m_pData, 1).c_str()), one);
    }
    zqVector f(zqType32f);
    ASSERT_TRUE(f.createVector(1, -1));
    EXPECT_STREQ(f.getString().c_str(), "       1.00001");
    // An unknown type, null data or a count of 0 all give an empty text.
    EXPECT_STREQ(zqVector::getDataString(800, f.m_pData, 1).c_str(), "");
    EXPECT_STREQ(zqVector::getDataString(zqType32f, nullptr, 1).c_str(), "");
    EXPECT_STREQ(zqVector::getDataString(zqType32f, f.m_pData, 0).c_str(), "");
}

TEST_F(ZqVectorTest, ByteText)
{
    const unsigned char bytes[] = {0x0A, 0xFF};
    // Each byte prints as a space followed by two uppercase hex digits. A null pointer or a count
    // of 0 gives an empty text.
    EXPECT_STREQ(zqVector::getByteString(bytes, 2).c_str(), " 0A FF");
    EXPECT_STREQ(zqVector::getByteString(nullptr, 2).c_str(), "");
    EXPECT_STREQ(zqVector::getByteString(bytes, 0).c_str(), "");
}

TEST_F(ZqVectorTest, ReservedCopyRestoresTheData)
{
    zqVector v(zqType32s);
    ASSERT_TRUE(v.createVector(4, -1));
    // Restoring fails before any copy has been reserved. After `reserveCopy`, the later
    // `setConst(9)` is undone back to the default 2. After `deleteReservedCopy`, restoring fails
    // again.
    EXPECT_FALSE(v.setReservedCopy());
    ASSERT_TRUE(v.reserveCopy());
    v.setConst(9, 0);
    ASSERT_TRUE(v.setReservedCopy());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v.getIndex(i), 2);
    v.deleteReservedCopy();
    EXPECT_FALSE(v.setReservedCopy());
}

// With the misalignment counted in elements, a negative alignment reaches
// the allocator as minus the element size.
TEST_F(ZqVectorTest, MisalignmentInElementsOrBytes)
{
    // Alignment settings are global to the allocator, so all three are saved and restored at the
    // end.
    int savedAlign = bqGetVectorAlign();
    bool savedByByte = bqGetAlignByByte();
    bool savedSrc = bqGetAlignSrc();
    bqSetVectorAlign(1);
    bqSetAlignSrc(false);

    bqSetAlignByByte(false);
    zqVector d(zqType64f);
    ASSERT_TRUE(d.createVector(4, -1));
    // Counted in elements, a misalignment of 1 moves a 64f vector by one 8-byte element, so its
    // data sits 8 bytes past a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(d.m_pData) % 64, 8u);

    bqSetAlignByByte(true);
    zqVector b(zqType64f);
    ASSERT_TRUE(b.createVector(4, -1));
    // Counted in bytes, the same setting moves the data by 1 byte, and the misaligned elements
    // still read back 1.00001.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_pData) % 64, 1u);
    // Misaligned elements still read and print.
    EXPECT_EQ(b.getIndex(3), 1.00001);

    bqSetVectorAlign(savedAlign);
    bqSetAlignByByte(savedByByte);
    bqSetAlignSrc(savedSrc);
}

TEST_F(ZqVectorTest, BlocksAreRegisteredWithTheVector)
{
    zqVector v(zqType8u);
    ASSERT_TRUE(v.createVector(10, -1));
    int size = 0;
    void* owner = nullptr;
    bool found = false;
    // Walks the allocator's global block list. The vector's block must be there with size 10 and
    // the vector as its owner, and after `deleteVector` it must be gone.
    for (void* p = bqMallocFirst(&size, &owner); p; p = bqMallocNext(&size, &owner))
        if (p == v.m_pData) {
            found = true;
            EXPECT_EQ(size, 10);
            EXPECT_EQ(static_cast<bqObject*>(owner), static_cast<bqObject*>(&v));
        }
    EXPECT_TRUE(found);
    void* block = v.m_pData;
    v.deleteVector();
    for (void* p = bqMallocFirst(&size, &owner); p; p = bqMallocNext(&size, &owner))
        EXPECT_NE(p, block);
}

}  // namespace
