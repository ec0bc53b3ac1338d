// The core-library stand-in answers truthfully from this processor.
#include <gtest/gtest.h>

#include <climits>
#include <cpuid.h>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "tvkcore.h"

namespace {

struct Leaf {
    unsigned a = 0, b = 0, c = 0, d = 0;
};

Leaf leaf(unsigned l, unsigned sub = 0)
{
    Leaf r;
    if (l < 0x80000000u ? __get_cpuid_max(0, nullptr) < l : __get_cpuid_max(0x80000000u, nullptr) < l)
        return r;
    __cpuid_count(l, sub, r.a, r.b, r.c, r.d);
    return r;
}

bool bit(unsigned v, int n)
{
    return (v >> n) & 1;
}

bool osSavesAvxState()
{
    if (!bit(leaf(1).c, 27))
        return false;
    unsigned lo, hi;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 6) == 6;
}

}  // namespace

TEST(TvkCore, FeatureMaskMatchesTheProcessor)
{
    Tvk64u mask = 0;
    ASSERT_EQ(tvkGetCpuFeatures(&mask, nullptr), tvkStsNoErr);
    Leaf l1 = leaf(1), l7 = leaf(7), e1 = leaf(0x80000001u);
    struct Row {
        Tvk64u flag;
        bool present;
    };
    const Row rows[] = {
        {tvkCPUID_MMX, bit(l1.d, 23)},
        {tvkCPUID_SSE, bit(l1.d, 25)},
        {tvkCPUID_SSE2, bit(l1.d, 26)},
        {tvkCPUID_SSE3, bit(l1.c, 0)},
        {tvkCPUID_SSSE3, bit(l1.c, 9)},
        {tvkCPUID_MOVBE, bit(l1.c, 22)},
        {tvkCPUID_SSE41, bit(l1.c, 19)},
        {tvkCPUID_SSE42, bit(l1.c, 20)},
        {tvkCPUID_AVX, bit(l1.c, 28)},
        {tvkAVX_ENABLEDBYOS, bit(l1.c, 28) && osSavesAvxState()},
        {tvkCPUID_AES, bit(l1.c, 25)},
        {tvkCPUID_CLMUL, bit(l1.c, 1)},
        {tvkCPUID_KNEXT, false},
        {tvkCPUID_RDRAND, bit(l1.c, 30)},
        {tvkCPUID_F16C, bit(l1.c, 29)},
        {tvkCPUID_AVX2, bit(l7.b, 5)},
        {tvkCPUID_ADCOX, bit(l7.b, 19)},
        {tvkCPUID_RDSEED, bit(l7.b, 18)},
        {tvkCPUID_PREFETCHW, bit(e1.c, 8)},
        {tvkCPUID_SHA, bit(l7.b, 29)},
    };
    Tvk64u known = 0;
    for (Row const& r : rows) {
        EXPECT_EQ((mask & r.flag) != 0, r.present) << std::hex << r.flag;
        known |= r.flag;
    }
    EXPECT_EQ(mask & ~known, 0u);
    EXPECT_NE(mask & tvkCPUID_SSE2, 0u);  // every x86-64 processor
}

TEST(TvkCore, FeatureRegistersAreLeafOne)
{
    Tvk64u mask = 0;
    Tvk32u regs[4] = {0, 0, 0, 0};
    ASSERT_EQ(tvkGetCpuFeatures(&mask, regs), tvkStsNoErr);
    Leaf l1 = leaf(1);
    EXPECT_EQ(regs[0], l1.a);
    EXPECT_EQ(regs[2], l1.c);
    EXPECT_EQ(regs[3], l1.d);
    EXPECT_EQ(regs[1] & 0x00FFFFFFu, l1.b & 0x00FFFFFFu);  // bits 31:24: the APIC id of whichever core ran it
    EXPECT_LT(tvkGetCpuFeatures(nullptr, regs), 0);
}

