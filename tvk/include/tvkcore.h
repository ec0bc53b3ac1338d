/* tvkcore.h - core library of the tvk libraries: types, status codes,
   processor queries, initialisation and threading. */
#pragma once
#include <stdint.h>

#define TVK_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- element types ---------------------------------------------------- */
typedef uint8_t Tvk8u;
typedef int8_t Tvk8s;
typedef uint16_t Tvk16u;
typedef int16_t Tvk16s;
typedef uint32_t Tvk32u;
typedef int32_t Tvk32s;
typedef uint64_t Tvk64u;
typedef int64_t Tvk64s;
typedef float Tvk32f;
typedef double Tvk64f;

typedef struct {
    Tvk8s re;
    Tvk8s im;
} Tvk8sc;
typedef struct {
    Tvk16s re;
    Tvk16s im;
} Tvk16sc;
typedef struct {
    Tvk16u re;
    Tvk16u im;
} Tvk16uc;
typedef struct {
    Tvk32s re;
    Tvk32s im;
} Tvk32sc;
typedef struct {
    Tvk64s re;
    Tvk64s im;
} Tvk64sc;
typedef struct {
    Tvk32f re;
    Tvk32f im;
} Tvk32fc;
typedef struct {
    Tvk64f re;
    Tvk64f im;
} Tvk64fc;

/* Width-height pair of the libraries. */
typedef struct {
    int width;
    int height;
} TvkiSize;

/* A point and a rectangle of an image. */
typedef struct {
    int x;
    int y;
} TvkiPoint;

typedef struct {
    int x;
    int y;
    int width;
    int height;
} TvkiRect;

/* ---- status ------------------------------------------------------------ */
/* 0 no error, negative values errors, positive values warnings. */
typedef int TvkStatus;

enum {
    /* errors */
    tvkStsConvergeErr = -16,        /* iteration did not converge */
    tvkStsBufSizeErr = -15,         /* work buffer too small */
    tvkStsCpuNotSupportedErr = -14, /* processor type cannot run here */
    tvkStsThreadErr = -13,          /* bad number of threads */
    tvkStsCountErr = -12,           /* bad number of objects */
    tvkStsDivByZeroErr = -11,
    tvkStsNotPosDefErr = -10, /* matrix not positive definite */
    tvkStsSingularErr = -9,   /* matrix singular */
    tvkStsNullPtrErr = -8,
    tvkStsStrideErr = -7,
    tvkStsSizeErr = -6,
    tvkStsBadArgErr = -5,
    tvkStsMemAllocErr = -4,
    tvkStsNoOperationErr = -3,
    tvkStsNotSupportedErr = -2, /* function not available */
    tvkStsErr = -1,             /* unclassified error */
    /* no error */
    tvkStsNoErr = 0,
    /* warnings */
    tvkStsDivByZeroWrn = 1,
    tvkStsSmallValueWrn = 2,   /* result near the limit of precision */
    tvkStsNotConvergedWrn = 3, /* iteration stopped before the accuracy target */
    tvkStsCpuIdentWrn = 36,    /* no usable processor identification / other vendor */
    tvkStsNoCacheInfoWrn = 37  /* cache size not found */
};

/* ---- processor types --------------------------------------------------- */
typedef enum {
    tvkCpuNoType = -1, /* no type chosen */
    tvkCpuUnknown = 0x00,
    tvkCpuK5 = 0x01,
    tvkCpuK5MMX = 0x02,
    tvkCpuK6 = 0x03,
    tvkCpuK6Plus = 0x04,
    tvkCpuK6Celer = 0x05,
    tvkCpuK7 = 0x06,
    tvkCpuK7Mobile = 0x07,
    tvkCpuK7Celer = 0x08,
    tvkCpuK8 = 0x09,
    tvkCpuK8HT = 0x0A,
    tvkCpuK8Mobile = 0x0B,
    tvkCpuKServ = 0x10,
    tvkCpuKServ2 = 0x11,
    tvkCpuKDuo = 0x20,
    tvkCpuKCore2 = 0x21,
    tvkCpuKCore2Quad = 0x22,
    tvkCpuKCore2Plus = 0x23,
    tvkCpuKLite = 0x24,
    tvkCpuKCore7 = 0x25,
    tvkCpuKNext = 0x26,
    tvkCpuSSE = 0x40,
    tvkCpuSSE2 = 0x41,
    tvkCpuSSE3 = 0x42,
    tvkCpuSSSE3 = 0x43,
    tvkCpuSSE41 = 0x44,
    tvkCpuSSE42 = 0x45,
    tvkCpuAVX = 0x46,
    tvkCpuAES = 0x47,
    tvkCpuSHA = 0x48,
    tvkCpuF16RND = 0x49,
    tvkCpuAVX2 = 0x4A,
    tvkCpuADCOX = 0x4B,
    tvkCpuX8664 = 0x60
} TvkCpuType;

/* ---- feature mask of tvkGetCpuFeatures / tvkGetEnabledCpuFeatures ------ */
#define tvkCPUID_MMX 0x00000001ULL
#define tvkCPUID_SSE 0x00000002ULL
#define tvkCPUID_SSE2 0x00000004ULL
#define tvkCPUID_SSE3 0x00000008ULL
#define tvkCPUID_SSSE3 0x00000010ULL
#define tvkCPUID_MOVBE 0x00000020ULL
#define tvkCPUID_SSE41 0x00000040ULL
#define tvkCPUID_SSE42 0x00000080ULL
#define tvkCPUID_AVX 0x00000100ULL
#define tvkAVX_ENABLEDBYOS 0x00000200ULL
#define tvkCPUID_AES 0x00000400ULL
#define tvkCPUID_CLMUL 0x00000800ULL
#define tvkCPUID_KNEXT 0x00001000ULL /* Kelvo Next family extension */
#define tvkCPUID_RDRAND 0x00002000ULL
#define tvkCPUID_F16C 0x00004000ULL
#define tvkCPUID_AVX2 0x00008000ULL
#define tvkCPUID_ADCOX 0x00010000ULL
#define tvkCPUID_RDSEED 0x00020000ULL
#define tvkCPUID_PREFETCHW 0x00040000ULL
#define tvkCPUID_SHA 0x00080000ULL

/* ---- library version --------------------------------------------------- */
typedef struct {
    int major;
    int minor;
    int majorBuild;
    int build;
    char targetCpu[4];
    const char* Name;
    const char* Version;
    const char* BuildDate;
} TvkLibraryVersion;

/* ---- entry points ------------------------------------------------------ */
TVK_API TvkCpuType tvkGetCpuType(void);
/* Fills *pFeaturesMask; pCpuidInfoRegs (may be null) receives EAX, EBX,
   ECX, EDX of identification leaf 1. */
TVK_API TvkStatus tvkGetCpuFeatures(Tvk64u* pFeaturesMask, Tvk32u pCpuidInfoRegs[4]);
TVK_API Tvk64u tvkGetEnabledCpuFeatures(void);
TVK_API int tvkGetNumCoresOnDie(void);
TVK_API TvkStatus tvkGetMaxCacheSizeB(int* pSizeByte);
TVK_API const char* tvkGetStatusString(TvkStatus status);
TVK_API TvkStatus tvkInit(void);
TVK_API TvkStatus tvkInitCpu(TvkCpuType cpu);
TVK_API TvkStatus tvkSetNumThreads(int numThreads);
TVK_API TvkStatus tvkGetNumThreads(int* pNumThreads);

#ifdef __cplusplus
}
#endif
