// The make-up shared by every suite file: the two per-file library hooks and
// the three wrappers plus the registration of one library function.
//
// A suite file defines ZQ_SUITE_SOURCE (its source path), includes this
// header, writes ZQ_SUITE_HOOKS() once and then one ZQ_SUITE_FUNCTION line
// per library function, in registration order:
//
//     ZQ_SUITE_FUNCTION(zqm3d_Dst, tvkmScaling_m4_32f, ZQ_P32F(pDst), 0.1f, 0.2f, 0.3f)
//
// The library call is written in place in each wrapper and its arguments
// are read afresh from the matrix globals at every call; between two counter
// readings there is nothing but the call and the loading of its arguments.
// Everything here has internal linkage, so each suite file has its own copies.
#pragma once

#include <cstdint>

#include "data/zqTest.h"
#include "data/zqTvkHooks.h"
#include "data/zqmGlobals.h"
#include "engine/bqResult.h"
#include "session/bqReg.h"
#include "support/bqCpu.h"
#include "support/bqCpuTicker.h"
#include "support/bqString.h"
#include "tvkcore.h"
#include "tvkm.h"

#ifndef ZQ_SUITE_SOURCE
#error "define ZQ_SUITE_SOURCE (the suite's source path) before including zqSuite.h"
#endif

// The typed data pointer of a matrix global, named without its gm_ prefix:
// ZQ_P32F(pDst) is gm_pDst.m_pData32f.  This is the whole operand of a
// fixed-size 3D function and the first argument of every standard-layout
// group.
#define ZQ_P32F(object) gm_##object.m_pData32f
#define ZQ_P64F(object) gm_##object.m_pData64f

// The environment hook fills the ten core-library pointers; the version hook
// hands the matrix library's version record to the report header.
#define ZQ_SUITE_HOOKS()                                                          \
    ZQ_TVK_ENVIRONMENT_HOOK()                                                     \
    ZQ_TVK_VERSION_HOOK()                                                         \
    [[maybe_unused]] static bool regTvkEnvironment = bqRegTvkEnvironment(zqSetTvkEnvironment); \
    [[maybe_unused]] static bool regVersion_tvkm = bqRegTvkVersion(zqGetTvkVersion_tvkm)

// Clocks of the counter ticks t1 - t0.
#define ZQ_CLOCKS(ticks) (static_cast<long long>(ticks) * bqCpuTicker::getClockFactor())

// tcall_<fn>: one call, status unchanged.
// tim_<fn>_loop: an untimed warm-up call, then n timed calls; reports the
//   status of the last call.
// tim_<fn>_stat: times calls one by one until both *pCount calls and
//   *pClocks clocks are reached; the first call is a warm-up whose clocks
//   are dropped; stops at the first error; reports the latest non-zero
//   status.  On return *pCount is the number of timed calls (-1 when the
//   warm-up call failed or no call was made) and *pClocks their clocks.
#define ZQ_SUITE_WRAPPERS(fn, ...)                                                \
    [[maybe_unused]] static int tcall_##fn() { return fn(__VA_ARGS__); }          \
    [[maybe_unused]] static bqResult tim_##fn##_loop(int n, long long* pClocks) { \
        TvkStatus status = fn(__VA_ARGS__);                                       \
        const uint64_t t0 = tvk_get_cpu_counter();                                \
        for (int i = 0; i < n; ++i) status = fn(__VA_ARGS__);                     \
        const uint64_t t1 = tvk_get_cpu_counter();                                \
        *pClocks = ZQ_CLOCKS(t1 - t0);                                            \
        return zqTest::checkStatus(status, bqString(#fn));                        \
    }                                                                             \
    [[maybe_unused]] static bqResult tim_##fn##_stat(int* pCount, long long* pClocks) { \
        const int minCount = *pCount;                                             \
        const long long minClocks = *pClocks;                                     \
        int i = -1;                                                               \
        long long sum = 0;                                                        \
        TvkStatus last = 0;                                                       \
        while (!(i >= minCount && ZQ_CLOCKS(sum) >= minClocks)) {                 \
            const uint64_t t0 = tvk_get_cpu_counter();                            \
            const TvkStatus status = fn(__VA_ARGS__);                             \
            sum += static_cast<long long>(tvk_get_cpu_counter() - t0);            \
            if (status < 0) {                                                     \
                last = status;                                                    \
                break;                                                            \
            }                                                                     \
            if (status > 0) last = status;                                        \
            if (++i == 0) sum = 0; /* the warm-up call is not counted */          \
        }                                                                         \
        *pCount = i;                                                              \
        *pClocks = ZQ_CLOCKS(sum);                                                \
        return zqTest::checkStatus(last, bqString(#fn));                          \
    }

// The wrappers of one library function and its registration as a test of
// the given class.
#define ZQ_SUITE_FUNCTION(Class, fn, ...)                                         \
    ZQ_SUITE_WRAPPERS(fn, __VA_ARGS__)                                            \
    [[maybe_unused]] static bool reg_##fn = bqRegTest(                            \
        new Class(tcall_##fn, nullptr, tim_##fn##_loop, tim_##fn##_stat,          \
                  bqString(#fn), bqString(ZQ_SUITE_SOURCE), bqString(#Class "//ZQ_REG")));
