/*
 * Tests the name grammar: the operand object list and its lookup, and the split of a function name
 * into base, descriptor, type and layout. It also covers the split of a descriptor into up to
 * three objects and the parsing of the layout suffix into source and destination layouts. Finally
 * it checks the flags zqmNameShape derives from a whole name, and the order zqmCompareFunc and
 * compareTypes give to names and type codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "data/zqmGrammar.h"

namespace {

TEST(ZqmGrammar, ObjectListInIndexOrder)
{
    // Index 0 is the empty object, so objectToInt returns 0 both for an empty text and for unknown
    // texts such as "x" or "mm".
    const char* const expected[24] = {"", "c", "m", "t", "v", "m2", "m2x2", "m3", "m3x3", "m4", "m4x4", "v2",
        "v3", "v4", "ca", "ma", "ta", "va", "m2a", "m3a", "m4a", "v2a", "v3a", "v4a"};
    for (int i = 0; i < 24; ++i) {
        EXPECT_STREQ(objlist[i], expected[i]) << i;
        EXPECT_EQ(objectToInt(expected[i]), i) << i;
    }
    EXPECT_EQ(objectToInt("x"), 0);
    EXPECT_EQ(objectToInt("mm"), 0);
}

struct NameRow {
    const char* name;
    const char* base;
    const char* descr;
    const char* type;
    const char* layout;
};

// Parts are taken from the end of the name; a part that fits no slot becomes part of the base.
// Going by the last row, "16s" is not taken as a type there, so the whole name stays the base.
const NameRow kNames[] = {
    {"tvkmAdd_vava_32f", "tvkmAdd", "vava", "32f", ""},
    {"tvkmMul_mam_32f_L", "tvkmMul", "mam", "32f", "L"},
    {"tvkmCopy_ma_32f_SP", "tvkmCopy", "ma", "32f", "SP"},
    {"tvkmCholeskyBackSubst_mva_32f", "tvkmCholeskyBackSubst", "mva", "32f", ""},
    {"tvkmGetLibVersion", "tvkmGetLibVersion", "", "", ""},
    // Once the base is reached every earlier part belongs to it.
    {"tvkm_Foo_Bar_mm_64f_P", "tvkm_Foo_Bar", "mm", "64f", "P"},
    // A refused slot passes the part on: no type, so "mm" is the descriptor.
    {"tvkmAdd_mm_P", "tvkmAdd", "mm", "", "P"},
    {"tvkmAdd_mm", "tvkmAdd", "mm", "", ""},
    {"tvkmFoo_16s", "tvkmFoo_16s", "", "", ""},
};

TEST(ZqmGrammar, SplitsNamesIntoFourTexts)
{
    for (const NameRow& r : kNames) {
        SCOPED_TRACE(r.name);
        bqString base, descr, type, layout;
        zqmParseFunction(r.name, base, descr, type, layout);
        EXPECT_STREQ(base.c_str(), r.base);
        EXPECT_STREQ(descr.c_str(), r.descr);
        EXPECT_STREQ(type.c_str(), r.type);
        EXPECT_STREQ(layout.c_str(), r.layout);
    }
}

// At each position the longest object that matches is taken: "m4x4v4" gives m4x4 then v4, while
// "vva" gives v then va because "vv" is no object. At most three objects are read.
TEST(ZqmGrammar, ThreeObjectsLongestFirst)
{
    struct {
        const char* descr;
        const char* o[3];
    } rows[] = {
        {"tama", {"ta", "ma", ""}},
        {"m4a", {"m4a", "", ""}},
        {"m4x4v4", {"m4x4", "v4", ""}},
        {"mm4x4", {"m", "m4x4", ""}},
        {"vva", {"v", "va", ""}},
        {"v2", {"v2", "", ""}},
        {"mvmvx", {"m", "v", "m"}},  // text after the third object is ignored
        {"xm", {"", "", ""}},        // no match: the position stays
        {"", {"", "", ""}},
    };
    for (auto& r : rows) {
        bqString o[3];
        getThreeObjects(r.descr, o);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(o[i].c_str(), r.o[i]) << r.descr << " object " << i;
    }
}

// Going by the table, S gives 1, L gives 2 and P gives 4, and an empty text means S for both. Two
// letters give the source and then the destination. Three letters, or an unknown letter, give 0
// for each slot that is not a valid letter.
TEST(ZqmGrammar, LayoutTexts)
{
    struct {
        const char* text;
        zqmLayout src, dst;
    } rows[] = {{"", 1, 1}, {"S", 1, 1}, {"L", 2, 2}, {"P", 4, 4}, {"SP", 1, 4}, {"PL", 4, 2}, {"SLP", 0, 0},
        {"X", 0, 0}, {"SX", 1, 0}};
    for (auto& r : rows) {
        // The outputs start at -1, so a slot the parser leaves untouched would show up.
        zqmLayout src = -1, dst = -1;
        zqmParseDescr(r.text, src, dst);
        EXPECT_EQ(src, r.src) << r.text;
        EXPECT_EQ(dst, r.dst) << r.text;
    }
}

struct ShapeRow {
    const char* name;
    const char* objects;  // the three objects after repetition; "-" for none
    bool isVector, useCount, isPointer, useStride, isQuad;
    unsigned fixedSize;
    zqmLayout src, dst;
    // The type code expected by the table: 544 for 32f names, 576 for 64f and 0 when the name has
    // no type.
    zqType type;
};

// Going by the table, the last object found is repeated to fill three slots: "vca" gives v ca ca
// and "m4v3" gives m4 v3 v3. A fixed-size matrix such as m4x4 is written as m4, which is enough
// for the size test.
const ShapeRow kShapes[] = {
    {"tvkmAdd_vca_32f_P", "v ca ca", true, true, true, true, false, 0, 4, 4, 544},
    {"tvkmMul_mam_32f_L", "ma m m", false, true, false, true, false, 0, 2, 2, 544},
    {"tvkmCopy_ma_32f_SP", "ma ma ma", false, true, false, true, false, 0, 1, 4, 544},
    {"tvkmMul_mm4x4_32f", "m m4 m4", false, false, false, false, true, 4, 1, 1, 544},
    {"tvkmAffineTransform_m4v3_32f", "m4 v3 v3", false, false, false, false, true, 4, 1, 1, 544},
    {"tvkmRotationAxis_v3m4_32f", "v3 m4 m4", false, false, false, false, true, 4, 1, 1, 544},
    {"tvkmAdd_vava_32f", "va va va", true, true, false, true, false, 0, 1, 1, 544},
    {"tvkmAdd_mm_32f_P", "m m m", false, false, true, false, false, 0, 4, 4, 544},
    {"tvkmGetLibVersion", "- - -", true, false, false, true, false, 0, 1, 1, 0},
    {"tvkmAdd_tama_64f_SLP", "ta ma ma", false, true, false, true, false, 0, 0, 0, 576},
    {"tvkmDot_v2_64f", "v2 v2 v2", true, false, false, false, false, 2, 1, 1, 576},
    {"tvkmAdd_vva_64f", "v va va", true, true, false, true, false, 0, 1, 1, 576},
    {"tvkmCross_v3a_32f_P", "v3a v3a v3a", true, true, true, true, false, 3, 4, 4, 544},
};

TEST(ZqmGrammar, ShapesAndFlagsOfNames)
{
    for (const ShapeRow& r : kShapes) {
        SCOPED_TRACE(r.name);
        zqmNameShape s;
        s.parse(r.name);
        std::istringstream in(r.objects);
        // Expected flags are derived from the letters of each word: c means constant, a means
        // array, t means transposed, no m and no t means vector, and a digit gives the fixed size.
        // The word "-" gives false everywhere except vector.
        for (int i = 0; i < 3; ++i) {
            std::string w;
            in >> w;
            auto has = [&](const char* c) { return w.find(c) != std::string::npos; };
            EXPECT_EQ(s.m_isConst[i], has("c")) << i;
            EXPECT_EQ(s.m_isVectorObj[i], !has("m") && !has("t")) << i;
            EXPECT_EQ(s.m_isArray[i], has("a")) << i;
            EXPECT_EQ(s.m_isTransposed[i], has("t")) << i;
            unsigned size = has("2") ? 2 : has("3") ? 3 : has("4") ? 4 : 0;
            EXPECT_EQ(s.m_objSize[i], size) << i;
        }
        EXPECT_EQ(s.m_isVector, r.isVector);
        EXPECT_EQ(s.m_useCount, r.useCount);
        EXPECT_EQ(s.m_isPointer, r.isPointer);
        EXPECT_EQ(s.m_useStride, r.useStride);
        EXPECT_EQ(s.m_isQuad, r.isQuad);
        EXPECT_EQ(s.m_fixedSize, r.fixedSize);
        EXPECT_EQ(s.m_srcLayout, r.src);
        EXPECT_EQ(s.m_dstLayout, r.dst);
        EXPECT_EQ(s.m_type, r.type);
    }
}

// A transposed object counts as a matrix even though its name has no m.
TEST(ZqmGrammar, TransposedObjectsAreMatrices)
{
    zqmNameShape s;
    s.parse("tvkmAdd_tama_32f");
    EXPECT_TRUE(s.m_isTransposed[0]);
    EXPECT_FALSE(s.m_isVectorObj[0]);
    EXPECT_FALSE(s.m_isTransposed[1]);
}

// Going by the expected order, the base decides first, then the objects, then the type and the
// layout. So mm_32f_P sorts before mm_64f, and an empty layout sorts before P.
TEST(ZqmGrammar, SortOrderOfMatrixNames)
{
    std::vector<std::string> names
        = {"tvkmAdd_mm_64f", "tvkmAdd_mm_32f_P", "tvkmAdd_mm_32f", "tvkmAdd_tm_32f"};
    auto less
        = [](const std::string& a, const std::string& b) { return zqmCompareFunc(a.c_str(), b.c_str()) < 0; };
    std::sort(names.begin(), names.end(), less);
    EXPECT_EQ(names,
        (std::vector<std::string>{"tvkmAdd_mm_32f", "tvkmAdd_mm_32f_P", "tvkmAdd_mm_64f", "tvkmAdd_tm_32f"}));

    // Objects by list index: absent < constant < matrix < transposed < vector
    // < fixed sizes < arrays; the base decides before everything.
    std::vector<std::string> byObject = {"tvkmAdd_vava_32f", "tvkmAdd_m_32f", "tvkmAdd_mc_32f",
        "tvkmAdd_m4_32f", "tvkmAdd_mv_32f", "tvkmAbs_va_64f", "tvkmAdd_mt_32f", "tvkmAdd_32f"};
    std::sort(byObject.begin(), byObject.end(), less);
    EXPECT_EQ(byObject,
        (std::vector<std::string>{"tvkmAbs_va_64f", "tvkmAdd_32f", "tvkmAdd_m_32f", "tvkmAdd_mc_32f",
            "tvkmAdd_mt_32f", "tvkmAdd_mv_32f", "tvkmAdd_m4_32f", "tvkmAdd_vava_32f"}));
    // Identical names compare equal, and layout L sorts before P.
    EXPECT_EQ(zqmCompareFunc("tvkmAdd_mm_32f", "tvkmAdd_mm_32f"), 0);
    EXPECT_LT(zqmCompareFunc("tvkmAdd_mm_32f_L", "tvkmAdd_mm_32f_P"), 0);
}

// With both types present, the result is the difference of the type codes; when only one is
// present, the result is -1 or 1. "32fc" lies 1024 codes above "32f", and "32", being digits only,
// counts as no type.
TEST(ZqmGrammar, CompareTypesByCode)
{
    EXPECT_EQ(compareTypes("", ""), 0);
    EXPECT_EQ(compareTypes("", "32f"), -1);
    EXPECT_EQ(compareTypes("32f", ""), 1);
    EXPECT_EQ(compareTypes("32f", "64f"), 544 - 576);
    EXPECT_EQ(compareTypes("32fc", "32f"), 1024);
    EXPECT_EQ(compareTypes("32", "16s"), -1);  // digits only: no type
}

}  // namespace
