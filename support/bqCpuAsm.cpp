// Machine-level routines: time-stamp counter, CPUID, XGETBV and the x87/SSE
// register access.  Identification answers pass through a replaceable hook
// so that tests can play back recorded processors.
#include "support/bqCpu.h"

#include <cstring>

namespace {

bqCpuidHook s_cpuidHook = nullptr;
bqXgetbvHook s_xgetbvHook = nullptr;

void realCpuid(unsigned leaf, unsigned subleaf, unsigned regs[4])
{
    unsigned a, b, c, d;
    __asm__ __volatile__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(leaf), "c"(subleaf));
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
}

uint64_t realXgetbv()
{
    unsigned lo, hi;
    __asm__ __volatile__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (uint64_t(hi) << 32) | lo;
}

// The vector fill must match the processor we really run on, whatever a
// test hook pretends: 256-bit registers only when AVX state is usable.
bool realAvxUsable()
{
    static int usable = -1;
    if (usable < 0) {
        unsigned r[4];
        realCpuid(0, 0, r);
        usable = 0;
        if (r[0] >= 1) {
            realCpuid(1, 0, r);
            bool avx = (r[2] >> 28) & 1, osxsave = (r[2] >> 27) & 1;
            if (avx && osxsave && (realXgetbv() & 6) == 6)
                usable = 1;
        }
    }
    return usable == 1;
}

}  // namespace

bqCpuidHook bqSetCpuidHook(bqCpuidHook hook)
{
    bqCpuidHook old = s_cpuidHook;
    s_cpuidHook = hook;
    return old;
}

bqXgetbvHook bqSetXgetbvHook(bqXgetbvHook hook)
{
    bqXgetbvHook old = s_xgetbvHook;
    s_xgetbvHook = hook;
    return old;
}

uint64_t tvk_get_cpu_counter()
{
    unsigned lo, hi;
    __asm__ __volatile__("rdtsc" : "=a"(lo), "=d"(hi));
    return (uint64_t(hi) << 32) | lo;
}

void ownGetReg(int regs[4], unsigned leaf, unsigned subleaf)
{
    unsigned r[4];
    if (s_cpuidHook)
        s_cpuidHook(leaf, subleaf, r);
    else
        realCpuid(leaf, subleaf, r);
    std::memcpy(regs, r, sizeof r);
}

uint64_t bq_get_xcr0()
{
    int r[4];
    ownGetReg(r, 0, 0);
    if (unsigned(r[0]) < 1)
        return 0;
    ownGetReg(r, 1, 0);
    if (!((unsigned(r[2]) >> 27) & 1))  // no OSXSAVE: XGETBV would fault
        return 0;
    return s_xgetbvHook ? s_xgetbvHook() : realXgetbv();
}

// ---- x87 ---------------------------------------------------------------------

unsigned bq_get_cw_fpu()
{
    unsigned short cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw;
}

unsigned bq_get_sw_fpu()
{
    unsigned short sw;
    __asm__ __volatile__("fnstsw %0" : "=m"(sw));
    return sw;
}

void tvk_set_cw_fpu(unsigned cw)
{
    unsigned short w = static_cast<unsigned short>(cw);
    __asm__ __volatile__("fldcw %0" : : "m"(w));
}

unsigned bq_set_cw_fpu(unsigned value, unsigned mask)
{
    unsigned old = bq_get_cw_fpu();
    tvk_set_cw_fpu((old & ~mask) | (value & mask));
    return old;
}

unsigned bq_clear_fpu()
{
    unsigned sw = bq_get_sw_fpu();
    __asm__ __volatile__("fnclex");
    return sw;
}

void tvk_set_rcpc_fpu(unsigned value, unsigned mask)
{
    unsigned cw = bq_get_cw_fpu();
    if ((cw & mask) != value)
        tvk_set_cw_fpu((cw & ~mask) | value);
}

namespace {

// x87 exception bits in the order invalid, denormal, zero-divide, overflow,
// underflow, inexact, with their bits in the abstract form.
const unsigned kX87Bits[6] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20};
const unsigned kAbsBits[6] = {0x10, 0x80000, 0x8, 0x4, 0x2, 0x1};

unsigned flagsToAbstract(unsigned x87)
{
    unsigned a = 0;
    for (int i = 0; i < 6; ++i)
        if (x87 & kX87Bits[i])
            a |= kAbsBits[i];
    return a;
}

unsigned controlToAbstract(unsigned cw)
{
    unsigned a = flagsToAbstract(cw & 0x3F);
    a |= (cw & 0xC00) >> 2;
    switch (cw & 0x300) {
    case 0x000:
        a |= 0x20000;
        break;
    case 0x200:
        a |= 0x10000;
        break;
    default:
        break;  // 64 bits, and the reserved 0x100
    }
    if (cw & 0x1000)
        a |= 0x40000;
    return a;
}

unsigned abstractToControl(unsigned a)
{
    unsigned cw = 0;
    for (int i = 0; i < 6; ++i)
        if (a & kAbsBits[i])
            cw |= kX87Bits[i];
    cw |= (a & 0x300) << 2;
    switch (a & 0x30000) {
    case 0x20000:
        break;
    case 0x10000:
        cw |= 0x200;
        break;
    default:
        cw |= 0x300;
        break;
    }
    if (a & 0x40000)
        cw |= 0x1000;
    return cw;
}

}  // namespace

