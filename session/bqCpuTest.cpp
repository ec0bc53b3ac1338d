#include "session/bqCpuTest.h"

#include "support/bqCpu.h"
#include "support/bqHost.h"
#include "support/bqOStream.h"

namespace {

struct CpuTypeRow {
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

// Built at start-up for the host and operating-system tests.
const bqOS s_os;
const bqHost s_host;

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

void __bqHostTest::printInformation()
{
    g_ostrm << " Computer : " << s_host.text() << "\n";
}

void __bqOSTest::printInformation()
{
    g_ostrm << " OS       : " << s_os.text() << "\n";
}
