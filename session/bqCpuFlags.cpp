/*
 * Names the processor feature bits that CPUID reports and tests whether the running processor has
 * one. Each row of FeatureFlags gives a CPUID leaf, a register index, a bit number, a short name
 * and a description. Rows with empty names hold bit places that carry no feature here.
 * bqFindFeatureFlag looks a row up by its short name, and bqFeatureFlagSet reads that row's bit
 * from CPUID for its leaf.
 */
#include "session/bqCpuFlags.h"

#include <cstring>

#include "support/bqCpu.h"

namespace {
// Register indexes handed to CPUID::getBit; only the two registers the table reads are named.
constexpr uint32_t ECX = 2, EDX = 3;
// The extended feature leaf of CPUID. The table lists only four of its bits, whereas leaf 1 has a
// row for every bit from 0 to 31 of both EDX and ECX.
constexpr uint32_t EXT = 0x80000001u;
}  // namespace

// Rows of one leaf and register stay in bit order. The empty-named rows keep leaf 1 complete, so
// the table holds one row per bit.
const bqFeatureFlag FeatureFlags[] = {
    {1, EDX, 0, "FPU", "Floating-point unit on chip"},
    {1, EDX, 1, "VME", "Virtual 8086 mode enhancements"},
    {1, EDX, 2, "DE", "Debugging extensions"},
    {1, EDX, 3, "PSE", "Page size extension"},
    {1, EDX, 4, "TSC", "Time-stamp counter"},
    {1, EDX, 5, "MSR", "Model-specific registers, RDMSR and WRMSR"},
    {1, EDX, 6, "PAE", "Physical address extension"},
    {1, EDX, 7, "MCE", "Machine check exception"},
    {1, EDX, 8, "CX8", "CMPXCHG8B instruction"},
    {1, EDX, 9, "APIC", "APIC on chip"},
    {1, EDX, 10, "", ""},
    {1, EDX, 11, "SEP", "SYSENTER and SYSEXIT instructions"},
    {1, EDX, 12, "MTRR", "Memory type range registers"},
    {1, EDX, 13, "PGE", "Page global bit"},
    {1, EDX, 14, "MCA", "Machine check architecture"},
    {1, EDX, 15, "CMOV", "Conditional move instructions"},
    {1, EDX, 16, "PAT", "Page attribute table"},
    {1, EDX, 17, "PSE-36", "36-bit page size extension"},
    {1, EDX, 18, "PSN", "Processor serial number"},
    {1, EDX, 19, "CLFSH", "CLFLUSH instruction"},
    {1, EDX, 20, "", ""},
    {1, EDX, 21, "DS", "Debug store"},
    {1, EDX, 22, "ACPI", "Thermal monitor and software controlled clock"},
    {1, EDX, 23, "MMX", "MMX technology"},
    {1, EDX, 24, "FXSR", "FXSAVE and FXRSTOR instructions"},
    {1, EDX, 25, "SSE", "Streaming SIMD Extensions"},
    {1, EDX, 26, "SSE2", "Streaming SIMD Extensions 2"},
    {1, EDX, 27, "SS", "Self snoop"},
    {1, EDX, 28, "HTT", "Multi-threading"},
    {1, EDX, 29, "TM", "Thermal monitor"},
    {1, EDX, 30, "", ""},
    {1, EDX, 31, "PBE", "Pending break enable"},

    {1, ECX, 0, "SSE3", "Streaming SIMD Extensions 3"},
    {1, ECX, 1, "PCLMULQDQ", "Carry-less multiplication"},
    {1, ECX, 2, "DTES64", "64-bit debug store"},
    {1, ECX, 3, "MONITOR", "MONITOR and MWAIT instructions"},
    {1, ECX, 4, "DS-CPL", "CPL qualified debug store"},
    {1, ECX, 5, "VMX", "Virtual machine extensions"},
    {1, ECX, 6, "SMX", "Safer mode extensions"},
    {1, ECX, 7, "EST", "Enhanced speed step technology"},
    {1, ECX, 8, "TM2", "Thermal monitor 2"},
    {1, ECX, 9, "SSSE3", "Supplemental Streaming SIMD Extensions 3"},
    {1, ECX, 10, "CNXT-ID", "L1 context ID"},
    {1, ECX, 11, "SDBG", "Silicon debug interface"},
    {1, ECX, 12, "FMA", "Fused multiply-add"},
    {1, ECX, 13, "CX16", "CMPXCHG16B instruction"},
    {1, ECX, 14, "xTPR", "Task priority update control"},
    {1, ECX, 15, "PDCM", "Performance and debug capability MSR"},
    {1, ECX, 16, "", ""},
    {1, ECX, 17, "PCID", "Process-context identifiers"},
    {1, ECX, 18, "DCA", "Direct cache access"},
    {1, ECX, 19, "SSE4.1", "Streaming SIMD Extensions 4.1"},
    {1, ECX, 20, "SSE4.2", "Streaming SIMD Extensions 4.2"},
    {1, ECX, 21, "x2APIC", "Extended xAPIC"},
    {1, ECX, 22, "MOVBE", "MOVBE instruction"},
    {1, ECX, 23, "POPCNT", "POPCNT instruction"},
    {1, ECX, 24, "TSC-DEADLINE", "APIC timer one-shot with a deadline"},
    {1, ECX, 25, "AES", "AES instructions"},
    {1, ECX, 26, "XSAVE", "XSAVE, XRSTOR, XSETBV and XGETBV instructions"},
    {1, ECX, 27, "OSXSAVE", "XSAVE enabled by the operating system"},
    {1, ECX, 28, "AVX", "Advanced Vector Extensions"},
    {1, ECX, 29, "F16C", "Half-precision conversion instructions"},
    {1, ECX, 30, "RDRAND", "RDRAND instruction"},
    {1, ECX, 31, "", ""},

    {EXT, EDX, 11, "SYSCALL", "SYSCALL and SYSRET instructions"},
    {EXT, EDX, 20, "XD", "Execute disable bit"},
    {EXT, EDX, 29, "EM64T", "64-bit extension"},
    {EXT, ECX, 0, "LAHF", "LAHF and SAHF in 64-bit mode"},
};

const int FeatureFlagCount = sizeof FeatureFlags / sizeof FeatureFlags[0];
// The 32 EDX rows and 32 ECX rows of leaf 1, plus 4 extended rows, make 68. Adding or dropping a
// row breaks the build until this count is changed to match.
static_assert(sizeof FeatureFlags / sizeof FeatureFlags[0] == 68, "one row per published bit");

// Linear search by exact, case-sensitive name ("SSE4.1", not "sse4.1"). The first matching row
// wins, and an unknown name gives null.
const bqFeatureFlag* bqFindFeatureFlag(const char* name)
{
    for (const bqFeatureFlag& flag : FeatureFlags)
        if (std::strcmp(flag.name, name) == 0)
            return &flag;
    return nullptr;
}

// Returns false for null and for a bit above 31, which a 32-bit register cannot hold. Otherwise a
// CPUID object is made for the row's leaf on each call, and the row's register and bit select the
// answer.
bool bqFeatureFlagSet(const bqFeatureFlag* flag)
{
    if (flag == nullptr || flag->bit > 31)
        return false;
    return CPUID(flag->leaf).getBit(int(flag->reg), int(flag->bit));
}
