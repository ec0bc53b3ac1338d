// The processor report of the built-in information test.
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "session/bqCpuTest.h"
#include "session/bqCpuFlags.h"
#include "support/bqCpu.h"
#include "support/bqOStream.h"

namespace {

// The deterministic cache leaf names its caches one sub-leaf each; a
// processor (or a hypervisor) that never answers type 0 must not loop us.
constexpr unsigned kMaxCacheSubleaves = 32;
constexpr int kBrandBytes = 48;

struct FeatureRow {
    Tvk64u bit;
    const char* name;
    const char* description;  // padded to 45 characters
};

const FeatureRow featureRows[] = {
    {tvkCPUID_MMX, "tvkCPUID_MMX", "Kelvo Architecture MMX technology supported  "},
    {tvkCPUID_SSE, "tvkCPUID_SSE", "Streaming SIMD Extensions                    "},
    {tvkCPUID_SSE2, "tvkCPUID_SSE2", "Streaming SIMD Extensions 2                  "},
    {tvkCPUID_SSE3, "tvkCPUID_SSE3", "Streaming SIMD Extensions 3                  "},
    {tvkCPUID_SSSE3, "tvkCPUID_SSSE3", "Supplemental Streaming SIMD Extensions 3     "},
    {tvkCPUID_MOVBE, "tvkCPUID_MOVBE", "The processor supports MOVBE instruction     "},
    {tvkCPUID_SSE41, "tvkCPUID_SSE41", "Streaming SIMD Extensions 4.1                "},
    {tvkCPUID_SSE42, "tvkCPUID_SSE42", "Streaming SIMD Extensions 4.2                "},
    {tvkCPUID_AVX, "tvkCPUID_AVX", "Advanced Vector Extensions instruction set   "},
    {tvkAVX_ENABLEDBYOS, "tvkAVX_ENABLEDBYOS", "The operating system supports AVX            "},
    {tvkCPUID_AES, "tvkCPUID_AES", "AES instruction                              "},
    {tvkCPUID_CLMUL, "tvkCPUID_CLMUL", "PCLMULQDQ instruction                        "},
    {tvkCPUID_KNEXT, "tvkCPUID_KNEXT", "Kelvo Next processor family                  "},
    {tvkCPUID_RDRAND, "tvkCPUID_RDRAND", "Read Random Number instructions              "},
    {tvkCPUID_F16C, "tvkCPUID_F16C", "Float16 instructions                         "},
    {tvkCPUID_AVX2, "tvkCPUID_AVX2", "Advanced Vector Extensions 2 instruction set "},
    {tvkCPUID_ADCOX, "tvkCPUID_ADCOX", "ADCX and ADOX instructions                   "},
    {tvkCPUID_RDSEED, "tvkCPUID_RDSEED", "The RDSEED instruction                       "},
    {tvkCPUID_PREFETCHW, "tvkCPUID_PREFETCHW", "The PREFETCHW instruction                    "},
    {tvkCPUID_SHA, "tvkCPUID_SHA", "SHA new instructions                         "},
};

// Feature bits printed since the last header of the feature table.
Tvk64u s_printedBits = 0;

enum { EAX = 0, EBX = 1, ECX = 2, EDX = 3 };

bqString rule(char c)
{
    bqString line;
    line.resize(79, c);
    return line << "\n";
}

__attribute__((format(printf, 1, 2))) bqString fmt(const char* format, ...)
{
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Bytes of the registers in the given order, lowest byte first, into text
// (which holds one byte more for the terminator).
void collectBytes(const CPUID& answer, std::initializer_list<int> order, char*& text)
{
    for (int reg : order)
        for (int n = 0; n < 4; ++n)
            *text++ = answer.getByte(reg, n);
}

bqString vendorText()
{
    char text[12 + 1] = {};
    char* end = text;
    collectBytes(CPUID(0), {EBX, EDX, ECX}, end);
    return text;
}

// A brand that fills all 48 bytes has no zero byte of its own: the text
// stops at the end of the bytes collected.
bqString brandText()
{
    char text[kBrandBytes + 1] = {};
    char* end = text;
    for (unsigned leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf)
        collectBytes(CPUID(leaf), {EAX, EBX, ECX, EDX}, end);
    text[kBrandBytes] = 0;
    return text;
}

const char* cacheTypeText(unsigned type)
{
    switch (type) {
    case 1:
        return "Data Cache";
    case 2:
        return "Instruction Cache";
    case 3:
        return "Unified Cache";
    default:
        return nullptr;
    }
}

bqString l2AssociativityText(unsigned code)
{
    switch (code) {
    case 0:
        return "Disabled";
    case 1:
        return "Direct mapped";
    case 2:
        return "2-Way";
    case 4:
        return "4-Way";
    case 6:
        return "8-Way";
    case 8:
        return "16-Way";
    case 15:
        return "Fully associative";
    default:
        return fmt("code 0x%02X", code);
    }
}

}  // namespace

void __bqKelvoCpuTest::printInformation()
{
    if (tvk_has_cpuid())
        printCpuIdInfo();
    else
        printNoCpuIdInfo();

    Tvk64u mask = 0;
    if (tvk_GetCpuFeatures != nullptr && tvk_GetCpuFeatures(&mask, nullptr) == 0) {
        Tvk64u enabled = tvk_GetEnabledCpuFeatures != nullptr ? tvk_GetEnabledCpuFeatures() : 0;
        printMaskFlag(0, 0, 0, "?", nullptr);
        for (const FeatureRow& row : featureRows)
            printMaskFlag(mask, enabled, row.bit, row.name, row.description);
        // An empty mask has no unknown bits; the call would repeat the header.
        if (mask != 0)
            printMaskFlag(mask, enabled, 0, "?", nullptr);
    }
    g_ostrm << rule('*') << "\n";
}

void __bqKelvoCpuTest::printNoCpuIdInfo()
{
    bqCpuIdent ident;
    tvk_get_cpu_ident(&ident);
    g_ostrm << rule('*') << "    Kelvo(R) Processor Identification\n"
            << "    Genuine Kelvo      " << (tvk_is_GenuineKelvo() ? "true" : "false") << "\n"
            << rule('*') << "\n";
    g_ostrm << "\n"
            << rule('=') << "    Processor Identification Signature\n\n"
            << "Family   " << ident.family << "\n"
            << "Model    " << ident.model << "\n"
            << "Stepping " << ident.stepping << "\n";
}

void __bqKelvoCpuTest::printCpuIdInfo()
{
    printHeader();
    if (validFunction(1)) {
        bqCpuIdent ident;
        tvk_get_cpu_ident(&ident);
        g_ostrm << "\n"
                << rule('=') << "    Processor Identification Signature\n\n"
                << "Family   " << ident.extFamily + ident.family << "\n"
                << "Model    " << ident.extModel * 16 + ident.model << "\n"
                << "Stepping " << ident.stepping << "\n"
                << "Type     " << ident.type << "\n";
        unsigned brandIndex = CPUID(1).getBits(EBX, 7, 0);
        if (brandIndex != 0)
            g_ostrm << "Brand ID " << fmt("0x%02X", brandIndex) << "\n";
    }
    printMultiThreading();
    printCacheParms();
    printExtendedL2();
}

void __bqKelvoCpuTest::printHeader()
{
    bqString vendor = vendorText();
    bool hasBrand = validFunction(0x80000004u);
    bqString brand = hasBrand ? brandText() : bqString();

    g_ostrm << rule('*') << "    Kelvo(R) Processor Identification\n"
            << "    Got by CPUID Instruction Functions\n";
    if (!(vendor == bqString("GenuineKelvo")))
        g_ostrm << "\n"
                << "    ATTENTION! It is not Genuine Kelvo processor.\n"
                << "    Information below may be inadequate.\n";
    g_ostrm << rule('*') << "\n";

    g_ostrm << msgPerformance << "Largest Standard Function " << fmt("0x%08X", largestFunction()) << "\n"
            << "Largest Extended Function " << fmt("0x%08X", largestExFunction()) << "\n"
            << msgEnd;

    g_ostrm << "Vendor-ID      " << vendor << "\n";
    if (hasBrand)
        g_ostrm << "Brand String   " << brand << "\n";
}

void __bqKelvoCpuTest::printMultiThreading()
{
    if (!validFunction(1))
        return;
    bool multiThreading = bqFeatureFlagSet(bqFindFeatureFlag("HTT"));

    unsigned logical = 1, cores = 1;
    unsigned largest = largestFunction();
    if (largest > 3) {
        unsigned smt = largest > 10 ? CPUID(11, 0).ebx() : 0;
        if (smt != 0) {
            logical = CPUID(11, 1).getBits(EBX, 15, 0);
            cores = (smt & 2) ? logical / 2 : logical;
        } else {
            logical = CPUID(1).getBits(EBX, 23, 16);
            cores = validFunction(4) ? CPUID(4, 0).getBits(EAX, 31, 26) + 1 : 0;
        }
    }

    g_ostrm << "\n" << rule('=') << "    Multi Threading Features\n\n";
    if (multiThreading && logical > 1)
        g_ostrm << "Simultaneous multi-threading or core multi-processing is supported\n";
    else
        g_ostrm << "Neither simultaneous multi-threading nor core multi-processing is supported\n";
    g_ostrm << "Logical Processors " << logical << " - Number of logical processors per physical package\n";
    if (cores != 0)
        g_ostrm << "Cores per Package  " << cores << " - Maximum number of processor cores per package\n";
}

void __bqKelvoCpuTest::printCacheParms()
{
    if (!validFunction(4))
        return;
    g_ostrm << "\n" << rule('=') << "    Deterministic Cache Parameters\n";
    for (unsigned sub = 0; sub < kMaxCacheSubleaves; ++sub) {
        CPUID cache(4, sub);
        unsigned type = cache.getBits(EAX, 4, 0);
        if (type == 0)
            break;
        bqString typeText;
        if (const char* known = cacheTypeText(type))
            typeText << known;
        else
            typeText << "Cache Type " << type;

        unsigned ways = cache.getBits(EBX, 31, 22) + 1;
        unsigned partitions = cache.getBits(EBX, 21, 12) + 1;
        unsigned lineSize = cache.getBits(EBX, 11, 0) + 1;
        // ECX + 1 reaches 2^32; the product of the fields needs 64 bits.
        uint64_t sets = uint64_t(cache.ecx()) + 1;
        uint64_t sizeKb = (uint64_t(ways) * partitions * lineSize * sets) >> 10;

        g_ostrm << "\n"
                << rule('-') << "    " << typeText << "\n\n"
                << "Cache Level       " << cache.getBits(EAX, 7, 5) << "\n"
                << "Cache Size Kb     " << static_cast<unsigned long long>(sizeKb) << "\n"
                << "Threads Sharing   " << fmt("%-4d", int(cache.getBits(EAX, 25, 14) + 1))
                << " - Maximum number of threads sharing this cache\n"
                << "Number of Sets    " << static_cast<unsigned long long>(sets) << "\n"
                << "Line Size         " << fmt("%-4d", int(lineSize)) << " - System coherency line size\n"
                << "Line Partitions   " << fmt("%-4d", int(partitions)) << " - Physical line partitions\n"
                << "Associativity     " << fmt("%-4d", int(ways)) << " - Ways of associativity\n";
        if (cache.getBit(EAX, 9))
            g_ostrm << "Fully Associative cache\n";
        if (cache.getBit(EAX, 8))
            g_ostrm << "Self Initializing cache level\n";
        if (cache.getBit(EDX, 1))
            g_ostrm << "Cache is inclusive to lower cache levels\n";
        if (cache.getBit(EDX, 0))
            g_ostrm << "WBINVD/INVD behavior on lower level caches\n";
    }
}

void __bqKelvoCpuTest::printExtendedL2()
{
    if (!validFunction(0x80000006u))
        return;
    CPUID l2(0x80000006u);
    g_ostrm << "\n"
            << rule('=') << "    Extended L2 Cache Features\n\n"
            << "L2 Cache Size Kb       " << l2.getBits(ECX, 31, 16) << "\n"
            << "L2 Cache Line Size     " << l2.getBits(ECX, 7, 0) << "\n"
            << "L2 Cache Associativity " << l2AssociativityText(l2.getBits(ECX, 15, 12)) << "\n";
}

void __bqKelvoCpuTest::printMaskFlag(
    Tvk64u mask, Tvk64u enabled, Tvk64u bit, const char* name, const char* description)
{
    if (bit == 0 && mask == 0) {
        s_printedBits = 0;
        g_ostrm << "\n"
                << rule('=') << "    Feature Flags\n"
                << "    got by tvkGetCpuFeatures & tvkGetEnabledCpuFeatures\n\n"
                << fmt("%-20s", "Features") << fmt("%-5s", "CPU") << fmt("%-9s", "Enabled") << "Info\n"
                << rule('-');
    } else if (bit != 0) {
        g_ostrm << fmt("%-20s", name) << fmt("%-5d", (mask & bit) ? 1 : 0)
                << fmt("%-9d", (enabled & bit) ? 1 : 0) << (description ? description : "") << "\n";
        s_printedBits |= bit;
    } else {
        Tvk64u unknown = mask & ~s_printedBits;
        if (unknown != 0)
            g_ostrm << fmt("%-20s", "Unknown flags") << fmt("%llx", static_cast<unsigned long long>(unknown))
                    << "\n";
    }
}
