/*
 * Checks the engine's result codes. Each code has its own text and short word, and values outside
 * the range fall back to an unknown result. Two results combine by taking the larger one. A
 * test-info string splits into class, description and register macro at its first two slashes.
 * Both table tests loop over a case array and stream the input after each expectation, so a
 * failing check names its row.
 */
#include <gtest/gtest.h>

#include "engine/bqResult.h"

namespace {

struct ResultCase {
    int code;
    char const* text;
    char const* word;
};

TEST(bqResult, TextAndWordOfEveryCode)
{
    // Codes 0 to 11 each have their own text and word; 12 and -1 lie on either side of that range
    // and expect the same unknown fallback, so the lookups must reject values at both ends.
    ResultCase const cases[] = {
        {0, "was not run", "UNDEFINED"},
        {1, "successfully", "OK"},
        {2, "wrong measure accuracy", "ACCURWRN"},
        {3, "modified control status", "BADSTSWRN"},
        {4, "test data warning", "DATAWRN"},
        {5, "lib function warning", "FUNCWRN"},
        {6, "warning", "WARNING"},
        {7, "accuracy error", "ACCURFAIL"},
        {8, "test data error", "DATAFAIL"},
        {9, "lib function error", "FUNCFAIL"},
        {10, "exception", "EXCPTFAIL"},
        {11, "error", "FAIL"},
        {12, "unknown result", "UNKNOWN"},
        {-1, "unknown result", "UNKNOWN"},
    };
    for (ResultCase const& c : cases) {
        // The cast lets out-of-range ints reach the lookup functions as enum values.
        bqResult const r = static_cast<bqResult>(c.code);
        EXPECT_STREQ(c.text, bqResultText(r)) << c.code;
        EXPECT_STREQ(c.word, bqResultWord(r)) << c.code;
    }
}

TEST(bqResult, CombinesByMaximum)
{
    EXPECT_EQ(BQ_RES_FUNCWRN, bqResultMax(BQ_RES_FUNCWRN, BQ_RES_OK));
    EXPECT_EQ(BQ_RES_DATAFAIL, bqResultMax(BQ_RES_FUNCWRN, BQ_RES_DATAFAIL));

    // UNDEFINED is code 0, the lowest, so the first raise always takes the new value.
    bqResult r = BQ_RES_UNDEFINED;
    // Raise keeps the larger of the held and the given code: BADSTSWRN is 3 and OK is 1, so r
    // stays 3.
    bqResultRaise(r, BQ_RES_BADSTSWRN);
    bqResultRaise(r, BQ_RES_OK);  // a later success never lowers a warning
    EXPECT_EQ(BQ_RES_BADSTSWRN, r);
}

struct InfoCase {
    char const* info;
    char const* testClass;
    char const* descr;
    char const* macro;
};

TEST(bqTestInfo, SplitsAtTheFirstTwoSlashes)
{
    // Only the first two slashes split: "a/b/c/d" gives class a, description b and macro "c/d".
    // Missing parts come back empty, and an empty string gives three empty parts.
    InfoCase const cases[] = {
        {"TimmAdd//ZQ_REG", "TimmAdd", "", "ZQ_REG"},
        {"__bqKelvoCpuTest/Kelvo CPU information", "__bqKelvoCpuTest", "Kelvo CPU information", ""},
        {"TimmLU", "TimmLU", "", ""},
        {"a/b/c/d", "a", "b", "c/d"},
        {"/only description", "", "only description", ""},
        {"cls/", "cls", "", ""},
        {"", "", "", ""},
    };
    for (InfoCase const& c : cases) {
        bqTestInfo const info{bqString(c.info)};
        EXPECT_STREQ(c.testClass, info.m_testClass.c_str()) << c.info;
        EXPECT_STREQ(c.descr, info.m_testDescr.c_str()) << c.info;
        EXPECT_STREQ(c.macro, info.m_regMacro.c_str()) << c.info;
    }
}

}  // namespace
