/*
 * Pins the element-type table. For each type text the case checks the code `stringToType` returns,
 * the round trip back through `typeToString`, the byte size and the core library's type number.
 * Further cases check that only exact texts convert and that unknown codes print as "undef" with
 * core number 0.
 */
#include <gtest/gtest.h>

#include "data/zqFunc.h"
#include "data/zqType.h"

namespace {

struct TypeRow {
    const char* text;
    zqType code;
    int bytes;
    int tvk;
};

// Each row gives the text, the type code, the bytes per element and the core number. A complex
// type takes twice the bytes of its real part, so 32fc takes 8 bytes.
const TypeRow kTypes[] = {
    {"8u", 8, 1, 1},
    {"16u", 16, 2, 5},
    {"32u", 32, 4, 9},
    {"64u", 64, 8, 15},
    {"8s", 264, 1, 3},
    {"16s", 272, 2, 7},
    {"32s", 288, 4, 11},
    {"64s", 320, 8, 17},
    {"32f", 544, 4, 13},
    {"64f", 576, 8, 19},
    {"16uc", 1040, 4, 8},
    {"8sc", 1288, 2, 0},
    {"16sc", 1296, 4, 8},
    {"32sc", 1312, 8, 12},
    {"64sc", 1344, 16, 18},
    {"32fc", 1568, 8, 14},
    {"64fc", 1600, 16, 20},
};

TEST(ZqType, EveryRowRoundTripsWithItsSizeAndCoreNumber)
{
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(zqFunc::stringToType(row.text), row.code);
        EXPECT_STREQ(zqFunc::typeToString(row.code).c_str(), row.text);
        EXPECT_EQ(zqTypeBytes(row.code), row.bytes);
        EXPECT_EQ(zqFunc::tvkType(row.code), row.tvk);
    }
}

TEST(ZqType, OnlyExactTextsConvert)
{
    // Case changes, surrounding spaces, extra suffixes, the empty text, "undef" itself and widths
    // missing from the table all give code 0.
    const char* const bad[] = {"32F", " 32f", "32f_", "", "undef", "24u", "64uc", "1s"};
    for (const char* text : bad)
        EXPECT_EQ(zqFunc::stringToType(text), 0) << text;
    // "1u" is an alias of 8u, but 8u keeps its own text.
    EXPECT_EQ(zqFunc::stringToType("1u"), 8);
    EXPECT_STREQ(zqFunc::typeToString(8).c_str(), "8u");
}

TEST(ZqType, UnknownCodesAreUndef)
{
    // These are codes missing from the table, including 0 and negative values, and each prints as
    // "undef" with core number 0.
    for (zqType code : {0, 800, 0x408, -1, 1024}) {
        EXPECT_STREQ(zqFunc::typeToString(code).c_str(), "undef") << code;
        EXPECT_EQ(zqFunc::tvkType(code), 0) << code;
    }
}

}  // namespace