unsigned tvk_status87()
{
    return flagsToAbstract(bq_get_sw_fpu() & 0x3F);
}

unsigned tvk_clear87()
{
    return flagsToAbstract(bq_clear_fpu() & 0x3F);
}

unsigned tvk_control87(unsigned value, unsigned mask)
{
    unsigned a = controlToAbstract(bq_get_cw_fpu());
    a = (a & ~mask) | (value & mask);
    tvk_set_cw_fpu(abstractToControl(a));
    return a;
}

// ---- SSE ---------------------------------------------------------------------

unsigned bq_get_ssx()
{
    unsigned m;
    __asm__ __volatile__("stmxcsr %0" : "=m"(m));
    return m;
}

void tvk_set_cw_ssx(unsigned value)
{
    __asm__ __volatile__("ldmxcsr %0" : : "m"(value));
}

unsigned bq_set_ssx(unsigned value, unsigned mask)
{
    unsigned old = bq_get_ssx();
    tvk_set_cw_ssx((old & ~mask) | (value & mask));
    return old;
}

unsigned tvk_clear_ssx()
{
    unsigned old = bq_get_ssx();
    tvk_set_cw_ssx(0x1F80);
    return old;
}

unsigned tvk_set_rc_ssx(unsigned rc)
{
    unsigned old = bq_get_ssx();
    if ((old & 0x6000) != rc)
        tvk_set_cw_ssx((old & ~0x6000u) | rc);
    return old;
}

int tvk_tst_daz_ssx()
{
    alignas(16) unsigned char area[512];
    std::memset(area, 0, sizeof area);
    __asm__ __volatile__("fxsave %0" : "=m"(area));
    uint32_t mask;
    std::memcpy(&mask, area + 28, sizeof mask);
    return (mask != 0 && (mask & 0x40)) ? 1 : 0;
}

#define BQ_ALL_XMM                                                                                    \
    "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", \
        "xmm12", "xmm13", "xmm14", "xmm15"

void bq_destroy_ssx()
{
    if (realAvxUsable()) {
        // Integer compare and lane copy only: a floating-point compare would
        // read whatever ymm0 held (a heap pointer reads as denormals) and
        // raise flags inside the watched window.  Both are plain AVX.
        __asm__ __volatile__("vpcmpeqd %%xmm0, %%xmm0, %%xmm0\n\t"
                             "vinsertf128 $1, %%xmm0, %%ymm0, %%ymm0\n\t"
                             "vmovaps %%ymm0, %%ymm1\n\t"
                             "vmovaps %%ymm0, %%ymm2\n\t"
                             "vmovaps %%ymm0, %%ymm3\n\t"
                             "vmovaps %%ymm0, %%ymm4\n\t"
                             "vmovaps %%ymm0, %%ymm5\n\t"
                             "vmovaps %%ymm0, %%ymm6\n\t"
                             "vmovaps %%ymm0, %%ymm7\n\t"
                             "vmovaps %%ymm0, %%ymm8\n\t"
                             "vmovaps %%ymm0, %%ymm9\n\t"
                             "vmovaps %%ymm0, %%ymm10\n\t"
                             "vmovaps %%ymm0, %%ymm11\n\t"
                             "vmovaps %%ymm0, %%ymm12\n\t"
                             "vmovaps %%ymm0, %%ymm13\n\t"
                             "vmovaps %%ymm0, %%ymm14\n\t"
                             "vmovaps %%ymm0, %%ymm15\n\t"
                             "vzeroupper"
                             :
                             :
                             : BQ_ALL_XMM);
    } else {
        __asm__ __volatile__("pcmpeqd %%xmm0, %%xmm0\n\t"
                             "movdqa %%xmm0, %%xmm1\n\t"
                             "movdqa %%xmm0, %%xmm2\n\t"
                             "movdqa %%xmm0, %%xmm3\n\t"
                             "movdqa %%xmm0, %%xmm4\n\t"
                             "movdqa %%xmm0, %%xmm5\n\t"
                             "movdqa %%xmm0, %%xmm6\n\t"
                             "movdqa %%xmm0, %%xmm7\n\t"
                             "movdqa %%xmm0, %%xmm8\n\t"
                             "movdqa %%xmm0, %%xmm9\n\t"
                             "movdqa %%xmm0, %%xmm10\n\t"
                             "movdqa %%xmm0, %%xmm11\n\t"
                             "movdqa %%xmm0, %%xmm12\n\t"
                             "movdqa %%xmm0, %%xmm13\n\t"
                             "movdqa %%xmm0, %%xmm14\n\t"
                             "movdqa %%xmm0, %%xmm15"
                             :
                             :
                             : BQ_ALL_XMM);
    }
}

// ---- bit tests on doubles ------------------------------------------------------

int tvk_isnan(double x)
{
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return ((b >> 52) & 0x7FF) == 0x7FF && (b & 0xFFFFFFFFFFFFFull) != 0;
}

int tvk_finite(double x)
{
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return ((b >> 52) & 0x7FF) == 0x7FF ? 0 : 1;
}
