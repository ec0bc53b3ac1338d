// Processor identification, the cache queries and the type fallback, driven
// by recorded leaf answers.
#include <gtest/gtest.h>

#include <climits>

#include "fakeCpu.h"
#include "tests/common/corePointers.h"
#include "support/bqCpu.h"

using namespace fake;

TEST(CpuidClass, ValidFunctionFollowsLargestLeaves)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 4), {0x80000000u, 0, 0x80000004u, 0, 0, 0}});
    EXPECT_TRUE(validFunction(0));
    EXPECT_TRUE(validFunction(0x80000000u));
    EXPECT_TRUE(validFunction(4));
    EXPECT_FALSE(validFunction(5));
    EXPECT_TRUE(validFunction(0x80000004u));
    EXPECT_FALSE(validFunction(0x80000008u));
    EXPECT_EQ(largestFunction(), 4u);
    EXPECT_EQ(largestExFunction(), 0x80000004u);
}

TEST(CpuidClass, LeafBeyondLargestAnswersZerosWithoutAsking)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 1), {7, 0, 1, 2, 3, 4}});
    CPUID id(7);
    EXPECT_EQ(id.eax(), 0u);
    EXPECT_EQ(id.ebx(), 0u);
    EXPECT_EQ(id.ecx(), 0u);
    EXPECT_EQ(id.edx(), 0u);
}

TEST(CpuidClass, BitAndByteAccess)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 4), {4, 0, 0x1C004123u, 0xAB3FF03Fu, 0x3F, 0x2}});
    CPUID id(4, 0);
    EXPECT_EQ(id.getBits(0, 4, 0), 3u);  // cache type
    EXPECT_EQ(id.getBits(0, 31, 26), 7u);
    EXPECT_EQ(id.getBits(1, 31, 0), 0xAB3FF03Fu);
    EXPECT_EQ(static_cast<unsigned char>(id.getByte(1, 3)), 0xABu);
    EXPECT_TRUE(id.getBit(3, 1));
    EXPECT_FALSE(id.getBit(3, 0));
    // Ranges beyond bit 31, or upside down, have no bits.
    EXPECT_EQ(id.getBits(1, 40, 31), 1u);
    EXPECT_EQ(id.getBits(1, 40, 32), 0u);
    EXPECT_EQ(id.getBits(1, 3, 5), 0u);
    EXPECT_EQ(id.getBits(1, 3, -1), 0u);
    EXPECT_EQ(id.getByte(1, 4), 0);
}

TEST(CpuIdent, RecordFieldsAndVendor)
{
    unsigned sig = FakeCpu::signature(0xF, 0x2, 0x1, 0x3, 0x9) | (2u << 12);
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 4),
        {1, 0, sig, 0x00040000u, ECX_SSE3 | ECX_SSE41 | ECX_MOVBE | ECX_AVX | ECX_OSXSAVE,
            EDX_MMX | EDX_SSE | EDX_HTT},
        {4, 0, 0x0C000121u, 0, 0, 0}, {0x80000000u, 0, 0x80000001u, 0, 0, 0},
        {0x80000001u, 0, 0, 0, 0, 1u << 29}});
    EXPECT_TRUE(tvk_is_GenuineKelvo());
    bqCpuIdent id;
    tvk_get_cpu_ident(&id);
    EXPECT_EQ(id.family, 0xF);
    EXPECT_EQ(id.model, 0x2);
    EXPECT_EQ(id.stepping, 0x9);
    EXPECT_EQ(id.type, 2);
    EXPECT_EQ(id.extFamily, 1);
    EXPECT_EQ(id.extModel, 3);
    EXPECT_EQ(id.mmx, 1);
    EXPECT_EQ(id.sse, 1);
    EXPECT_EQ(id.sse2, 0);
    EXPECT_EQ(id.htt, 1);  // HTT bit and 4 logical processors
    EXPECT_EQ(id.sse3, 1);
    EXPECT_EQ(id.ssse3, 0);
    EXPECT_EQ(id.sse41, 1);
    EXPECT_EQ(id.movbe, 1);
    EXPECT_EQ(id.avx, 1);
    EXPECT_EQ(id.osxsave, 1);
    EXPECT_EQ(id.x64, 1);
    EXPECT_EQ(id.coresOnDie, 4);  // leaf 4 EAX bits 31:26 = 3
}

