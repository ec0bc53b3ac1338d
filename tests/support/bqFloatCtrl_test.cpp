// x87 and SSE watchers on the real registers, and their texts.
#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>

#include "fakeCpu.h"
#include "support/bqCpu.h"
#include "support/bqFloatCtrl.h"

namespace {

// Computations whose flags the watchers must see.  volatile keeps the
// compiler from folding them.
void sseInexact()
{
    volatile float a = 1.0f, b = 3.0f;
    volatile float r = a / b;
    (void)r;
}

void sseUnderflow()
{
    volatile float a = 1e-30f;
    volatile float r = a * a;
    (void)r;
}

void x87Inexact()
{
    volatile long double a = 1.0L, b = 3.0L;
    volatile long double r = a / b;
    (void)r;
}

void sseDenormalOperand()
{
    volatile float tiny = 1e-40f, one = 1.0f;
    volatile float r = tiny + one;
    (void)r;
}

bool avxUsable()
{
    return __builtin_cpu_supports("avx");
}

// Every 32-bit lane, and so every 64-bit lane too, a denormal: what the
// registers hold when they last carried small integers or heap pointers.
alignas(32) const unsigned kDenormalLanes[8] = {1, 1, 1, 1, 1, 1, 1, 1};

#define ALL_VECTOR_REGISTERS                                                                          \
    "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", \
        "xmm12", "xmm13", "xmm14", "xmm15"

// Leaves denormals in all sixteen vector registers, whole ymm registers
// where the processor has them.
__attribute__((noinline)) void leaveDenormals()
{
    if (avxUsable()) {
        __asm__ __volatile__("vmovdqa %0, %%ymm0\n\t"
                             ".irp r, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15\n\t"
                             "vmovdqa %%ymm0, %%ymm\\r\n\t"
                             ".endr"
                             :
                             : "m"(kDenormalLanes)
                             : ALL_VECTOR_REGISTERS);
    } else {
        __asm__ __volatile__("movdqa %0, %%xmm0\n\t"
                             ".irp r, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15\n\t"
                             "movdqa %%xmm0, %%xmm\\r\n\t"
                             ".endr"
                             :
                             : "m"(kDenormalLanes)
                             : ALL_VECTOR_REGISTERS);
    }
}

// The MXCSR flags raised by a floating-point compare of what xmm0 holds.
__attribute__((noinline)) unsigned compareXmm0Flags()
{
    unsigned flags;
    __asm__ __volatile__("cmpps $7, %%xmm0, %%xmm0\n\t"
                         "stmxcsr %0"
                         : "=m"(flags)
                         :
                         : "xmm0");
    return flags & 0x3F;
}

class FloatWatchers : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ctrl87.init();
        g_ssx.init();
    }
    void TearDown() override
    {
        g_ctrl87.init();
        g_ssx.init();
    }
};

}  // namespace

TEST_F(FloatWatchers, DefaultControlWords)
{
    EXPECT_EQ(bq_get_cw_fpu() & 0xF3F, 0x23Bu);
    EXPECT_EQ(bq_get_ssx() & 0xFFBF, 0x9F80u);
    EXPECT_EQ(ts87Base::strCW(bq_get_cw_fpu()).c_str(),
        std::string("Near 53 Invalid Denormal Overflow Underflow Inexact "));
    tsSSXBase ssx;
    EXPECT_EQ(ssx.strCW(bq_get_ssx()).c_str(),
        std::string("Near Invalid Denormal Zerodivide Overflow Underflow Inexact FlushToZero "));
}

TEST_F(FloatWatchers, DefaultKeepsDenormalsAreZero)
{
    if (!tvk_tst_daz_ssx())
        GTEST_SKIP() << "no denormals-are-zero on this processor";
    bq_set_ssx(0x40, 0x40);
    tsSSXBase().setDefault();
    EXPECT_EQ(bq_get_ssx() & 0x40, 0x40u);
    bq_set_ssx(0, 0x40);
    tsSSXBase().setDefault();
    EXPECT_EQ(bq_get_ssx() & 0x40, 0u);
}

TEST_F(FloatWatchers, InexactOnlyIsNotBad)
{
    g_ctrl87.start();
    g_ssx.start();
    sseInexact();
    x87Inexact();
    g_ctrl87.stop();
    g_ssx.stop();
    EXPECT_STREQ(g_ssx.strExceptionState().c_str(), "_Inexact ");
    EXPECT_STREQ(g_ctrl87.strSW().c_str(), "_Inexact ");
    EXPECT_FALSE(g_ssx.badStatus());
    EXPECT_FALSE(g_ctrl87.badStatus());
}

