/*
 * Pins `zqVector`'s fill modes to exact values: random draws, sequences, the `setJaehne` chirp,
 * extremes, constants and per-type limits. Random fills start from the static `zqVector::m_seed`
 * and write back the advanced state, so every case that compares draws sets the seed first.
 * Passing a seed to `setRandom` restarts from that seed instead. Many cases compare two fills made
 * in different ways rather than literal numbers: default range against an explicit one, complex
 * against real of twice the length, or one element against a one-element vector.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/zqVector.h"

namespace {

// Reads every element through `getIndex` as a double, up to `m_length`.
std::vector<double> values(const zqVector& v)
{
    std::vector<double> out;
    for (int i = 0; i < v.m_length; ++i)
        out.push_back(v.getIndex(i));
    return out;
}

// Heap-allocates a vector of n elements, always with the -1 argument used throughout these tests.
// The caller takes ownership, and `EXPECT_TRUE` is used because a helper that returns a value
// cannot use an `ASSERT_` macro.
zqVector* make(zqType t, int n)
{
    zqVector* v = new zqVector(t);
    EXPECT_TRUE(v->createVector(n, -1));
    return v;
}

TEST(ZqVectorFill, SequenceFromSeedSeven)
{
    zqVector::m_seed = 7;
    std::unique_ptr<zqVector> v(make(zqType64f, 8));
    // Eight draws in [-1, 1) starting from seed 7; the seed left afterwards is checked below.
    v->setRandom(-1, 1);
    const double expected[8]
        = {-0.5480098221451053, -0.7399064591154467, -0.12650976423174162, -0.6439508134499202,
            0.15619631111621882, -0.418579367920757, -0.45025139721110535, 0.12243856443092246};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v->getIndex(i), expected[i]) << i;
    EXPECT_EQ(zqVector::m_seed, 3392750990u);

    // The matrices' fill range, continuing from a fresh seed 7.
    zqVector::m_seed = 7;
    std::unique_ptr<zqVector> m(make(zqType64f, 4));
    // `SET_RANDOM` with bounds -1000 and 1000 gives the same first four draws scaled by 1000. The
    // seed after four draws differs from the seed after eight.
    m->setVector(SET_RANDOM, -1000, 1000);
    EXPECT_EQ(values(*m),
        (std::vector<double>{
            -548.0098221451053, -739.9064591154468, -126.50976423174163, -643.9508134499202}));
    EXPECT_EQ(zqVector::m_seed, 2224443505u);
}

TEST(ZqVectorFill, RandomFillsContinueFromTheSharedSeed)
{
    zqVector::m_seed = 7;
    std::unique_ptr<zqVector> all(make(zqType64f, 8));
    all->setRandom(-1, 1);

    // Each fill starts from the seed the previous one left behind.
    zqVector::m_seed = 7;
    // Splitting eight draws into three and five reproduces them only when each fill continues from
    // the seed left by the one before.
    std::unique_ptr<zqVector> a(make(zqType64f, 3));
    std::unique_ptr<zqVector> b(make(zqType64f, 5));
    a->setRandom(-1, 1);
    b->setRandom(-1, 1);
    unsigned afterA = 0;
    {
        zqVector::m_seed = 7;
        std::unique_ptr<zqVector> c(make(zqType64f, 3));
        c->setRandom(-1, 1);
        // The seed after three draws from 7 is kept so that `d` can replay `b`'s five draws.
        afterA = zqVector::m_seed;
        EXPECT_EQ(values(*c), values(*a));
    }
    zqVector::m_seed = afterA;
    std::unique_ptr<zqVector> d(make(zqType64f, 5));
    d->setRandom(-1, 1);
    EXPECT_EQ(values(*d), values(*b));

    // setRandom with a seed restarts from it.
    std::unique_ptr<zqVector> e(make(zqType64f, 8));
    // The third argument resets the seed to 7 before drawing, so `e` matches `all` whatever seed
    // was current.
    e->setRandom(-1, 1, 7);
    EXPECT_EQ(values(*e), values(*all));
}

TEST(ZqVectorFill, EmptyFillsLeaveTheSeed)
{
    // An empty vector and counts of 0 or -3 consume no draws, so the seed stays at 12345 through
    // all five calls.
    zqVector::m_seed = 12345;
    zqVector empty(zqType32f);
    empty.setRandom(-1, 1);
    empty.setVector(SET_RANDOM, 0, 0);
    empty.setIndex(0, SET_RANDOM, 0, 1);
    std::unique_ptr<zqVector> v(make(zqType32f, 4));
    v->setDataRandom(v->m_pData, 0, -1, 1);
    v->setDataRandom(v->m_pData, -3, -1, 1);
    EXPECT_EQ(zqVector::m_seed, 12345u);
}

TEST(ZqVectorFill, DefaultRandomRangePerType)
{
    struct {
        zqType type;
        double a, b;
    } rows[] = {
        {zqType32f, -1, 1},
        {zqType64fc, -1, 1},
        {zqType16s, -32768, 32767},
        {zqType8u, 0, 255},
        {zqType64s, -9223372036854775808.0, 9223372036854775808.0},
    };
    // With equal bounds (5, 5), `SET_RANDOM` must produce the same bytes as `setRandom` over the
    // type's default range. Those ranges are [-1, 1] for floats and the full integer range
    // otherwise, with ±2^63 used for 64s.
    for (auto& r : rows) {
        std::unique_ptr<zqVector> x(make(r.type, 64));
        std::unique_ptr<zqVector> y(make(r.type, 64));
        zqVector::m_seed = 99;
        x->setVector(SET_RANDOM, 5, 5);
        zqVector::m_seed = 99;
        y->setRandom(r.a, r.b);
        // Compares raw bytes over `size()`, so both the values and the bit patterns must match.
        EXPECT_EQ(std::memcmp(x->m_pData, y->m_pData, x->size()), 0) << r.type;
    }
}

TEST(ZqVectorFill, RandomValuesStayInRange)
{
    zqVector::m_seed = 7;
    std::unique_ptr<zqVector> v(make(zqType8s, 2000));
    // Every 8s value stays in [-10, 10): the lower bound is reached inclusively and the upper
    // bound stays excluded.
    v->setRandom(-10, 10);
    for (double x : values(*v)) {
        EXPECT_GE(x, -10);
        EXPECT_LT(x, 10);
    }
    // Bounds outside the type's limits are clamped first.
    std::unique_ptr<zqVector> clamped(make(zqType8u, 100));
    std::unique_ptr<zqVector> plain(make(zqType8u, 100));
    zqVector::m_seed = 3;
    // Bounds of ±1e6 are clamped to 8u's 0..255 before drawing, so this fill matches a plain
    // 0..255 fill from the same seed.
    clamped->setRandom(-1e6, 1e6);
    zqVector::m_seed = 3;
    plain->setRandom(0, 255);
    EXPECT_EQ(values(*clamped), values(*plain));
}

TEST(ZqVectorFill, ComplexFillsDrawTwoValuesPerElement)
{
    std::unique_ptr<zqVector> c(make(zqType32fc, 3));
    std::unique_ptr<zqVector> r(make(zqType32f, 6));
    // Three complex elements and six real ones from seed 11 give the same 24 bytes and the same
    // final seed. Each complex element therefore takes two draws, real part first.
    c->setRandom(-2, 2, 11);
    unsigned afterC = zqVector::m_seed;
    r->setRandom(-2, 2, 11);
    EXPECT_EQ(std::memcmp(c->m_pData, r->m_pData, 24), 0);
    EXPECT_EQ(zqVector::m_seed, afterC);
}

TEST(ZqVectorFill, Sequences)
{
    std::unique_ptr<zqVector> u(make(zqType8u, 6));
    // An 8u sequence from 0 to 3 steps by 1 and wraps after 3, so six elements give 0, 1, 2, 3, 0,
    // 1.
    u->setVector(SET_SEQUENCE, 0, 3);
    EXPECT_EQ(values(*u), (std::vector<double>{0, 1, 2, 3, 0, 1}));

    std::unique_ptr<zqVector> f(make(zqType32f, 4));
    // Through `setVector`, the step for a float sequence is (b - a) / n: here 1 / 4 = 0.25, so the
    // last value is 0.75, not 1.
    f->setVector(SET_SEQUENCE, 0, 1);
    EXPECT_EQ(values(*f), (std::vector<double>{0, 0.25, 0.5, 0.75}));

    std::unique_ptr<zqVector> d(make(zqType64f, 5));
    // `setSequence` steps over n - 1 gaps instead, so five elements reach 1 exactly. A single
    // element holds only the start value.
    d->setSequence(0, 1);
    EXPECT_EQ(values(*d), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));

    std::unique_ptr<zqVector> one(make(zqType64f, 1));
    one->setSequence(0, 1);
    EXPECT_EQ(values(*one), (std::vector<double>{0}));

    // Without wrap the sequence stays at the last value.
    std::unique_ptr<zqVector> s(make(zqType16s, 5));
    // The step is 1 and wrap is off, so after reaching 3 the remaining elements stay at 3.
    s->setSequence(1, 3, 1, false);
    EXPECT_EQ(values(*s), (std::vector<double>{1, 2, 3, 3, 3}));

    // Limits clamp first and last; complex elements repeat the value.
    std::unique_ptr<zqVector> c(make(zqType8sc, 3));
    // The start -1000 is clamped to 8s's -128, and a step of 100 gives -128, -28, 72. Element 1 is
    // -28 in both the real and imaginary parts.
    c->setSequence(-1000, 127, 100, true);
    double re, im;
    c->getIndex(1, re, im);
    EXPECT_EQ(re, -28);
    EXPECT_EQ(im, -28);
}

TEST(ZqVectorFill, Chirp)
{
    std::unique_ptr<zqVector> u(make(zqType8u, 4));
    u->setJaehne();
    EXPECT_EQ(values(*u), (std::vector<double>{127, 176, 255, 78}));

    std::unique_ptr<zqVector> d(make(zqType64f, 4));
    d->setJaehne(1);
    EXPECT_EQ(values(*d), (std::vector<double>{0, 0.3826834323650898, 1, -0.38268343236508967}));

    std::unique_ptr<zqVector> s(make(zqType16s, 4));
    // A negative magnitude leaves the new 16s vector at its default value 2.
    s->setJaehne(-1);
    EXPECT_EQ(values(*s), (std::vector<double>{2, 2, 2, 2}));
    double magnitude = 1e9, offset = -1;
    // Asks for a magnitude of 1e9 with an offset of -1. For 16s this is brought to 32767.5 and 0,
    // and the call returns true. A chirp with that request then peaks at 32767.
    EXPECT_TRUE(s->updateJaehneMagn(magnitude, offset));
    EXPECT_EQ(magnitude, 32767.5);
    EXPECT_EQ(offset, 0);
    s->setJaehne(1e9);
    EXPECT_EQ(s->getIndex(2), 32767);

    std::unique_ptr<zqVector> c(make(zqType16uc, 4));
    // For a complex unsigned type, both parts receive the same chirp value, 65535 at index 2.
    c->setJaehne();
    double re, im;
    c->getIndex(2, re, im);
    EXPECT_EQ(re, 65535);
    EXPECT_EQ(im, 65535);
}

TEST(ZqVectorFill, Extremes)
{
    std::unique_ptr<zqVector> s(make(zqType64s, 2));
    // The whole-vector 64s extremes are exact `INT64_MAX` and `INT64_MIN`, read here as raw bits.
    s->setMaxValue();
    int64_t x;
    std::memcpy(&x, s->m_pData, 8);
    EXPECT_EQ(x, INT64_MAX);
    s->setMinValue();
    std::memcpy(&x, s->m_pData, 8);
    EXPECT_EQ(x, INT64_MIN);
    // One element through the double conversion: 2^63 is the maximum, not
    // the minimum.
    s->setIndex(1, SET_MAX, 0, 0);
    // A single element set through the double path gets 2^63, which converts to `INT64_MAX` rather
    // than wrapping to the minimum.
    std::memcpy(&x, s->getPointerAt(1), 8);
    EXPECT_EQ(x, INT64_MAX);

    std::unique_ptr<zqVector> u(make(zqType64u, 1));
    // The 64u maximum is 2^63, matching the limits table further down.
    u->setMaxValue();
    uint64_t y;
    std::memcpy(&y, u->m_pData, 8);
    EXPECT_EQ(y, UINT64_C(1) << 63);

    std::unique_ptr<zqVector> f(make(zqType32f, 1));
    f->setVector(SET_MAX, 0, 0);
    // The 32f extremes are a fixed magnitude rounded to float, and the minimum is its negation.
    EXPECT_EQ(f->getIndex(0), (double)(float)7.378697409581492e18);
    f->setVector(SET_MIN, 0, 0);
    EXPECT_EQ(f->getIndex(0), -(double)(float)7.378697409581492e18);

    std::unique_ptr<zqVector> c(make(zqType16sc, 1));
    c->setVector(SET_MIN, 0, 0);
    double re, im;
    c->getIndex(0, re, im);
    EXPECT_EQ(re, -32768);
    EXPECT_EQ(im, -32768);
}

TEST(ZqVectorFill, FillModes)
{
    std::unique_ptr<zqVector> c(make(zqType32fc, 2));
    double re, im;
    // `SET_ONE` gives 1 in the real part and 0 in the imaginary part. `SET_CONST` takes the two
    // parts from its arguments, and `SET_DEFAULT` puts back 1.00001f in both parts.
    c->setVector(SET_ONE, 0, 0);
    c->getIndex(1, re, im);
    EXPECT_EQ(re, 1);
    EXPECT_EQ(im, 0);
    c->setVector(SET_CONST, 3, -4);
    c->getIndex(0, re, im);
    EXPECT_EQ(re, 3);
    EXPECT_EQ(im, -4);
    c->setVector(SET_ZERO, 0, 0);
    c->getIndex(0, re, im);
    EXPECT_EQ(re, 0);
    EXPECT_EQ(im, 0);
    c->setVector(SET_DEFAULT, 0, 0);
    c->getIndex(0, re, im);
    EXPECT_EQ(re, (double)1.00001f);
    EXPECT_EQ(im, (double)1.00001f);
    // Unknown modes do nothing.
    c->setVector(SetMode(8), 5, 5);
    c->setIndex(0, SetMode(8), 5, 5);
    c->setIndex(0, SetMode(-1), 5, 5);
    c->getIndex(0, re, im);
    EXPECT_EQ(re, (double)1.00001f);
}

TEST(ZqVectorFill, OneElement)
{
    std::unique_ptr<zqVector> v(make(zqType32s, 3));
    v->setConst(9, 0);
    // One element set to its default takes 2, the integer default, while its neighbours keep 9.
    v->setIndex(1, SET_DEFAULT, 0, 0);
    EXPECT_EQ(values(*v), (std::vector<double>{9, 2, 9}));
    // `SET_SEQUENCE` on one element writes the start value 5, and `SET_MIN` writes the 32s
    // minimum.
    v->setIndex(2, SET_SEQUENCE, 5, 6);
    v->setIndex(0, SET_MIN, 0, 0);
    EXPECT_EQ(values(*v), (std::vector<double>{-2147483648.0, 2, 5}));

    // A random element draws like a one-element fill and moves the seed.
    std::unique_ptr<zqVector> w(make(zqType32s, 1));
    zqVector::m_seed = 7;
    // One random element takes the same draw and seed advance as filling a one-element vector from
    // the same seed.
    v->setIndex(1, SET_RANDOM, -100, 100);
    unsigned after = zqVector::m_seed;
    zqVector::m_seed = 7;
    w->setRandom(-100, 100);
    EXPECT_EQ(v->getIndex(1), w->getIndex(0));
    EXPECT_EQ(zqVector::m_seed, after);
    EXPECT_NE(after, 7u);
}

TEST(ZqVectorFill, Limits)
{
    // Each row gives the minimum, maximum and smallest absolute value. Integer types report 1 as
    // their smallest absolute value, and floats report the smallest normal float or double. The
    // 64-bit integer bounds are ±2^63, and an unknown code or undef gives 0, 1 and 0.
    struct {
        zqType type;
        double lo, hi, minAbs;
    } rows[] = {
        {zqType8u, 0, 255, 1},
        {zqType16uc, 0, 65535, 1},
        {zqType32u, 0, 4294967295.0, 1},
        {zqType64u, 0, 9223372036854775808.0, 1},
        {zqType8sc, -128, 127, 1},
        {zqType32s, -2147483648.0, 2147483647.0, 1},
        {zqType64sc, -9223372036854775808.0, 9223372036854775808.0, 1},
        {zqType32fc, -std::bit_cast<double>(UINT64_C(0x43D999998CCCCCCA)),
            std::bit_cast<double>(UINT64_C(0x43D999998CCCCCCA)), 1.1754943508222875e-38},
        {zqType64f, -5.3631231719770384e153, 5.3631231719770384e153, 2.2250738585072014e-308},
        {800, 0, 1, 0},
        {zqTypeUndef, 0, 1, 0},
    };
    for (auto& r : rows) {
        EXPECT_EQ(zqVector::getMinValue(r.type), r.lo) << r.type;
        EXPECT_EQ(zqVector::getMaxValue(r.type), r.hi) << r.type;
        EXPECT_EQ(zqVector::getMinAbsValue(r.type), r.minAbs) << r.type;
    }
    // The 64f bound is pinned by its bit pattern as well as by its decimal text.
    EXPECT_EQ(std::bit_cast<uint64_t>(5.3631231719770384e153), UINT64_C(0x5FD9999999999999));
    EXPECT_EQ(zqVector(zqType16sc).minValue(), -32768);
    // The instance accessors report 1 and 0 for the undefined type, unlike the static limits in
    // the table.
    EXPECT_EQ(zqVector(zqTypeUndef).minValue(), 1);
    EXPECT_EQ(zqVector(zqTypeUndef).maxValue(), 0);
}

}  // namespace