TEST(CpuIdent, OtherVendorIsNotKelvo)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 4)});
    EXPECT_FALSE(tvk_is_GenuineKelvo());
    EXPECT_EQ(bq_tvkGetNumCoresOnDie(), 1);  // leaf 4 answers zeros: one core
}

TEST(CpuIdent, CoresOnDieNeedsLeafFour)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 3), {4, 0, 0xFC000000u, 0, 0, 0}});
    EXPECT_EQ(tvk_get_cores_on_die(), 1);
}

TEST(CpuIdent, XgetbvOnlyWithOsxsave)
{
    // AVX without OSXSAVE: XGETBV must not run (it would fault); the hook
    // answering "enabled" proves it was never asked.
    FakeCpu noOs({FakeCpu::vendorLeaf(OTHER, 1), {1, 0, 0, 0, ECX_AVX, 0}}, 6);
    EXPECT_EQ(bq_get_xcr0(), 0u);
    EXPECT_EQ(tvk_is_avx_extension(), 0);
}

TEST(CpuIdent, AvxNeedsOsEnabledState)
{
    {
        FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 1), {1, 0, 0, 0, ECX_AVX | ECX_OSXSAVE, 0}}, 6);
        EXPECT_EQ(tvk_is_avx_extension(), 1);
    }
    {
        FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 1), {1, 0, 0, 0, ECX_AVX | ECX_OSXSAVE, 0}}, 2);
        EXPECT_EQ(tvk_is_avx_extension(), 0);
    }
}

TEST(CpuIdent, RealProcessorAnswers)
{
    // The real instruction: this machine is x86-64, so SSE and SSE2 exist.
    EXPECT_EQ(tvk_is_ssx_extension(), 1);
    EXPECT_EQ(tvk_is_sse2_extension(), 1);
    EXPECT_EQ(tvk_is_x64_extension(), 1);
    EXPECT_GE(tvk_max_cpuid_input(), 1);
    uint64_t a = tvk_get_cpu_counter();
    uint64_t b = tvk_get_cpu_counter();
    EXPECT_GE(b, a);
}

// ---- leaf-2 table ------------------------------------------------------------

struct Leaf2Case {
    const char* what;
    unsigned eax, ebx, ecx, edx;
    int status;
    int bytes;
};
void PrintTo(const Leaf2Case& c, std::ostream* os)
{
    *os << c.what;
}

class Leaf2Cache : public ::testing::TestWithParam<Leaf2Case> { };

TEST_P(Leaf2Cache, KelvoBelowLeafFourUsesDescriptors)
{
    Leaf2Case const& c = GetParam();
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 2), {2, 0, c.eax, c.ebx, c.ecx, c.edx}});
    int bytes = -5;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), c.status) << c.what;
    EXPECT_EQ(bytes, c.bytes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Descriptors, Leaf2Cache,
    ::testing::Values(
        Leaf2Case{"largest of several wins", 0x00493D01u, 0x00000000u, 0x00000079u, 0x00000000u, 0, 4 << 20},
        Leaf2Case{"24 MB beats 12 MB", 0x004CEC01u, 0, 0, 0, 0, 24 << 20},
        Leaf2Case{"EDX descriptor found", 0x00000001u, 0, 0, 0x00000048u, 0, 3 << 20},
        Leaf2Case{"384 KB row", 0x003D0001u, 0, 0, 0, 0, 384 << 10},
        Leaf2Case{"192 KB row", 0x00000001u, 0x3A000000u, 0, 0, 0, 192 << 10},
        Leaf2Case{"128 KB row", 0x00000001u, 0x00000041u, 0, 0, 0, 128 << 10},
        Leaf2Case{"register with bit 31 is empty", 0x00000001u, 0x800000ECu, 0, 0, 37, 0},
        Leaf2Case{"low byte of EAX not 1", 0x00EC0002u, 0, 0, 0, 37, 0},
        Leaf2Case{"EAX low byte is no descriptor", 0x00000001u, 0, 0, 0, 37, 0},
        Leaf2Case{"only first-level descriptors", 0x00300A01u, 0x2C000000u, 0, 0, 37, 0}));