TEST_F(FloatWatchers, SseUnderflowIsBadWhileX87StaysOk)
{
    g_ctrl87.start();
    g_ssx.start();
    sseUnderflow();
    g_ctrl87.stop();
    g_ssx.stop();
    EXPECT_NE(g_ssx.strExceptionState().find("?Underflow "), bqString::npos);
    EXPECT_TRUE(g_ssx.badStatus());
    EXPECT_STREQ(g_ctrl87.strSW().c_str(), "Ok");
    EXPECT_FALSE(g_ctrl87.badStatus());

    g_ctrl87.clear();
    g_ssx.clear();
    EXPECT_STREQ(g_ssx.strExceptionState().c_str(), "Ok");
    EXPECT_STREQ(g_ctrl87.strSW().c_str(), "Ok");
}

// The watch's own instructions must raise no flag, whatever the registers
// hold when it starts and stops: a flag there would be blamed on the
// library under test.
TEST_F(FloatWatchers, DenormalsLeftInTheRegistersRaiseNoFlagOfTheWatch)
{
    unsigned const savedDaz = bq_get_ssx() & 0x40;
    bq_set_ssx(0, 0x40);  // denormals must read as such
    g_ssx.init();
    leaveDenormals();
    ASSERT_NE(compareXmm0Flags() & 0x2, 0u) << "the registers held no denormals";
    g_ssx.init();

    for (int run = 0; run < 3; ++run) {
        leaveDenormals();
        g_ctrl87.start();
        leaveDenormals();
        g_ssx.start();
        leaveDenormals();
        g_ctrl87.stop();
        leaveDenormals();
        g_ssx.stop();
    }
    EXPECT_STREQ(g_ssx.strExceptionState().c_str(), "Ok");
    EXPECT_STREQ(g_ctrl87.strSW().c_str(), "Ok");
    EXPECT_FALSE(g_ssx.badStatus());

    // A denormal that the measured code itself reads is still seen, in
    // every build.
    g_ssx.start();
    sseDenormalOperand();
    g_ssx.stop();
    EXPECT_NE(g_ssx.strExceptionState().find("?Denormal "), bqString::npos)
        << g_ssx.strExceptionState().c_str();
    EXPECT_TRUE(g_ssx.badStatus());
    bq_set_ssx(savedDaz, 0x40);
}

TEST_F(FloatWatchers, StickyStatusAccumulatesOverRuns)
{
    g_ssx.start();
    sseUnderflow();
    g_ssx.stop();
    g_ssx.start();  // the flags of the first run are still in the sticky copy
    g_ssx.stop();
    EXPECT_TRUE(g_ssx.badStatus());
}

TEST_F(FloatWatchers, InitClearsTheRegisterFlags)
{
    sseUnderflow();
    EXPECT_NE(bq_get_ssx() & 0x3F, 0u);
    g_ssx.init();
    EXPECT_EQ(bq_get_ssx() & 0x3F, 0u);
}

TEST(FloatTexts, StatusWordTexts)
{
    struct Case {
        unsigned sw;
        const char* text;
        bool bad;
    };
    const Case cases[] = {
        {0x00, "Ok", false}, {0x20, "_Inexact ", false}, {0x01, "?Invalid ", true},
        {0x02, "?Denormal ", true}, {0x04, "?Zerodivide ", true}, {0x08, "?Overflow ", true},
        {0x10, "?Underflow ", true},
        {0x3F, "?Invalid ?Denormal ?Zerodivide ?Overflow ?Underflow _Inexact ", true},
        {0x3880, "Ok", false},  // stack top and busy bits are no exceptions
    };
    tsSSXBase ssx;
    for (Case const& c : cases) {
        EXPECT_STREQ(ts87Base::strSW(c.sw).c_str(), c.text) << c.sw;
        EXPECT_STREQ(ssx.strExceptionState(c.sw & 0x3F).c_str(), c.text) << c.sw;
    }
}

TEST(FloatTexts, ControlWordTexts)
{
    struct Case {
        unsigned cw;
        const char* text;
    };
    const Case cases[] = {
        {0x037F, "Near 64 Invalid Denormal Zerodivide Overflow Underflow Inexact "}, {0x0C00, "Zero 24 "},
        {0x0800 | 0x0200 | 0x4, "Up 53 Zerodivide "},
        {0x0400 | 0x0100, "Down "},  // precision 0x100 has no name
    };
    for (Case const& c : cases)
        EXPECT_STREQ(ts87Base::strCW(c.cw).c_str(), c.text) << c.cw;
    tsSSXBase ssx;
    EXPECT_STREQ(ssx.strCW(0x6000 | 0x80).c_str(), "Zero Invalid NoFlushToZero ");
    EXPECT_STREQ(ssx.strCW(0x2000 | 0x8000).c_str(), "Down FlushToZero ");
    EXPECT_STREQ(ssx.strCW(0x4000).c_str(), "Up NoFlushToZero ");
}

