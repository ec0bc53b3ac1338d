// The ten core-library pointers as the tests of every folder meet them: which
// are filled, and whether calling them gives the core library's answers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/bqCpu.h"
#include "tests/support/fakeCpu.h"
#include "tvkcore.h"

// X(name) for each pointer tvk_<name>, whose core function is tvk<name>.
#define LUMETRA_CORE_POINTERS(X)                                                                          \
    X(GetCpuType)                                                                                         \
    X(GetCpuFeatures) X(GetEnabledCpuFeatures) X(GetNumCoresOnDie) X(GetMaxCacheSizeB) X(GetStatusString) \
        X(Init) X(InitCpu) X(SetNumThreads) X(GetNumThreads)

inline void clearCorePointers()
{
#define LUMETRA_CLEAR_POINTER(name) tvk_##name = nullptr;
    LUMETRA_CORE_POINTERS(LUMETRA_CLEAR_POINTER)
#undef LUMETRA_CLEAR_POINTER
}

// Names of the pointers that are set.
inline std::vector<std::string> filledCorePointers()
{
    std::vector<std::string> filled;
#define LUMETRA_NOTE_FILLED(name) \
    if (tvk_##name != nullptr)    \
        filled.push_back("tvk_" #name);
    LUMETRA_CORE_POINTERS(LUMETRA_NOTE_FILLED)
#undef LUMETRA_NOTE_FILLED
    return filled;
}

// Names of the pointers that are still null.
inline std::vector<std::string> emptyCorePointers()
{
    std::vector<std::string> empty;
#define LUMETRA_NOTE_EMPTY(name) \
    if (tvk_##name == nullptr)   \
        empty.push_back("tvk_" #name);
    LUMETRA_CORE_POINTERS(LUMETRA_NOTE_EMPTY)
#undef LUMETRA_NOTE_EMPTY
    return empty;
}

// Puts the ten pointers back as they were when the object was made.
class CorePointersKeeper {
public:
    CorePointersKeeper()
    {
#define LUMETRA_SAVE_POINTER(name) m_##name = tvk_##name;
        LUMETRA_CORE_POINTERS(LUMETRA_SAVE_POINTER)
#undef LUMETRA_SAVE_POINTER
    }
    ~CorePointersKeeper()
    {
#define LUMETRA_RESTORE_POINTER(name) tvk_##name = m_##name;
        LUMETRA_CORE_POINTERS(LUMETRA_RESTORE_POINTER)
#undef LUMETRA_RESTORE_POINTER
    }
    CorePointersKeeper(const CorePointersKeeper&) = delete;
    CorePointersKeeper& operator=(const CorePointersKeeper&) = delete;

private:
#define LUMETRA_POINTER_FIELD(name) decltype(tvk_##name) m_##name;
    LUMETRA_CORE_POINTERS(LUMETRA_POINTER_FIELD)
#undef LUMETRA_POINTER_FIELD
};

// The core library's largest-cache answer for the object's lifetime: the
// given size, none for 0 (the warning the core library gives then), and no
// core library at all for kNoCoreLibrary.  The core library reads the real
// processor, so tests that play a recorded one answer for it here.
class CoreCacheAnswer {
public:
    static constexpr int kNoCoreLibrary = -1;
    explicit CoreCacheAnswer(int bytes) : m_saved(tvk_GetMaxCacheSizeB)
    {
        s_bytes = bytes;
        tvk_GetMaxCacheSizeB = bytes == kNoCoreLibrary ? nullptr : &CoreCacheAnswer::answer;
    }
    ~CoreCacheAnswer() { tvk_GetMaxCacheSizeB = m_saved; }
    CoreCacheAnswer(const CoreCacheAnswer&) = delete;
    CoreCacheAnswer& operator=(const CoreCacheAnswer&) = delete;

private:
    static TvkStatus answer(int* bytes)
    {
        *bytes = s_bytes;
        return s_bytes > 0 ? tvkStsNoErr : tvkStsNoCacheInfoWrn;
    }
    static inline int s_bytes = 0;
    TvkStatus (*m_saved)(int*);
};

// Recorded processors with the core library's answer on them, and the
// largest cache the framework takes: a Kelvo processor's own leaf 4,
// whatever the core library says; on the other vendor's, whose leaf 4 lists
// no cache, the core library's answer.
struct CacheAnswerCase {
    const char* what;
    std::vector<FakeLeaf> leaves;
    int core;  // for CoreCacheAnswer
    int bytes;
};
inline std::vector<CacheAnswerCase> cacheAnswerCases()
{
    using namespace fake;
    const int noCore = CoreCacheAnswer::kNoCoreLibrary;
    return {
        {"Kelvo: its own leaf 4, whatever the core library says", kelvoLaptopLeaves(), 7 << 20, KELVO_LAPTOP_L3},
        {"Kelvo without a core library", kelvoLaptopLeaves(), noCore, KELVO_LAPTOP_L3},
        {"other vendor, empty leaf 4: the core library's", amdLaptopLeaves(), AMD_LAPTOP_L3, AMD_LAPTOP_L3},
        {"other vendor, the core library names none", amdLaptopLeaves(), 0, 0},
        {"other vendor without a core library", amdLaptopLeaves(), noCore, 0},
    };
}

// Every pointer is filled, and calling it answers as the core library does.
// The identification hook meanwhile plays a processor whose type, core count
// and cache size no real one has, so that the framework's own fallbacks
// (which read the hook; the core library reads the processor) answer
// differently from the core library.
inline void expectCoreLibraryAnswers()
{
    ASSERT_EQ(emptyCorePointers(), std::vector<std::string>{});
    // No features, 63 cores, one 768-byte data cache.
    FakeCpu unlike(
        {FakeCpu::vendorLeaf(fake::KELVO, 4), {4, 0, 1u | (1u << 5) | (62u << 26), (3u << 22) | 63u, 2, 0}});

    EXPECT_EQ(tvk_GetCpuType(), tvkGetCpuType());

    Tvk64u viaPointer = 0, direct = 0;
    EXPECT_EQ(tvk_GetCpuFeatures(&viaPointer, nullptr), tvkGetCpuFeatures(&direct, nullptr));
    EXPECT_EQ(viaPointer, direct);
    EXPECT_EQ(tvk_GetEnabledCpuFeatures(), tvkGetEnabledCpuFeatures());
    EXPECT_EQ(tvk_GetNumCoresOnDie(), tvkGetNumCoresOnDie());

    int bytesViaPointer = -1, bytesDirect = -2;
    EXPECT_EQ(tvk_GetMaxCacheSizeB(&bytesViaPointer), tvkGetMaxCacheSizeB(&bytesDirect));
    EXPECT_EQ(bytesViaPointer, bytesDirect);

    for (TvkStatus status : {tvkStsNoErr, tvkStsThreadErr, tvkStsNotSupportedErr, tvkStsNoCacheInfoWrn})
        EXPECT_STREQ(tvk_GetStatusString(status), tvkGetStatusString(status)) << status;

    EXPECT_EQ(tvk_Init(), tvkInit());
    EXPECT_EQ(tvk_InitCpu(tvkCpuKNext), tvkInitCpu(tvkCpuKNext));
    EXPECT_EQ(tvk_InitCpu(tvkGetCpuType()), tvkStsNoErr);

    // The thread count set through one path is the one read through the other.
    int before = 0;
    ASSERT_EQ(tvkGetNumThreads(&before), tvkStsNoErr);
    EXPECT_EQ(tvk_SetNumThreads(0), tvkSetNumThreads(0));
    EXPECT_EQ(tvk_SetNumThreads(before + 1), tvkStsNoErr);
    int threads = 0;
    EXPECT_EQ(tvk_GetNumThreads(&threads), tvkStsNoErr);
    EXPECT_EQ(threads, before + 1);
    EXPECT_EQ(tvkGetNumThreads(&threads), tvkStsNoErr);
    EXPECT_EQ(threads, before + 1);
    tvkSetNumThreads(before);
}