TEST(TableCache, OrderedLargestFirstAndTerminated)
{
    int rows = 0;
    for (const bqCacheDescriptor* r = tableCache; r->descriptor || r->bytes; ++r, ++rows)
        if (rows > 0) {
            EXPECT_LE(r->bytes, (r - 1)->bytes) << "row " << rows;
        }
    EXPECT_EQ(rows, 55);
    EXPECT_EQ(tableCache[0].descriptor, 0xECu);
}

// ---- leaf-4 walk -------------------------------------------------------------

namespace {

// One leaf-4 answer: type, level, sets, line size, partitions, ways.
FakeLeaf cache4(
    unsigned sub, unsigned type, unsigned level, unsigned sets, unsigned line, unsigned parts, unsigned ways)
{
    return FakeLeaf{
        4, sub, type | (level << 5), (line - 1) | ((parts - 1) << 12) | ((ways - 1) << 22), sets - 1, 0};
}

}  // namespace

TEST(Leaf4Cache, KelvoLargestDataOrUnifiedCache)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 11), cache4(0, 1, 1, 64, 64, 1, 8),  // 32 KB data
        cache4(1, 2, 1, 64, 64, 1, 8),                                           // 32 KB instruction
        cache4(2, 3, 2, 1024, 64, 1, 16),                                        // 1 MB unified
        cache4(3, 2, 3, 16384, 64, 1, 16)});  // 16 MB instruction: not counted
    int bytes = 0;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), 0);
    EXPECT_EQ(bytes, 1 << 20);
    // The general query counts instruction caches too.
    EXPECT_EQ(bqGetMaxCacheSizeB(), 1 << 20);  // the fallback's answer is taken first
}

TEST(Leaf4Cache, SecondCallRepeatsWithoutAsking)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 4), cache4(0, 3, 2, 512, 64, 1, 8)});
    int first = 0, second = 0;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&first), 0);
    int calls = cpu.calls();
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&second), 0);
    EXPECT_EQ(cpu.calls(), calls);
    EXPECT_EQ(first, 256 << 10);
    EXPECT_EQ(second, first);
}

TEST(Leaf4Cache, OtherVendorGets36ButGeneralQueryStillWalks)
{
    FakeCpu cpu(
        {FakeCpu::vendorLeaf(OTHER, 4), cache4(0, 1, 1, 64, 64, 1, 8), cache4(1, 2, 2, 2048, 64, 1, 8)});
    int bytes = -1;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), 36);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(bqGetMaxCacheSizeB(), 1 << 20);  // the instruction cache is the largest here
}

TEST(Leaf4Cache, NoUsableIdentificationGets36)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 1)});
    int bytes = -1;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), 36);
    EXPECT_EQ(bytes, 0);
}

TEST(Leaf4Cache, NoDataCacheGets37)
{
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 4), cache4(0, 2, 1, 64, 64, 1, 8)});
    int bytes = -1;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), 37);
    EXPECT_EQ(bytes, 0);
}

TEST(Leaf4Cache, WalkWithoutTerminatorIsBounded)
{
    // A processor that answers a cache for every sub-leaf must not keep the
    // walk going for ever.
    FakeCpu cpu({FakeCpu::vendorLeaf(OTHER, 4)});
    for (unsigned sub = 0; sub < 1000; ++sub)
        cpu.add(cache4(sub, 3, 2, 64 + sub, 64, 1, 1));
    EXPECT_EQ(bqGetMaxCacheSizeB(), (64 + 31) * 64);
}

TEST(Leaf4Cache, HugeAnswerNeverOverflows)
{
    // 2^32 sets x 4096 bytes x 1024 x 1024 would wrap in int arithmetic.
    FakeCpu cpu({FakeCpu::vendorLeaf(KELVO, 4), cache4(0, 1, 1, 64, 64, 1, 8),
        FakeLeaf{4, 1, 3, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}, cache4(2, 3, 3, 8192, 64, 1, 16)});
    int bytes = 0;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), 0);
    EXPECT_EQ(bytes, 32 << 10);
    int general = bqGetMaxCacheSizeB();
    EXPECT_GE(general, 0);
    EXPECT_EQ(general, 32 << 10);
}

