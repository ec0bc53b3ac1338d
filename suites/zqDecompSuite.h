// What the decomposition suites (Cholesky, LU, QR) share: symmetric
// positive definite input for every decomposition, and for a
// back-substitution the decomposition that its row names run once, untimed,
// from gm_pDst into gm_pSrc1, so that every timed back-substitution works on
// factors the library made itself.
//
// A suite file defines ZQ_DECOMP_ARGS(T, LS, LD, a, from, to), the family's
// decomposition arguments from one operand to another, and writes one row a
// function; a back-substitution's row ends with its preparation (base,
// object, type and layout of the decomposition):
//
//     ZQ_DECOMP_ROW(ZQ_R_DECOMP, LUDecomp, ma, , 32f, L)
//     ZQ_DECOMP_ROW(LU_R_BACK, LUBackSubst, m, va, 32f, L, LUDecomp, m, 32f, S)
#pragma once

#include "data/zqTest.h"
#include "data/zqmDecomp.h"
#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqResult.h"
#include "support/bqString.h"
#include "suites/zqSuite.h"

// The preparation of a back-substitution: the decomposition's name and its
// call with the preparation's arguments; both null for a decomposition.
struct zqDecompCall {
    const char* name;
    TvkStatus (*call)();
};

// A decomposition: the source into the destination.
#define ZQ_R_DECOMP(T, LS, LD, a, b, c) ZQ_DECOMP_ARGS(T, LS, LD, a, src, dst)

// The fields of a preparation: it reads gm_pDst and writes gm_pSrc1.
#define ZQ_DECOMP_PREPARATION(base, a, T, lay)                                        \
    ZQ_STR(ZQ_FN(base, a, , , T, lay)), []() -> TvkStatus {                           \
        return ZQ_FN(base, a, , , T, lay)(                                            \
            ZQ_DECOMP_ARGS(T, ZQ_SRC_LAYOUT(lay), ZQ_DST_LAYOUT(lay), a, dst, src1)); \
    }

// A row: a back-substitution's ends with its preparation.
#define ZQ_DECOMP_ROW(Recipe, base, a, b, T, lay, ...) \
    ZQ_SUITE_ROW_WITH(                                 \
        (zqDecompCall{__VA_OPT__(ZQ_DECOMP_PREPARATION(__VA_ARGS__))}), Recipe, base, a, b, , T, lay)

// One test of a decomposition suite.  Family adds what its calls need
// beside the operands: create() after the base has built the data,
// release() after the base's flushData(), and kBuffer for the base's work
// buffer.  A decomposition test gets symmetric positive definite gm_pSrc; a
// back-substitution test decomposes symmetric positive definite gm_pDst
// into gm_pSrc1 with its row's preparation.
template <class Family> class zqDecompTest : public zqRowTest<zqmTest, zqDecompCall> {
public:
    using zqRowTest<zqmTest, zqDecompCall>::zqRowTest;

    bool initData() override { return zqmTest::initData() && Family::create() && prepareInput(); }
    void flushData() override
    {
        zqmTest::flushData();
        Family::release();
    }
    bool isQuadMatrice() override { return true; }
    int useSrcCount() override { return isBackSubst() ? 2 : 1; }
    bool useBuffer() override { return Family::kBuffer; }

    bool isBackSubst() const { return m_column.call != nullptr; }
    // Runs the preparation once and reports its status under its name.
    bool callDecomp()
    {
        const bqString name(m_column.name);
        return zqTest::checkStatus(m_column.call(), name) <= BQ_RES_WARNING;
    }

private:
    bool prepareInput()
    {
        if (!isBackSubst())
            return zqmSetDecompMatrice(gm_pSrc);
        return zqmSetDecompMatrice(gm_pDst) && callDecomp();
    }
};

// A family whose calls need nothing beside the operands.
struct zqDecompOperandsOnly {
    static bool create() { return true; }
    static void release() { }
    static constexpr bool kBuffer = false;
};