TEST(FloatTexts, ProcessorWithoutSse)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(fake::OTHER, 1), {1, 0, 0, 0, 0, fake::EDX_MMX}});
    bqSSX watcher;
    tsSSXBase base;
    EXPECT_FALSE(base.hasSSE());
    EXPECT_EQ(base.get(), 0u);
    sseUnderflow();  // the real unit sees it, the watcher must not
    watcher.stop();
    EXPECT_STREQ(watcher.strExceptionState().c_str(), "cpu has not SSX extension");
    EXPECT_STREQ(watcher.strCW().c_str(), "cpu has not SSX extension");
    EXPECT_FALSE(watcher.badStatus());
    bq_set_ssx(0, 0x3F);
}

// ---- pending x87 exceptions ------------------------------------------------------

namespace {

sigjmp_buf s_fpeJump;
void onFpe(int)
{
    siglongjmp(s_fpeJump, 1);
}

// Leaves an unmasked zero-divide pending on the x87 unit: the next waiting
// x87 instruction would raise SIGFPE.
void makePendingZeroDivide()
{
    bq_set_cw_fpu(0x3F, 0x3F);
    volatile long double one = 1.0L, zero = 0.0L;
    volatile long double r = one / zero;
    (void)r;
    tvk_set_cw_fpu(bq_get_cw_fpu() & ~0x4u);  // unmask without clearing
}

}  // namespace

TEST(FloatPending, StatusReadsNeverFireAPendingException)
{
    struct sigaction sa = {}, old = {};
    sa.sa_handler = onFpe;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGFPE, &sa, &old);

    volatile bool fired = false;
    volatile unsigned sw = 0, cleared = 0;
    if (sigsetjmp(s_fpeJump, 1) == 0) {
        makePendingZeroDivide();
        sw = bq_get_sw_fpu();
        (void)bq_get_cw_fpu();
        cleared = bq_clear_fpu();
    } else {
        fired = true;
    }
    sigaction(SIGFPE, &old, nullptr);
    __asm__ __volatile__("fnclex");
    ts87Base::setDefault();

    EXPECT_FALSE(fired);
    EXPECT_NE(sw & 0x4, 0u);
    EXPECT_NE(cleared & 0x4, 0u);
    EXPECT_EQ(bq_get_sw_fpu() & 0x3F, 0u);
}

TEST(FloatPending, UnmaskingClearsPendingFlagsFirst)
{
    struct sigaction sa = {}, old = {};
    sa.sa_handler = onFpe;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGFPE, &sa, &old);

    volatile bool fired = false;
    if (sigsetjmp(s_fpeJump, 1) == 0) {
        bq_set_cw_fpu(0x3F, 0x3F);
        volatile long double one = 1.0L, zero = 0.0L;
        volatile long double r = one / zero;  // flag set, masked
        (void)r;
        ts87Base x87;
        x87.enableExceptions();
        volatile long double s = one + one;  // a waiting x87 instruction
        (void)s;
    } else {
        fired = true;
    }
    sigaction(SIGFPE, &old, nullptr);
    __asm__ __volatile__("fnclex");
    ts87Base::setDefault();
    EXPECT_FALSE(fired);
}

TEST(FloatMachine, ControlWordAbstractForm)
{
    unsigned saved = bq_get_cw_fpu();
    // Round up, 24-bit precision, everything masked.
    unsigned a = tvk_control87(0x200 | 0x20000 | 0x10 | 0x8 | 0x4 | 0x2 | 0x1 | 0x80000, 0xFFFFF);
    EXPECT_EQ(bq_get_cw_fpu() & 0xF3F, 0x800u | 0x000u | 0x3Fu);
    EXPECT_EQ(a & 0x30000, 0x20000u);
    tvk_control87(0, 0x30000);  // 64-bit precision
    EXPECT_EQ(bq_get_cw_fpu() & 0x300, 0x300u);
    tvk_set_cw_fpu(saved);
    ts87Base::setDefault();
}

TEST(FloatMachine, VectorFillLeavesRegistersUsable)
{
    bq_destroy_ssx();
    volatile double a = 2.0, b = 3.0;
    EXPECT_EQ(a * b, 6.0);
}

TEST(FloatMachine, NanAndFinite)
{
    volatile double zero = 0.0;
    double inf = 1.0 / zero;
    double nan = zero / zero;
    EXPECT_EQ(tvk_isnan(nan), 1);
    EXPECT_EQ(tvk_isnan(inf), 0);
    EXPECT_EQ(tvk_isnan(1.5), 0);
    EXPECT_EQ(tvk_finite(inf), 0);
    EXPECT_EQ(tvk_finite(nan), 0);
    EXPECT_EQ(tvk_finite(-2.0), 1);
    bq_set_ssx(0, 0x3F);
}