TEST(Leaf4Cache, RealProcessorAnswersAgreeWithEachOther)
{
    // Every x86-64 host: the fallback's status matches the size it hands
    // out and the vendor it saw, and the general query never contradicts it.
    // Whether a size is known at all depends on the processor.
    int bytes = -1;
    const TvkStatus status = bq_tvkGetMaxCacheSizeB(&bytes);
    ASSERT_TRUE(status == tvkStsNoErr || status == tvkStsCpuIdentWrn || status == tvkStsNoCacheInfoWrn)
        << status;
    EXPECT_EQ(status == tvkStsNoErr, bytes > 0);
    if (status != tvkStsNoErr) {
        EXPECT_EQ(bytes, 0);
    }
    EXPECT_EQ(status == tvkStsCpuIdentWrn, largestFunction() <= 1 || !tvk_is_GenuineKelvo());

    const int general = bqGetMaxCacheSizeB();
    EXPECT_GE(general, 0);
    if (status == tvkStsNoErr) {
        EXPECT_EQ(general, bytes);
    }
    if (!validFunction(4)) {
        EXPECT_EQ(general, status == tvkStsNoErr ? bytes : 0);
    }
    EXPECT_EQ(bqGetMaxCacheSizeB(), general);
}

// ---- a processor of the other vendor -------------------------------------------

TEST(AmdLikeProcessor, EmptyLeafFourLeavesTheCacheSizeUnknown)
{
    AmdLikeCpu cpu;
    int bytes = -1;
    EXPECT_EQ(bq_tvkGetMaxCacheSizeB(&bytes), tvkStsCpuIdentWrn);
    EXPECT_EQ(bytes, 0);
    // Leaf 4 is valid but lists no cache; the extended cache leaves are no
    // source of this query.
    EXPECT_TRUE(validFunction(4));
    EXPECT_TRUE(validFunction(0x80000006u));
    EXPECT_EQ(bqGetMaxCacheSizeB(), 0);
}

TEST(AmdLikeProcessor, IdentificationCoresAndType)
{
    AmdLikeCpu cpu;
    EXPECT_FALSE(tvk_is_GenuineKelvo());
    // Leaf 4 answers zeros: one core, not 64 and not a garbage count.
    EXPECT_EQ(tvk_get_cores_on_die(), 1);
    EXPECT_EQ(bq_tvkGetNumCoresOnDie(), 1);
    bqCpuIdent id;
    tvk_get_cpu_ident(&id);
    EXPECT_EQ(id.coresOnDie, 1);
    EXPECT_EQ(id.x64, 1);
    EXPECT_EQ(id.avx, 1);
    EXPECT_EQ(id.extFamily, 0xA);
    // Another vendor's processor is typed by its features only.
    EXPECT_EQ(bq_tvkGetCpuType(), 0x46);
}

// ---- where the framework's own leaves name no cache ---------------------------

TEST(LargestCache, OwnLeavesFirstElseTheCoreLibrarys)
{
    for (const CacheAnswerCase& c : cacheAnswerCases()) {
        FakeCpu cpu(c.leaves, 0x7);
        CoreCacheAnswer core(c.core);
        EXPECT_EQ(bqGetMaxCacheSizeB(), c.bytes) << c.what;
    }
}

// ---- processor type --------------------------------------------------------------

struct TypeCase {
    const char* what;
    const char* vendor;
    unsigned sig;
    unsigned ecx, edx;
    unsigned leaf7ebx;
    unsigned coresField;  // leaf 4 EAX bits 31:26
    bool x64;
    int type;
};
void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.what;
}

class CpuType : public ::testing::TestWithParam<TypeCase> { };

TEST_P(CpuType, ModelsAndFeatures)
{
    TypeCase const& c = GetParam();
    FakeCpu cpu({FakeCpu::vendorLeaf(c.vendor, 7), {1, 0, c.sig, 0, c.ecx, c.edx},
        {4, 0, (c.coresField << 26) | 1u, 0, 0, 0}, {7, 0, 0, c.leaf7ebx, 0, 0},
        {0x80000000u, 0, 0x80000001u, 0, 0, 0}, {0x80000001u, 0, 0, 0, 0, c.x64 ? 1u << 29 : 0u}});
    EXPECT_EQ(bq_tvkGetCpuType(), c.type) << c.what;
}

