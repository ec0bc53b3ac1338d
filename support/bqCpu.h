// Processor services: the machine-level routines (time-stamp counter, CPUID,
// XGETBV, x87 and SSE control/status access, vector-register fill), the CPUID
// value class, the largest-cache queries, and the ten core-library pointers
// with the framework's own fallbacks.
#pragma once

#include <cstdint>

#include "tvkcore.h"

// ---- identification answers come through a replaceable source -------------
// Tests install a table of leaf answers here to reach branches that no
// processor on hand would take.  Null restores the real instructions.
typedef void (*bqCpuidHook)(unsigned leaf, unsigned subleaf, unsigned regs[4]);
typedef uint64_t (*bqXgetbvHook)();
// Both return the hook that was in place before.
bqCpuidHook bqSetCpuidHook(bqCpuidHook hook);
bqXgetbvHook bqSetXgetbvHook(bqXgetbvHook hook);
// Forgets what the cache-size fallback determined, so that it asks again.
void bqResetCpuFallbacks();

// ---- machine-level routines ------------------------------------------------
uint64_t tvk_get_cpu_counter();

void ownGetReg(int regs[4], unsigned leaf, unsigned subleaf);
// XCR0, the operating system's enabled-state mask; 0 unless CPUID reports
// OSXSAVE (the instruction faults without it).
uint64_t bq_get_xcr0();

int tvk_has_cpuid();
int tvk_max_cpuid_input();
int tvk_is_ssx_extension();
int tvk_get_cores_on_die();
int tvk_is_GenuineKelvo();
int tvk_has_rdtsc();
int tvk_is_mmx_extension();
int tvk_is_sse2_extension();
int tvk_is_htt_extension();
int tvk_is_sse3_extension();
int tvk_is_x64_extension();
int tvk_is_ssse3_extension();
int tvk_is_sse41_extension();
int tvk_is_sse42_extension();
int tvk_is_movbe();
int tvk_is_avx_extension();

// Identification record filled by tvk_get_cpu_ident; flags are 0 or 1.
struct bqCpuIdent {
    int family;
    int stepping;
    int model;
    int type;
    int featureFlags;
    int leaf2Eax;
    int leaf2Edx;
    int mmx;
    int sse;
    int sse2;
    int htt;
    int sse3;
    int x64;
    int ssse3;
    int coresOnDie;
    int sse41;
    int sse42;
    int extFamily;
    int extModel;
    int movbe;
    int avx;
    int osxsave;
};
void tvk_get_cpu_ident(bqCpuIdent* ident);

// x87 control and status (status reads never wait on a pending exception).
unsigned bq_set_cw_fpu(unsigned value, unsigned mask);
unsigned bq_get_cw_fpu();
unsigned bq_get_sw_fpu();
unsigned bq_clear_fpu();
void tvk_set_cw_fpu(unsigned cw);
void tvk_set_rcpc_fpu(unsigned value, unsigned mask);
unsigned tvk_status87();
unsigned tvk_clear87();
unsigned tvk_control87(unsigned value, unsigned mask);

// SSE control/status register.
unsigned bq_set_ssx(unsigned value, unsigned mask);
unsigned bq_get_ssx();
void bq_destroy_ssx();
unsigned tvk_clear_ssx();
unsigned tvk_set_rc_ssx(unsigned rc);
void tvk_set_cw_ssx(unsigned value);
int tvk_tst_daz_ssx();

int tvk_isnan(double x);
int tvk_finite(double x);

// ---- one CPUID answer ------------------------------------------------------
class CPUID {
public:
    explicit CPUID(unsigned leaf, unsigned subleaf = 0);

    unsigned getBits(int reg, int hi, int lo) const;
    bool getBit(int reg, int bit) const;
    char getByte(int reg, int n) const;

    unsigned eax() const { return m_reg[0]; }
    unsigned ebx() const { return m_reg[1]; }
    unsigned ecx() const { return m_reg[2]; }
    unsigned edx() const { return m_reg[3]; }

    unsigned m_reg[4];  // EAX, EBX, ECX, EDX
};

unsigned largestFunction();
unsigned largestExFunction();
bool validFunction(unsigned leaf);

// Leaf-2 descriptors of second- and third-level caches, largest first,
// ended by a {0, 0} row.
struct bqCacheDescriptor {
    uint32_t descriptor;
    uint32_t bytes;
};
extern const bqCacheDescriptor tableCache[];

int ownGetCacheSize(const bqCacheDescriptor* table);
// Largest cache in bytes, instruction caches included; where the
// framework's own leaves name none (another vendor's processor lists no
// cache in leaf 4), the core library's answer; 0 when neither has one.
int bqGetMaxCacheSizeB();

// ---- core-library pointers and fallbacks -----------------------------------
extern TvkCpuType (*tvk_GetCpuType)();
extern TvkStatus (*tvk_GetCpuFeatures)(Tvk64u* mask, Tvk32u regs[4]);
extern Tvk64u (*tvk_GetEnabledCpuFeatures)();
extern int (*tvk_GetNumCoresOnDie)();
extern TvkStatus (*tvk_GetMaxCacheSizeB)(int* bytes);
extern const char* (*tvk_GetStatusString)(TvkStatus status);
extern TvkStatus (*tvk_Init)();
extern TvkStatus (*tvk_InitCpu)(TvkCpuType cpu);
extern TvkStatus (*tvk_SetNumThreads)(int numThreads);
extern TvkStatus (*tvk_GetNumThreads)(int* numThreads);

TvkStatus bq_tvkGetMaxCacheSizeB(int* bytes);
// Largest data or unified cache for fitting test data: the answer of
// bq_tvkGetMaxCacheSizeB where it has a size, else the core library's (status
// 0 then); the fallback's status and 0 bytes when neither has one.
TvkStatus bqDataCacheSizeB(int* bytes);
int bq_tvkGetNumCoresOnDie();
TvkCpuType bq_tvkGetCpuType();
