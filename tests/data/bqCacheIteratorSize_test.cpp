/*
 * Tests how bqCacheIteratorSize rescales a width-by-height size toward a byte count, first through
 * its static updateValue and then through whole iterator runs. updateValue either takes one step,
 * halving or doubling one side, or jumps by a power of two, and the test checks that exponent
 * against bqCacheIteratorInt's. The fitting tests drive the iterator as a performance test would:
 * build an image, validate it, release it, rescale, repeat. FakeCache swaps the iterator's static
 * cache query for a fixed number so the target is known, and OstrmCapture keeps the iterator's
 * messages off the console. A failing call must leave the size untouched.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/bqCacheIteratorSize.h"
#include "engine/bqCacheIterator.h"
#include "engine/bqIterator.h"
#include "image/zqImage.h"
#include "tests/common/streamCapture.h"

namespace {

// One updateValue call: the size before it, the measured bytes, the target, step or jump, and the
// size expected after it.
struct SizeCase {
    int width, height, bytes, target;
    bool step;
    int newWidth, newHeight;
};

// What fakeCacheQuery reports; FakeCache sets it before the iterator asks.
int s_fakeCache = 0;

// Stands in for the cache query: it reports s_fakeCache bytes and always succeeds.
TvkStatus fakeCacheQuery(int* bytes)
{
    *bytes = s_fakeCache;
    return tvkStsNoErr;
}

// Swaps the cache query for the lifetime of the object.
class FakeCache {
public:
    // The real query is saved before it is replaced, so the destructor restores it even when an
    // assertion ends the test early.
    explicit FakeCache(int bytes) : m_saved(bqCacheIterator::m_cacheQuery)
    {
        s_fakeCache = bytes;
        bqCacheIterator::m_cacheQuery = fakeCacheQuery;
    }
    ~FakeCache() { bqCacheIterator::m_cacheQuery = m_saved; }

private:
    TvkStatus (*m_saved)(int*);
};

}  // namespace

TEST(BqCacheIteratorSize, StepAndJumpShareTheFactorsOfTwo)
{
    // Traces: in {8,2,100,50} 100 bytes exceed 50, so the larger side, the width 8, halves to 4.
    // In {3,7,50,50} the height 7 halves to 3 by integer division. In the first jump row 1000/100
    // = 10 gives exponent -4, so the area 256 becomes 16, that is 4x4. In the 5x row exponent -3
    // leaves an area of 32 as 8x4. The last row raises 1x1 to 2^30 bytes, 32768 x 32768.
    const SizeCase cases[] = {
        // One step: grow the smaller (or the width on a tie), shrink the larger.
        {8, 2, 100, 50, true, 4, 2},
        {4, 4, 10, 50, true, 8, 4},
        {2, 8, 10, 50, true, 4, 8},
        {4, 4, 100, 50, true, 4, 2},
        {3, 7, 50, 50, true, 3, 3},  // equal to the target: shrink
        // Jumps: 10 x the target is exponent -4, 5 x exponent -3.
        {16, 16, 1000, 100, false, 4, 4},
        {16, 16, 500, 100, false, 8, 4},
        {16, 16, 100, 100, false, 16, 8},
        {4, 4, 10, 100, false, 16, 8},
        {5, 3, 3, 100, false, 40, 12},
        {1, 1, 1, INT_MAX, false, 32768, 32768},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bytes " << c.bytes << " target "
                                        << c.target << (c.step ? " step" : " jump"));
        TvkiSize s = {c.width, c.height};
        ASSERT_TRUE(bqCacheIteratorSize::updateValue(s, c.bytes, c.target, c.step));
        EXPECT_EQ(s.width, c.newWidth);
        EXPECT_EQ(s.height, c.newHeight);
    }
}

TEST(BqCacheIteratorSize, JumpExponentIsTheIntIteratorsExponent)
{
    // The size starts at an area of 2^20 and the int value at 2^10, so if both are scaled by the
    // same power of two the area stays v<<10. Wherever the int iterator accepts a case, the size
    // one must accept it too; the reverse is not required.
    for (int bytes : {1, 7, 100, 4096, 65536, 1 << 24}) {
        for (int target : {1, 3, 1000, 1 << 20, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << bytes << " -> " << target);
            // The int value has room for exponents -10 .. 20 here.
            int v = 1 << 10;
            TvkiSize s = {1 << 10, 1 << 10};
            bool intOk = bqCacheIteratorInt::updateValue(v, bytes, target, false);
            bool sizeOk = bqCacheIteratorSize::updateValue(s, bytes, target, false);
            EXPECT_TRUE(!intOk || sizeOk);
            if (intOk && sizeOk) {
                EXPECT_EQ((long long)s.width * s.height, (long long)v << 10);
                EXPECT_LE(s.height, s.width);  // growth starts with the width
            }
        }
    }
}

TEST(BqCacheIteratorSize, NoUsableSizeEndsTheFitting)
{
    // Each row must fail and leave the size as given: no or negative measured bytes, no target, a
    // 1x1 shrink that would make a side 0, an INT_MAX ratio on 2x2, a doubling of 2^30 sides past
    // int, and a zero width.
    const SizeCase cases[] = {
        {16, 16, 0, 100, false, 0, 0},  // no data measured
        {16, 16, 100, 0, false, 0, 0},  // no cache size
        {16, 16, 0, 0, true, 0, 0},
        {16, 16, -5, 100, false, 0, 0},
        {1, 1, 100, 50, true, 0, 0},  // a side would become 0
        {2, 2, INT_MAX, 1, false, 0, 0},
        {1 << 30, 1 << 30, 1, 2, true, 0, 0},  // a side would leave int
        {0, 4, 1, 100, false, 0, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.width << "x" << c.height << " bytes " << c.bytes << " target " << c.target);
        TvkiSize s = {c.width, c.height};
        EXPECT_FALSE(bqCacheIteratorSize::updateValue(s, c.bytes, c.target, c.step));
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
}

TEST(BqCacheIteratorSize, RescalesTheWrappedSizeParameter)
{
    bqIterator<TvkiSize> size;
    size.init("size");
    size.add({16, 16});
    ASSERT_TRUE(size.firstValue());
    // The image and the third argument are null, since only setNewValueToParm is used; it rescales
    // the wrapped iterator's current value in place with the jump rule, so 1000 against 100 takes
    // 16x16 to 4x4 as in the table above.
    bqCacheIteratorSize it(size, nullptr, nullptr);
    EXPECT_TRUE(it.setNewValueToParm(1000, 100, false));
    EXPECT_EQ(size.value().width, 4);
    EXPECT_EQ(size.value().height, 4);
    // A zero target fails, and the earlier 4x4 stays.
    EXPECT_FALSE(it.setNewValueToParm(1000, 0, false));
    EXPECT_EQ(size.value().width, 4);

    // A wrapped parameter of another type is left alone.
    bqIterator<int> count;
    count.init("count");
    count.add(8);
    ASSERT_TRUE(count.firstValue());
    bqCacheIteratorSize wrong(count, nullptr, nullptr);
    EXPECT_FALSE(wrong.setNewValueToParm(10, 100, false));
    EXPECT_EQ(count.value(), 8);
}

// The fitting loop of a test: build the image for the current size, check
// it, release it, rescale; at most the re-tries the iterator allows.
static bool fit(bqCacheIteratorSize& it, bqIterator<TvkiSize>& size, zqImage& image, int& builds)
{
    // builds counts the createImage calls, the failing one included.
    builds = 0;
    for (;;) {
        ++builds;
        if (!image.createImage(size.value(), -1, -1, false, 0))
            return false;
        bool ok = it.validateSize();
        // The image is released before any rescale, so every try builds it anew at the new size.
        image.deleteVector();
        if (ok)
            return true;
        // repeatValue returns false once the iterator allows no more re-tries, which ends the loop
        // with a failure.
        if (!it.repeatValue())
            return false;
    }
}

TEST(BqCacheIteratorSize, FitsAnImageIntoAndOutOfTheCache)
{
    // A cache of 2^20 bytes; with one-channel zqType8u images the test takes width*height as the
    // byte count.
    FakeCache cache(1 << 20);
    OstrmCapture out(0x7F);
    bqIterator<TvkiSize> size;
    size.init("size");
    size.add({16, 16});
    zqImage image(zqType8u, 1, false);
    bqCacheIteratorSize it(size, &image, nullptr);

    // The first value fits into the cache: the bounds below accept 10% to 90% of it, within three
    // builds, with neither side more than about twice the other (integer division).
    ASSERT_TRUE(it.firstValue());
    EXPECT_STREQ(it.getComment().c_str(), "inCache");
    int builds = 0;
    ASSERT_TRUE(fit(it, size, image, builds));
    long long bytes = (long long)size.value().width * size.value().height;
    EXPECT_GE(bytes, (1 << 20) / 10);
    EXPECT_LE(bytes, (1 << 20) * 9 / 10);
    EXPECT_LE(builds, 3);
    EXPECT_LE(size.value().width / size.value().height, 2);
    EXPECT_LE(size.value().height / size.value().width, 2);

    // The second value restarts the wrapped size and must end at least 5% above the cache; after
    // it there is no third value.
    ASSERT_TRUE(it.nextValue());
    EXPECT_STREQ(it.getComment().c_str(), "outofCache");
    EXPECT_EQ(size.value().width, 16);  // restarted at its first value
    ASSERT_TRUE(fit(it, size, image, builds));
    bytes = (long long)size.value().width * size.value().height;
    EXPECT_GE(bytes, (long long)((1 << 20) * 1.05));
    EXPECT_FALSE(it.nextValue());
}

TEST(BqCacheIteratorSize, WithoutACacheSizeTheFittingFails)
{
    // With a cache size of 0 every rescale fails, so fitting ends within 13 builds and the size
    // stays at 16x16.
    FakeCache cache(0);
    OstrmCapture out(0x7F);
    bqIterator<TvkiSize> size;
    size.init("size");
    size.add({16, 16});
    zqImage image(zqType8u, 1, false);
    bqCacheIteratorSize it(size, &image, nullptr);
    ASSERT_TRUE(it.firstValue());
    int builds = 0;
    EXPECT_FALSE(fit(it, size, image, builds));
    EXPECT_LE(builds, 13);
    EXPECT_EQ(size.value().width, 16);
}