TEST(TvkCore, EnabledFeaturesAreGatedOnTheOperatingSystem)
{
    Tvk64u mask = 0;
    ASSERT_EQ(tvkGetCpuFeatures(&mask, nullptr), tvkStsNoErr);
    Tvk64u enabled = tvkGetEnabledCpuFeatures();
    EXPECT_EQ(enabled & ~mask, 0u);
    const Tvk64u avxState = tvkCPUID_AVX | tvkCPUID_F16C | tvkCPUID_AVX2;
    if (osSavesAvxState()) {
        EXPECT_EQ(enabled, mask);
    } else {
        EXPECT_EQ(enabled & avxState, 0u);
        EXPECT_EQ(enabled & ~avxState, mask & ~avxState);
    }
}

TEST(TvkCore, CpuTypeFollowsTheUsableInstructionSet)
{
    Tvk64u enabled = tvkGetEnabledCpuFeatures();
    TvkCpuType t = tvkGetCpuType();
    Leaf l1 = leaf(1), l7 = leaf(7);
    bool avx2 = (enabled & tvkCPUID_AVX2) && bit(l1.c, 12) && bit(l7.b, 3) && bit(l7.b, 8);
    TvkCpuType expected = avx2       ? tvkCpuAVX2
        : (enabled & tvkCPUID_AVX)   ? tvkCpuAVX
        : (enabled & tvkCPUID_SSE42) ? tvkCpuSSE42
                                     : t;
    EXPECT_EQ(t, expected);
    EXPECT_GE(t, tvkCpuSSE2);
    EXPECT_EQ(tvkInitCpu(t), tvkStsNoErr);  // its own type always runs
}

TEST(TvkCore, CoresAndCacheFromIdentification)
{
    int cores = tvkGetNumCoresOnDie();
    EXPECT_GE(cores, 1);
    if (__get_cpuid_max(0, nullptr) >= 4 && (leaf(4).a & 0x1F)) {
        EXPECT_EQ(cores, int(leaf(4).a >> 26) + 1);
    }

    int bytes = -1;
    TvkStatus st = tvkGetMaxCacheSizeB(&bytes);
    ASSERT_EQ(st, tvkStsNoErr);
    EXPECT_GT(bytes, 0);
    if (__get_cpuid_max(0, nullptr) >= 4 && (leaf(4).a & 0x1F)) {
        long long largest = 0;
        for (unsigned sub = 0; sub < 32; ++sub) {
            Leaf r = leaf(4, sub);
            unsigned type = r.a & 0x1F;
            if (type == 0)
                break;
            if (type == 2)
                continue;
            long long size = (r.c + 1LL) * ((r.b & 0xFFF) + 1) * (((r.b >> 12) & 0x3FF) + 1)
                * (((r.b >> 22) & 0x3FF) + 1);
            largest = std::max(largest, size);
        }
        EXPECT_EQ(bytes, largest);
    }
    EXPECT_LT(tvkGetMaxCacheSizeB(nullptr), 0);
}

TEST(TvkCore, InitNeverReportsAMissingLibrary)
{
    EXPECT_EQ(tvkInit(), tvkStsNoErr);
    EXPECT_EQ(tvkInit(), tvkStsNoErr);
}