const unsigned SSE_UP_TO_SSE3 = 0;  // readability in the table below
const unsigned EDX_SSE12 = EDX_MMX | EDX_SSE | EDX_SSE2;

INSTANTIATE_TEST_SUITE_P(Table, CpuType,
    ::testing::Values(TypeCase{"m15 two cores", KELVO, FakeCpu::signature(6, 15), ECX_SSE3 | ECX_SSSE3,
                          EDX_SSE12, 0, 1, true, 0x21},
        TypeCase{"m15 four cores", KELVO, FakeCpu::signature(6, 15), ECX_SSE3 | ECX_SSSE3, EDX_SSE12, 0, 3,
            true, 0x22},
        TypeCase{
            "m15 without SSSE3", KELVO, FakeCpu::signature(6, 15), ECX_SSE3, EDX_SSE12, 0, 1, true, 0x42},
        TypeCase{"m23 with SSE4.1", KELVO, FakeCpu::signature(6, 7, 0, 1), ECX_SSE41 | ECX_SSSE3, EDX_SSE12,
            0, 1, true, 0x23},
        TypeCase{"m23 without SSE4.1", KELVO, FakeCpu::signature(6, 7, 0, 1), ECX_SSSE3, EDX_SSE12, 0, 1,
            true, 0x43},
        TypeCase{"m26", KELVO, FakeCpu::signature(6, 10, 0, 1), SSE_UP_TO_SSE3, 0, 0, 0, false, 0x25},
        TypeCase{"m28 with MOVBE", KELVO, FakeCpu::signature(6, 12, 0, 1), ECX_SSSE3 | ECX_MOVBE, EDX_SSE12,
            0, 0, true, 0x24},
        TypeCase{"m28 without MOVBE", KELVO, FakeCpu::signature(6, 12, 0, 1), ECX_SSSE3, EDX_SSE12, 0, 0,
            true, 0x43},
        TypeCase{"m60 full AVX2", KELVO, FakeCpu::signature(6, 12, 0, 3), ECX_FMA | ECX_AVX | ECX_SSE42,
            EDX_SSE12, L7_AVX2 | L7_BMI1 | L7_BMI2, 3, true, 0x4A},
        TypeCase{"m60 without BMI2", KELVO, FakeCpu::signature(6, 12, 0, 3), ECX_FMA | ECX_AVX | ECX_SSE42,
            EDX_SSE12, L7_AVX2 | L7_BMI1, 3, true, 0x46},
        TypeCase{"family 15", KELVO, FakeCpu::signature(15, 2), 0, EDX_SSE12, 0, 0, true, 0x42},
        TypeCase{
            "family 15 extended", KELVO, FakeCpu::signature(15, 2, 1), ECX_AVX, EDX_SSE12, 0, 0, true, 0x46},
        TypeCase{"other vendor m26", OTHER, FakeCpu::signature(6, 10, 0, 1), ECX_SSE42, EDX_SSE12, 0, 0, true,
            0x45},
        TypeCase{"other vendor m60", OTHER, FakeCpu::signature(6, 12, 0, 3), ECX_FMA | ECX_AVX, EDX_SSE12,
            L7_AVX2 | L7_BMI1 | L7_BMI2, 0, true, 0x46},
        TypeCase{"SSE4.1", OTHER, 0, ECX_SSE41, EDX_SSE12, 0, 0, true, 0x44},
        TypeCase{"SSE3", OTHER, 0, ECX_SSE3, EDX_SSE12, 0, 0, true, 0x42},
        TypeCase{"SSE2", OTHER, 0, 0, EDX_SSE12, 0, 0, true, 0x41},
        TypeCase{"SSE", OTHER, 0, 0, EDX_SSE, 0, 0, true, 0x40},
        TypeCase{"64-bit only", OTHER, 0, 0, 0, 0, 0, true, 0x60},
        TypeCase{"nothing", OTHER, 0, 0, 0, 0, 0, false, 0}));

TEST(CorePointers, NullUntilFilled)
{
    EXPECT_EQ(filledCorePointers(), std::vector<std::string>{});
}
