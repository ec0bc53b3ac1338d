// Aligned allocator: alignment, shift, misalignment, refusals and the walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/bqMalloc.h"
#include "support/bqObject.h"
#include "supportTestFiles.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer ends the program at a request that the heap cannot meet;
// these tests look at what the allocator itself does then (null and the
// memory error), as without the sanitizer.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace {

uintptr_t addr(void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

// Read while the program's static objects are built; this file is linked
// ahead of the allocator, so a setting that waited for the allocator's own
// initialisers would still read 0 here (and a block allocated by a suite's
// static object would be placed at address 0).
const int s_alignBytesAtStart = ALIGN_BYTES;
const int s_alignMaskAtStart = ALIGN_MASK;

// Every test starts and ends with an empty registry and sees the memory
// and error messages of the allocator.
class Allocator : public ::testing::Test {
protected:
    void SetUp() override
    {
        bqFreeAll();
        m_level = g_ostrm.getOutLevel();
        g_ostrm.setOutLevel(1 | 32);
    }
    void TearDown() override
    {
        for (void* p : m_blocks)
            bqFree(p);
        bqFreeAll();
        g_ostrm.setOutLevel(m_level);
    }
    void* alloc(int len, int misalign, int shift, void* owner = nullptr)
    {
        void* p = bqMalloc(len, misalign, shift, owner);
        if (p)
            m_blocks.push_back(p);
        return p;
    }
    // The base address that the last " - bqMalloc:" line reported.
    static uintptr_t reportedBase(std::string const& text)
    {
        size_t at = text.rfind("address:");
        return at == std::string::npos ? 0 : std::stoull(text.substr(at + 8), nullptr, 16);
    }

    std::vector<void*> m_blocks;
    OutputLevel m_level = 1;
};

}  // namespace

TEST_F(Allocator, AlignmentAndMisalignment)
{
    struct Case {
        int misalign;
        unsigned offset;
    };
    const Case cases[] = {{0, 0}, {3, 3}, {67, 3}, {63, 63}, {64, 0}, {-3, 61}, {-64, 0}, {-67, 61}};
    for (Case const& c : cases) {
        unsigned char* p = static_cast<unsigned char*>(alloc(100, c.misalign, 0));
        ASSERT_NE(p, nullptr) << c.misalign;
        EXPECT_EQ(addr(p) % 64, c.offset) << c.misalign;
        std::memset(p, 0xA5, 100);  // the whole length is ours
    }
}

TEST_F(Allocator, ShiftMovesTheDataBeyondTheBase)
{
    StreamCapture<bqOStream> capture(g_ostrm);
    struct Case {
        int shift;
        int misalign;
    };
    const Case cases[] = {{512, 0}, {512, 5}, {64, 0}, {0, 0}, {1024, 63}};
    for (Case const& c : cases) {
        unsigned char* p = static_cast<unsigned char*>(alloc(100, c.misalign, c.shift));
        ASSERT_NE(p, nullptr);
        uintptr_t base = reportedBase(capture.text());
        EXPECT_EQ(base % 64, 0u);
        EXPECT_EQ(addr(p), base + uintptr_t(c.shift + c.misalign)) << c.shift << "/" << c.misalign;
    }
}

TEST_F(Allocator, OddShiftsStayInsideTheBlock)
{
    // Shifts that are no multiple of 64 round up; the data must still fit.
    for (int shift : {1, 10, 63, 65, 100, 4095}) {
        for (int misalign : {0, 1, 31, 63}) {
            int len = 1000;
            unsigned char* p = static_cast<unsigned char*>(alloc(len, misalign, shift));
            ASSERT_NE(p, nullptr);
            std::memset(p, 0x5A, size_t(len));
        }
    }
}

