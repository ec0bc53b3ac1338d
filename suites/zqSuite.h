// The make-up shared by every suite file: the per-file name arrays and the two
// library hooks, and the three wrappers plus the registration of one library
// function.
//
// A suite file defines ZQ_SUITE_SOURCE (its source path), includes this
// header, writes ZQ_SUITE_HOOKS() once, its test class, and then its table:
// ZQ_SUITE_CLASS names the class once, and one row per library function
// follows, in registration order:
//
//     #define ZQ_SUITE_CLASS TimmAdd
//     ZQ_SUITE_ROW(ZQ_R_ELEMENTWISE, Add, ma, m, , 32f, L)
//     ZQ_SUITE_ROW(ZQ_R_DST, Scaling, m4, , , 32f, S, 0.1f, 0.2f, 0.3f)
//
// A row names the recipe (the order of the operand groups, sizes and count
// of a family), the base name, the descriptor objects as they stand in the
// name (empty slots for fewer than three), the element type and the layout
// token (S for none, P, L, or a two-letter copy form); anything after it is
// appended to the argument list (the 3D functions' literals).  A class that
// needs more of a row than its name takes it as a column of its own:
//
//     ZQ_SUITE_ROW_WITH(2, COPY_R_DOT, DotProduct, va, v, , 32f, L)
//
// hands 2 to the class's constructor after the frame's arguments (see
// zqRowTest).  ZQ_ROW(Class, ...) is a row of a class given on the row, for
// a file whose rows are of several classes.  The function's name is pasted
// from the same tokens that pick its operand groups (suites/zqOperands.h),
// and every row is recorded so that the tests can check it against the name
// grammar of the data side.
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
#include "engine/bqStatCalls.h"
#include "session/bqReg.h"
#include "support/bqCpu.h"
#include "support/bqCpuTicker.h"
#include "support/bqRunSignals.h"
#include "support/bqString.h"
#include "tvkcore.h"
#include "tvkm.h"
#include "suites/zqOperands.h"
#include "data/zqSuiteRows.h"

#ifndef ZQ_SUITE_SOURCE
#error "define ZQ_SUITE_SOURCE (the suite's source path) before including zqSuite.h"
#endif

// The file's own names of the library's rounding modes, algorithm hints,
// comparisons and normalisation flags come first; no test of the suites
// passes such an argument.  The environment hook fills the ten core-library
// pointers; the version hook hands the matrix library's version record to
// the report header.
#define ZQ_SUITE_HOOKS()                                                                       \
    [[maybe_unused]] static const bqString RndStr[] = {"zero", "near"};                        \
    [[maybe_unused]] static const bqString HintStr[] = {"none", "fast", "accurate"};           \
    [[maybe_unused]] static const bqString CmpStr[] = {"LT", "LE", "EQ", "GE", "GT"};          \
    [[maybe_unused]] static const bqString FlagStr[]                                           \
        = {"divFwdByN", "divInvByN", "divBySqrtN", "nodivByAny"};                              \
    ZQ_TVK_ENVIRONMENT_HOOK()                                                                  \
    ZQ_TVK_VERSION_HOOK()                                                                      \
    [[maybe_unused]] static bool regTvkEnvironment = bqRegTvkEnvironment(zqSetTvkEnvironment); \
    [[maybe_unused]] static bool regVersion_tvkm = bqRegTvkVersion(zqGetTvkVersion_tvkm)

// The counter the timing wrappers read; a test may define a fake of its
// own before including this header.
#ifndef ZQ_COUNTER
#define ZQ_COUNTER tvk_get_cpu_counter
#endif

// Clocks of the counter ticks t1 - t0.
#define ZQ_CLOCKS(ticks) (static_cast<long long>(ticks) * bqCpuTicker::getClockFactor())

