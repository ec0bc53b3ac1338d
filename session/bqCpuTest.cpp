#include "session/bqCpuTest.h"

#include "support/bqCpu.h"
#include "support/bqOStream.h"

namespace {

struct CpuTypeRow
{
    int32_t code;
    const char* label;
    const char* description;
};

const CpuTypeRow cpuTypeArray[] = {
    {0x00, "Unknown", "Unknown processor"},
    {0x01, "K5", "Kelvo K5 processor"},
    {0x02, "K5MMX", "Kelvo K5 processor with MMX technology"},
    {0x03, "K6", "Kelvo K6 processor"},
    {0x04, "K6Plus", "Kelvo K6 Plus processor"},
    {0x05, "K6Celer", "Kelvo K6 Celer processor"},
    {0x06, "K7", "Kelvo K7 processor"},
    {0x07, "K7Mobile", "Kelvo K7 Mobile processor"},
    {0x08, "K7Celer", "Kelvo K7 Celer processor"},
    {0x09, "K8", "Kelvo K8 processor"},
    {0x0A, "K8HT", "Kelvo K8 processor with multi-threading"},
    {0x0B, "K8Mobile", "Kelvo K8 Mobile processor"},
    {0x10, "KServ", "Kelvo Server processor"},
    {0x11, "KServ2", "Kelvo Server 2 processor"},
    {0x20, "KDuo", "Kelvo Duo processor"},
    {0x21, "KCore2", "Kelvo Core 2 processor"},
    {0x22, "KCore2Q", "Kelvo Core 2 Quad processor"},
    {0x23, "KCore2P", "Kelvo Core 2 processor, 45 nm"},
    {0x24, "KLite", "Kelvo Lite processor"},
    {0x25, "KCore7", "Kelvo Core 7 processor"},
    {0x26, "KNext", "Kelvo Next processor family"},
    {0x40, "SSE", "processors with Streaming SIMD Extensions"},
    {0x41, "SSE2", "processors with Streaming SIMD Extensions 2"},
    {0x42, "SSE3", "processors with Streaming SIMD Extensions 3"},
    {0x43, "SSSE3", "processors with Supplemental Streaming SIMD Extensions 3"},
    {0x44, "SSE41", "processors with Streaming SIMD Extensions 4.1"},
    {0x45, "SSE42", "processors with Streaming SIMD Extensions 4.2"},
    {0x46, "AVX", "processors with Advanced Vector Extensions"},
    {0x47, "AES", "processors with AES instructions"},
    {0x48, "SHA", "processors with SHA instructions"},
    {0x49, "F16RND", "processors with Float16 and random number instructions"},
    {0x4A, "AVX2", "processors with Advanced Vector Extensions 2"},
    {0x4B, "ADCOX", "processors with ADCX and ADOX instructions"},
    {0x60, "X8664", "processors with the 64-bit extension"},
};

const CpuTypeRow* findRow(int code)
{
    for (const CpuTypeRow& row : cpuTypeArray)
        if (row.code == code)
            return &row;
    return nullptr;
}

bqString rule(char c)
{
    bqString line;
    line.resize(79, c);
    return line << "\n";
}

}  // namespace

bqString formatLabel(bqString& s)
{
    if (s.length() < 9)
        s.resize(9, ' ');
    return s;
}

bqString bqCpuType::cpuLabel(TvkCpuType code)
{
    const CpuTypeRow* row = findRow(code);
    return row ? row->label : "Undefined";
}

bqString bqCpuType::cpuName(TvkCpuType code)
{
    const CpuTypeRow* row = findRow(code);
    if (!row)
        return "Unknown processor";
    bqString name(row->description);
    int pos = name.find(" 2 ");
    if (code == 0x23 && pos != bqString::npos) {
        int cores = bq_tvkGetNumCoresOnDie();
        const char* word = cores == 2 ? "Duo " : cores == 4 ? "Quad " : "";
        name = name.substr(0, pos + 3) + word + name.substr(pos + 3);
    }
    return name;
}

TvkCpuType bqCpuType::cpuType(bqString label)
{
    for (const CpuTypeRow& row : cpuTypeArray)
        if (label == bqString(row.label))
            return static_cast<TvkCpuType>(row.code);
    return tvkCpuNoType;
}

bqString bqCpuType::optimizedList()
{
    bqString list;
    for (const CpuTypeRow& row : cpuTypeArray) {
        bqString label(row.label);
        bqString description(row.description);
        if (row.code == 0)
            list << formatLabel(label) << ": non optimized code\n";
        else if (description.find("Kelvo Next") != 0)
            list << formatLabel(label) << ": optimized for " << description << "\n";
    }
    return list;
}

__bqInfoTest::__bqInfoTest(bqString className, bqString name, bqString description, bqString sourcePath)
    : bqTest(static_cast<funcLoop>(nullptr), static_cast<funcStat>(nullptr), name, sourcePath,
             className + "/" + description)
{
}

void __bqInfoTest::loopData()
{
    g_ostrm << msgError;
    printInformation();
    g_ostrm << msgEndFlush;
    m_currentResult = BQ_RES_OK;
}

// A short processor report: identification, signature and the feature
// mask of the core library when one is present.
void __bqKelvoCpuTest::printInformation()
{
    bqString vendor;
    CPUID leaf0(0);
    for (int reg : {1, 3, 2})
        for (int n = 0; n < 4; ++n)
            vendor << leaf0.getByte(reg, n);

    g_ostrm << rule('*') << "    Kelvo(R) Processor Identification\n"
            << "    Got by CPUID Instruction Functions\n";
    if (!(vendor == bqString("GenuineKelvo")))
        g_ostrm << "\n    ATTENTION! It is not Genuine Kelvo processor.\n"
                << "    Information below may be inadequate.\n";
    g_ostrm << rule('*') << "\n";
    g_ostrm << "Vendor-ID      " << vendor << "\n";

    if (validFunction(1)) {
        CPUID leaf1(1);
        g_ostrm << "\n" << rule('=') << "    Processor Identification Signature\n\n"
                << "Family   " << int(leaf1.getBits(0, 27, 20) + leaf1.getBits(0, 11, 8)) << "\n"
                << "Model    " << int(leaf1.getBits(0, 19, 16) * 16 + leaf1.getBits(0, 7, 4)) << "\n"
                << "Stepping " << int(leaf1.getBits(0, 3, 0)) << "\n"
                << "Type     " << int(leaf1.getBits(0, 13, 12)) << "\n";
    }
    g_ostrm << rule('*');
}