TEST_F(Allocator, MessagesAtMemoryLevel)
{
    StreamCapture<bqOStream> capture(g_ostrm);
    void* p = alloc(100, 0, 0);
    std::string text = capture.text();
    EXPECT_EQ(text.rfind(" - bqMalloc: size:100  address:", 0), 0u) << text;
    EXPECT_NE(text.find("  alignedPointer:"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');

    bqFree(p);
    m_blocks.clear();
    text = capture.text();
    EXPECT_NE(text.find(" - bqFree: size:100  address:"), std::string::npos) << text;

    int unknown = 0;
    bqFree(&unknown);  // unknown pointer: empty record text, nothing freed
    EXPECT_NE(capture.text().find(" - bqFree: \n"), std::string::npos);
}

TEST_F(Allocator, RefusesLengthOrShiftOutsideTheBlock)
{
    StreamCapture<bqOStream> capture(g_ostrm);
    EXPECT_EQ(alloc(-5, 0, 0), nullptr);
    EXPECT_NE(capture.text().find("-- Memory error: can't allocate -5 bytes\n"), std::string::npos);
    EXPECT_EQ(alloc(100, 0, -64), nullptr);
    EXPECT_NE(capture.text().find("-- Memory error: can't allocate 100 bytes\n"), std::string::npos);
    EXPECT_EQ(bqMallocFirst(nullptr, nullptr), nullptr);  // nothing registered
}

// In int arithmetic the length, misalignment, shift and slack would add up
// past INT_MAX.  Either the heap gives the block, registered with the length
// asked for and writable from its first byte to its last (AddressSanitizer
// checks both stores against what the heap gave), or the allocator refuses
// with the memory error; it never hands out a short block.
TEST_F(Allocator, LargeSizesDoNotWrap)
{
    const int len = 0x7FFFFF00;
    StreamCapture<bqOStream> capture(g_ostrm);
    unsigned char* p = static_cast<unsigned char*>(alloc(len, 63, 0x100));
    if (!p) {
        EXPECT_NE(
            capture.text().find("-- Memory error: can't allocate 2147483392 bytes\n"), std::string::npos)
            << capture.text();
        EXPECT_EQ(bqMallocFirst(nullptr, nullptr), nullptr);
        return;
    }
    EXPECT_NE(capture.text().find(" - bqMalloc: size:2147483392  address:"), std::string::npos)
        << capture.text();
    int size = 0;
    ASSERT_TRUE(bqMallocInfo(p, &size, nullptr));
    EXPECT_EQ(size, len);
    EXPECT_EQ(addr(p) % 64, 63u);
    EXPECT_GE(addr(p), reportedBase(capture.text()) + 0x100);
    p[0] = 1;
    p[len - 1] = 1;
}

TEST_F(Allocator, WalkInAllocationOrder)
{
    void* a = alloc(10, 0, 0, MEM_OBJECT_IS_BUFFER);
    void* b = alloc(20, 0, 0, MEM_OBJECT_IS_SUBOBJECT);
    void* c = alloc(30, 0, 0, nullptr);

    int size = 0;
    void* owner = reinterpret_cast<void*>(1);
    EXPECT_EQ(bqMallocFirst(&size, &owner), a);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(owner, MEM_OBJECT_IS_BUFFER);
    EXPECT_EQ(bqMallocNext(&size, &owner), b);
    EXPECT_EQ(owner, MEM_OBJECT_IS_SUBOBJECT);
    EXPECT_EQ(bqMallocNext(&size, &owner), c);
    EXPECT_EQ(size, 30);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(bqMallocNext(&size, &owner), nullptr);

    bqFree(b);
    m_blocks.erase(m_blocks.begin() + 1);
    EXPECT_EQ(bqMallocFirst(nullptr, nullptr), a);
    EXPECT_EQ(bqMallocNext(nullptr, nullptr), c);
    EXPECT_EQ(bqMallocNext(nullptr, nullptr), nullptr);

    EXPECT_TRUE(bqMallocInfo(c, &size, &owner));
    EXPECT_EQ(size, 30);
    EXPECT_FALSE(bqMallocInfo(b, nullptr, nullptr));
}

TEST_F(Allocator, FreeDuringWalkKeepsTheWalkValid)
{
    void* a = alloc(10, 0, 0);
    void* b = alloc(20, 0, 0);
    void* c = alloc(30, 0, 0);
    EXPECT_EQ(bqMallocFirst(nullptr, nullptr), a);
    bqFree(b);  // the record the walk would return next
    m_blocks.erase(m_blocks.begin() + 1);
    EXPECT_EQ(bqMallocNext(nullptr, nullptr), c);
    EXPECT_EQ(bqMallocNext(nullptr, nullptr), nullptr);
}

TEST_F(Allocator, FreeAllDropsTheRegistry)
{
    StreamCapture<bqOStream> capture(g_ostrm);
    void* p = alloc(100, 0, 0);
    uintptr_t base = reportedBase(capture.text());
    m_blocks.clear();
    EXPECT_EQ(bqFreeAll(), 0);
    EXPECT_EQ(bqMallocFirst(nullptr, nullptr), nullptr);
    bqFree(p);  // no registry: nothing happens, no message
    EXPECT_EQ(capture.text().find(" - bqFree"), std::string::npos);
    // The block itself is left to the process end; give it back here.
    void* raw;
    std::memcpy(&raw, reinterpret_cast<void*>(base - 128), sizeof raw);
    std::free(raw);
}

TEST(AllocatorSettings, SettersAndDefaults)
{
    EXPECT_EQ(s_alignBytesAtStart, 64);
    EXPECT_EQ(s_alignMaskAtStart, -64);
    EXPECT_EQ(bqGetVectorShift(), 512);
    EXPECT_EQ(bqGetVectorAlign(), 0);
    EXPECT_TRUE(bqGetAlignSrc());
    EXPECT_TRUE(bqGetAlignByByte());
    EXPECT_EQ(BQ_ALIGN_DEF, 16);

    bqSetVectorAlign(70);
    EXPECT_EQ(bqGetVectorAlign(), 6);
    bqSetVectorAlign(-1);
    EXPECT_EQ(bqGetVectorAlign(), 63);
    bqSetVectorAlign(0);
    bqSetVectorShift(128);
    EXPECT_EQ(bqGetVectorShift(), 128);
    bqSetVectorShift(512);
    bqSetAlignSrc(false);
    EXPECT_FALSE(bqGetAlignSrc());
    bqSetAlignSrc(true);
    bqSetAlignByByte(false);
    EXPECT_FALSE(bqGetAlignByByte());
    bqSetAlignByByte(true);
}

TEST(AllocatorSettings, AlignMaxOnlyTakesPowersOfTwo)
{
    bqSetAlignMax(48);
    EXPECT_EQ(BQ_ALIGN_MAX, 64);
    bqSetAlignMax(0);
    EXPECT_EQ(BQ_ALIGN_MAX, 64);
    bqSetAlignMax(128);
    EXPECT_EQ(BQ_ALIGN_MAX, 128);
    EXPECT_EQ(ALIGN_BYTES, 128);
    EXPECT_EQ(ALIGN_MASK, -128);
    void* p = bqMalloc(10, 0, 0, nullptr);
    EXPECT_EQ(addr(p) % 128, 0u);
    bqFree(p);
    bqSetAlignMax(64);
    bqFreeAll();
}