// tcall_<fn>: one call, status unchanged.
// tim_<fn>_loop: an untimed warm-up call, then n timed calls; reports the
//   status of the last call.
// tim_<fn>_stat: times calls one by one until both *pCount calls and
//   *pClocks clocks are reached; the first call is a warm-up whose clocks
//   are dropped; stops at the first error; reports the latest non-zero
//   status; a reading that the operating system interrupted is measured
//   again (engine/bqStatCalls.h).  On return *pCount is the number of timed
//   calls (-1 when the warm-up call failed or no call was made) and
//   *pClocks their clocks.
// The two timing wrappers hold their calls in a stop window
// (support/bqRunSignals.h), outside the counter readings; the status check
// writes and allocates, so it comes after the window.
#define ZQ_SUITE_WRAPPERS(fn, ...)                                                    \
    [[maybe_unused]] static int tcall_##fn()                                          \
    {                                                                                 \
        return fn(__VA_ARGS__);                                                       \
    }                                                                                 \
    [[maybe_unused]] static bqResult tim_##fn##_loop(int n, long long* pClocks)       \
    {                                                                                 \
        bqOpenStopWindow();                                                           \
        TvkStatus status = fn(__VA_ARGS__);                                           \
        const uint64_t t0 = ZQ_COUNTER();                                             \
        for (int i = 0; i < n; ++i)                                                   \
            status = fn(__VA_ARGS__);                                                 \
        const uint64_t t1 = ZQ_COUNTER();                                             \
        bqCloseStopWindow();                                                          \
        *pClocks = ZQ_CLOCKS(t1 - t0);                                                \
        return zqTest::checkStatus(status, bqString(#fn));                            \
    }                                                                                 \
    [[maybe_unused]] static bqResult tim_##fn##_stat(int* pCount, long long* pClocks) \
    {                                                                                 \
        bqOpenStopWindow();                                                           \
        const bqStatTally run = bqTimeCalls(                                          \
            *pCount, *pClocks, bqCpuTicker::getClockFactor(),                         \
            []() __attribute__((always_inline)) { return ZQ_COUNTER(); },             \
            [&]() __attribute__((always_inline)) { return fn(__VA_ARGS__); });        \
        bqCloseStopWindow();                                                          \
        *pCount = run.count;                                                          \
        *pClocks = ZQ_CLOCKS(run.ticks);                                              \
        return zqTest::checkStatus(run.status, bqString(#fn));                        \
    }

// The registration of the library function fn as a test of the given class;
// anything after fn follows the frame's arguments to the constructor.
#define ZQ_SUITE_REGISTER(Class, fn, ...)                                                           \
    [[maybe_unused]] static bool reg_##fn                                                           \
        = bqRegTest(new Class(tcall_##fn, nullptr, tim_##fn##_loop, tim_##fn##_stat, bqString(#fn), \
            bqString(ZQ_SUITE_SOURCE), bqString(#Class "//ZQ_REG") __VA_ARGS__));

// A test class whose rows carry a column: the row's value reaches the
// constructor after the frame's arguments and is kept as m_column.
template <class Base, class Column> class zqRowTest : public Base {
public:
    zqRowTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
        bqString info, Column column)
            : Base(call, init, loop, stat, name, sourcePath, info), m_column(column)
    {
    }

    const Column m_column;
};

// ---- rows ----------------------------------------------------------------
#define ZQ_SUITE_ROW(...) ZQ_ROW_COLUMN(ZQ_SUITE_CLASS, (), __VA_ARGS__)
#define ZQ_SUITE_ROW_WITH(column, ...) ZQ_ROW_COLUMN(ZQ_SUITE_CLASS, (, column), __VA_ARGS__)
#define ZQ_ROW(Class, ...) ZQ_ROW_COLUMN(Class, (), __VA_ARGS__)

// column is () or (, value): what follows the frame's arguments to the
// constructor.
#define ZQ_ROW_COLUMN(Class, column, Recipe, base, a, b, c, T, lay, ...) \
    ZQ_ROW_EXPANDED(                                                     \
        Class, column, Recipe, ZQ_FN(base, a, b, c, T, lay), a, b, c, T, lay __VA_OPT__(, ) __VA_ARGS__)
// One more level, so that the pasted name and the class are expanded before
// they are pasted again into the wrapper names and stringified.
#define ZQ_ROW_EXPANDED(Class, column, Recipe, fn, ...) ZQ_ROW_NAMED(Class, column, Recipe, fn, __VA_ARGS__)

// A row with its function name given whole; the tokens still pick the
// operand groups.
#define ZQ_ROW_NAMED(Class, column, Recipe, fn, a, b, c, T, lay, ...)                                       \
    ZQ_SUITE_WRAPPERS(                                                                                      \
        fn, Recipe(T, ZQ_SRC_LAYOUT(lay), ZQ_DST_LAYOUT(lay), a, b, c) __VA_OPT__(, ) __VA_ARGS__)          \
    ZQ_SUITE_REGISTER(Class, fn, ZQ_EXPAND column)                                                          \
    [[maybe_unused]] static bool row_##fn = zqRecordSuiteRow({#fn, #Class, #Recipe, {#a, #b, #c}, #T, #lay, \
        ZQ_ANY_ARRAY(a, b, c) != 0, ZQ_ALL_VECTOR(a, b, c) != 0, ZQ_SUITE_SOURCE});

// ---- recipes shared by several suites ------------------------------------
// Each takes (type, source layout, destination layout, objects a, b, c).

// The descriptor describes the destination; no source.
#define ZQ_R_DST(T, LS, LD, a, b, c) ZQ_GROUP(a, LD, dst, T)

// One source (gm_pSrc) and a destination of its kind, the sizes, the count
// with an array.
#define ZQ_R_UNARY(T, LS, LD, a, b, c) \
    ZQ_GROUP(a, LS, src, T), ZQ_GROUP(a, LD, dst, T), ZQ_SIZES(a, , ) ZQ_COUNT(a, , )

// Two sources in name order, the result of their kind, the sizes
// (gm_length or gm_width, gm_height), the count with an array.
#define ZQ_R_ELEMENTWISE(T, LS, LD, a, b, c)                                                           \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(b, LS, src2, T), ZQ_GROUP(ZQ_RESULT_KIND(a, b, c), LD, dst, T), \
        ZQ_SIZES(a, b, c) ZQ_COUNT(a, b, c)
