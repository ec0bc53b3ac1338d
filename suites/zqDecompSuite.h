// What the decomposition suites (Cholesky, LU, QR) share: symmetric
// positive definite input for every decomposition, and for a
// back-substitution the matching decomposition run once, untimed, from
// gm_pDst into gm_pSrc1, so that every timed back-substitution works on
// factors the library made itself.
#pragma once

#include "data/zqTest.h"
#include "data/zqmDecomp.h"
#include "data/zqmGlobals.h"
#include "engine/bqResult.h"
#include "support/bqString.h"
#include "suites/zqOperands.h"

// A decomposition that can prepare a back-substitution: its name and its
// call with the preparation's arguments.
struct zqDecompCall {
    const char* name;
    TvkStatus (*call)();
};

// An entry of a suite's table of decompositions.  Args is the family's
// argument recipe (T, LS, LD, kind, from, to); the preparation reads
// gm_pDst and writes gm_pSrc1.
#define ZQ_DECOMP_CALL(Args, base, a, T, lay)                                   \
    {                                                                           \
        ZQ_STR(ZQ_FN(base, a, , , T, lay)), [] {                                \
            return ZQ_FN(base, a, , , T, lay)(                                  \
                Args(T, ZQ_SRC_LAYOUT(lay), ZQ_DST_LAYOUT(lay), a, dst, src1)); \
        }                                                                       \
    }

inline bool zqIsBackSubst(const bqString& function)
{
    return function.find("BackSubst") != bqString::npos;
}

// Runs the decomposition named decompName once and reports its status
// under that name.  False when it failed or when no entry has the name.
template <int N> bool zqCallDecomp(const bqString& decompName, const zqDecompCall (&table)[N])
{
    for (const zqDecompCall& d : table)
        if (decompName == bqString(d.name))
            return zqTest::checkStatus(d.call(), decompName) <= BQ_RES_WARNING;
    return false;
}

// The input of one combination, after the base has built the data: a
// decomposition test gets symmetric positive definite gm_pSrc; a
// back-substitution test decomposes symmetric positive definite gm_pDst
// into gm_pSrc1 with callDecomp().
template <class F> bool zqPrepareDecompInput(const bqString& function, F callDecomp)
{
    if (function.find("Decomp") != bqString::npos)
        return zqmSetDecompMatrice(gm_pSrc);
    return zqmSetDecompMatrice(gm_pDst) && callDecomp();
}