TEST(TvkCore, InitCpuRefusesWhatThisProcessorCannotRun)
{
    EXPECT_LT(tvkInitCpu(tvkCpuKNext), 0);  // an extension no processor here has
    EXPECT_LT(tvkInitCpu(static_cast<TvkCpuType>(0x30)), 0);
    EXPECT_LT(tvkInitCpu(tvkCpuNoType), 0);
    EXPECT_EQ(tvkInitCpu(tvkCpuSSE2), tvkStsNoErr);
    EXPECT_EQ(tvkInitCpu(tvkCpuX8664), tvkStsNoErr);
    EXPECT_EQ(tvkInitCpu(tvkCpuUnknown), tvkStsNoErr);
    Tvk64u enabled = tvkGetEnabledCpuFeatures();
    EXPECT_EQ(tvkInitCpu(tvkCpuAVX2) == tvkStsNoErr, (enabled & tvkCPUID_AVX2) != 0);
    EXPECT_EQ(tvkInitCpu(tvkCpuSSE42) == tvkStsNoErr, (enabled & tvkCPUID_SSE42) != 0);
    EXPECT_EQ(tvkInitCpu(tvkCpuKLite) == tvkStsNoErr,
        (enabled & (tvkCPUID_SSSE3 | tvkCPUID_MOVBE)) == (tvkCPUID_SSSE3 | tvkCPUID_MOVBE));
    tvkInit();
}

TEST(TvkCore, ThreadCountIsSetAndReadBack)
{
    int n = -1;
    ASSERT_EQ(tvkGetNumThreads(&n), tvkStsNoErr);
    EXPECT_EQ(n, int(sysconf(_SC_NPROCESSORS_ONLN)));  // default: every online processor

    EXPECT_EQ(tvkSetNumThreads(3), tvkStsNoErr);
    n = -1;
    EXPECT_EQ(tvkGetNumThreads(&n), tvkStsNoErr);
    EXPECT_EQ(n, 3);

    EXPECT_LT(tvkSetNumThreads(0), 0);
    EXPECT_LT(tvkSetNumThreads(-4), 0);
    n = -1;
    tvkGetNumThreads(&n);
    EXPECT_EQ(n, 3);  // a refused count changes nothing
    EXPECT_LT(tvkGetNumThreads(nullptr), 0);
    tvkSetNumThreads(int(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(TvkCore, EveryStatusHasAConstantText)
{
    std::set<std::string> named;
    const TvkStatus codes[] = {tvkStsConvergeErr, tvkStsBufSizeErr, tvkStsCpuNotSupportedErr, tvkStsThreadErr,
        tvkStsCountErr, tvkStsDivByZeroErr, tvkStsNotPosDefErr, tvkStsSingularErr, tvkStsNullPtrErr,
        tvkStsStrideErr, tvkStsSizeErr, tvkStsBadArgErr, tvkStsMemAllocErr, tvkStsNoOperationErr,
        tvkStsNotSupportedErr, tvkStsErr, tvkStsNoErr, tvkStsDivByZeroWrn, tvkStsSmallValueWrn,
        tvkStsNotConvergedWrn, tvkStsCpuIdentWrn, tvkStsNoCacheInfoWrn};
    for (TvkStatus s : codes) {
        const char* text = tvkGetStatusString(s);
        ASSERT_NE(text, nullptr) << s;
        EXPECT_GT(std::strlen(text), 0u) << s;
        EXPECT_EQ(tvkGetStatusString(s), text) << "stable pointer for " << s;
        named.insert(text);
    }
    EXPECT_EQ(named.size(), sizeof codes / sizeof codes[0]);  // no two share a text
    for (TvkStatus s : {-1000, -17, 6, 35, 38, 1000, INT_MIN, INT_MAX}) {
        const char* text = tvkGetStatusString(s);
        ASSERT_NE(text, nullptr) << s;
        EXPECT_EQ(named.count(text), 0u) << s;
    }
    EXPECT_EQ(std::string(tvkGetStatusString(-1000)).rfind("Error", 0), 0u);
    EXPECT_EQ(std::string(tvkGetStatusString(1000)).rfind("Warning", 0), 0u);
}

TEST(TvkCore, HeaderTypes)
{
    static_assert(sizeof(Tvk32f) == 4 && sizeof(Tvk64f) == 8);
    static_assert(sizeof(Tvk32fc) == 8 && sizeof(Tvk64fc) == 16 && sizeof(Tvk16sc) == 4);
    TvkiSize s = {3, 4};
    EXPECT_EQ(s.width * s.height, 12);
}
