/*
 * Tests zqFunc, which splits a library function name into a prefix, a base name, a type token and
 * a descriptor, and from those parts derives operand types, the channels of image descriptors,
 * option flags and a sort order. Each test builds a zqFunc from a name and compares its accessors
 * with tables of expected values; the numeric type codes are the ones the class returns and are
 * only compared for equality. Prefix hooks change the operand types or channels of certain base
 * names, and only under their own prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/zqFunc.h"

namespace {

// One expected split: the name, its prefix, base, type token and descriptor, and the three types
// parseFunction gives.
struct SplitRow {
    const char* name;
    const char* prefix;
    const char* base;
    const char* types;
    const char* descr;
    const char* t1;
    const char* t2;
    const char* t3;
};

// "tvkm" names keep everything up to the type token as the base and have an empty prefix, while
// "tvks" and "tvki" are split off as the prefix. A token with fewer than three types repeats its
// last one: "16s32f" gives 16s, 32f, 32f. A name with no type token keeps the whole text as its
// base, with empty types and descriptor.
const SplitRow kSplits[] = {
    {"tvkmAdd_vava_32f_P", "", "tvkmAdd_vava", "32f", "P", "32f", "32f", "32f"},
    {"tvkmAdd_vava_32f", "", "tvkmAdd_vava", "32f", "", "32f", "32f", "32f"},
    {"tvkmMul_mva_32f_L", "", "tvkmMul_mva", "32f", "L", "32f", "32f", "32f"},
    {"tvksAdd_16s32f_Sfs", "tvks", "Add", "16s32f", "Sfs", "16s", "32f", "32f"},
    {"tvkiCopy_8u_C3P3R", "tvki", "Copy", "8u", "C3P3R", "8u", "8u", "8u"},
    {"tvksConv_8u16s32f", "tvks", "Conv", "8u16s32f", "", "8u", "16s", "32f"},
    {"tvksX_32fc16s", "tvks", "X", "32fc16s", "", "32fc", "16s", "16s"},
    // A part without a letter after its digits is no type token.
    {"tvkmMul_3x3_32_64f", "", "tvkmMul_3x3_32", "64f", "", "64f", "64f", "64f"},
    {"tvkmGetLibVersion", "", "tvkmGetLibVersion", "", "", "", "", ""},
    {"tvkmCopy_ma_mb", "", "tvkmCopy_ma_mb", "", "", "", "", ""},
    // The prefix counts only at the start.
    {"xtvksAdd_32f", "", "xtvksAdd", "32f", "", "32f", "32f", "32f"},
    // The data vectors' own type texts.
    {"_32f_", "", "", "32f", "", "32f", "32f", "32f"},
    {"_16s_C3", "", "", "16s", "C3", "16s", "16s", "16s"},
};

TEST(ZqFunc, SplitsNamesIntoParts)
{
    for (const SplitRow& row : kSplits) {
        SCOPED_TRACE(row.name);
        zqFunc f(row.name);
        EXPECT_STREQ(f.prefix().c_str(), row.prefix);
        EXPECT_STREQ(f.baseName().c_str(), row.base);
        EXPECT_STREQ(f.typeName().c_str(), row.types);
        EXPECT_STREQ(f.descrName().c_str(), row.descr);
        bqString base, t1, t2, t3, descr;
        // parseFunction also fills its own base and descr, but only the three types are checked.
        f.parseFunction(base, t1, t2, t3, descr);
        EXPECT_STREQ(t1.c_str(), row.t1);
        EXPECT_STREQ(t2.c_str(), row.t2);
        EXPECT_STREQ(t3.c_str(), row.t3);
    }
}

TEST(ZqFunc, TypeTokenLength)
{
    struct {
        const char* text;
        int len;
    } rows[] = {{"32f", 3}, {"32fc", 4}, {"16s32f", 3}, {"8u", 2}, {"32", 0}, {"", 0}, {"x32f", 0},
        {"3x3", 0}, {"24u", 3}, {"32c", 0}, {"64fcx", 4}};
    for (auto& r : rows)
        EXPECT_EQ(lenOfType(r.text), r.len) << r.text;
}

TEST(ZqFunc, OperandTypes)
{
    // Each row gives the codes of the first and second source and destination. A one-type name
    // gives the same code to all four unless a prefix hook steps in, as Real, PolarToCart,
    // RealToCplx, DotProd, GoertzTwo, Sum, Copy and CompareEq do under tvks or tvki. "16s32f"
    // splits sources from destinations, and "8u16s32f" gives the second source its middle type.
    struct {
        const char* name;
        zqType src, src2, dst, dst2;
    } rows[] = {
        {"tvksFoo_16s32f", 272, 272, 544, 544},
        {"tvksFoo_8u16s32f", 8, 272, 544, 544},
        {"tvkmAdd_mm_64f", 576, 576, 576, 576},
        {"tvksReal_32fc", 1568, 1568, 544, 544},
        {"tvksPolarToCart_32fc", 544, 544, 1568, 1568},
        {"tvksRealToCplx_32f", 544, 544, 1568, 1568},
        {"tvksDotProd_32f32fc", 544, 1568, 1568, 1568},
        {"tvksGoertzTwo_32f", 544, 544, 1568, 1568},
        {"tvkiSum_8u", 8, 8, 576, 576},
        {"tvkiCopy_32f", 544, 8, 544, 544},
        {"tvkiCompareEq_32f", 544, 544, 8, 8},
        // The hooks belong to their prefix only.
        {"tvkmReal_32fc", 1568, 1568, 1568, 1568},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        zqFunc f(r.name);
        EXPECT_EQ(f.srcType(), r.src);
        EXPECT_EQ(f.src2Type(), r.src2);
        EXPECT_EQ(f.dstType(), r.dst);
        EXPECT_EQ(f.dst2Type(), r.dst2);
        // Position 3 gives 0 in every row.
        EXPECT_EQ(f.type(zqArg(3)), 0);
    }
}

TEST(ZqFunc, TypeByPosition)
{
    zqFunc single("tvkmAdd_mm_32f");
    EXPECT_EQ(single.type(0), 544);
    EXPECT_EQ(single.type(2), 544);
    EXPECT_EQ(single.type(4), 0);
    // type(0) prefers a type text inside the base name; 64u is not looked for.
    EXPECT_EQ(zqFunc("tvksConvert32s_8u").type(0), 288);
    // Since the base text "64u" is skipped, type(0) falls back to the token's 8u, the same 8 that
    // tvkiSum_8u's source gets above.
    EXPECT_EQ(zqFunc("tvksConvert64u_8u").type(0), 8);
    // No type token: positions give 0, the base name may still name a type.
    zqFunc none("tvkmCopy_ma_mb");
    EXPECT_EQ(none.type(1), 0);
    EXPECT_EQ(none.type(3), 0);
    EXPECT_EQ(none.type(0), 0);
    // "64fc" inside the base yields a code even though the name has no type token.
    EXPECT_EQ(zqFunc("tvkmNorm64fc_x").type(0), 1600);
}

TEST(ZqFunc, ChannelsOfImageDescriptors)
{
    // Each row holds the descriptor text, channel count, alpha flag, plane flag and tvkChannels
    // value, each for the source and the destination.
    struct {
        const char* name;
        const char* src;
        const char* dst;
        int nsrc, ndst;
        bool asrc, adst;
        bool psrc, pdst;
        int tsrc, tdst;
    } rows[] = {
        {"tvkiCopy_8u_C3P3R", "C3", "P3", 3, 3, false, false, false, true, 3, 6},
        {"tvkiCopy_8u_AC4R", "AC4", "AC4", 4, 4, true, true, false, false, 9, 9},
        {"tvkiCopy_8u_C3R", "C3", "C3", 3, 3, false, false, false, false, 3, 3},
        // A plane letter without digit later turns the token's C into P.
        {"tvkiSplit_8u_C3PR", "P3", "P3", 3, 3, false, false, true, true, 6, 6},
        {"tvkmAdd_vava_32f_P", "", "", 0, 0, false, false, false, false, 0, 0},
        {"tvkmAdd_vava_32f_L", "", "", 0, 0, false, false, false, false, 0, 0},
        {"tvkiFoo_8u_C7R", "", "", 0, 0, false, false, false, false, 0, 0},
    };
    // The second source and destination must match the first ones, and channels(zqArg(16)) is 1 in
    // every row. The unknown C7 and the vector descriptors P and L give empty names and zero
    // counts.
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        zqFunc f(r.name);
        EXPECT_STREQ(f.channelsName(1).c_str(), r.src);
        EXPECT_STREQ(f.channelsName(2).c_str(), r.dst);
        EXPECT_STREQ(f.channelsName(zqArgSrc2).c_str(), r.src);
        EXPECT_STREQ(f.channelsName(zqArgDst2).c_str(), r.dst);
        EXPECT_EQ(f.channels(zqArgSrc), r.nsrc);
        EXPECT_EQ(f.channels(zqArgDst), r.ndst);
        EXPECT_EQ(f.channels(2), r.ndst);
        EXPECT_EQ(f.channels(zqArg(16)), 1);
        EXPECT_EQ(f.alpha(1), r.asrc);
        EXPECT_EQ(f.alpha(2), r.adst);
        EXPECT_EQ(f.plane(1), r.psrc);
        EXPECT_EQ(f.plane(2), r.pdst);
        EXPECT_EQ(f.tvkChannels(1), r.tsrc);
        EXPECT_EQ(f.tvkChannels(2), r.tdst);
    }
    // The Compare hook forces one destination channel (not in channels(int)).
    zqFunc cmp("tvkiCompare_8u_C3R");
    EXPECT_EQ(cmp.dstChannels(), 1);
    EXPECT_EQ(cmp.channels(2), 3);
}

TEST(ZqFunc, PlaneFlagsFromLetterOrder)
{
    struct {
        const char* descr;
        bool src, dst;
    } rows[] = {{"C3R", false, false}, {"P3R", true, true}, {"C3P3R", false, true}, {"P3C3R", true, false}};
    for (auto& r : rows) {
        zqFunc f(bqString("tvkiCopy_8u_") + r.descr);
        EXPECT_EQ(f.srcPlane(), r.src) << r.descr;
        EXPECT_EQ(f.dstPlane(), r.dst) << r.descr;
    }
}

TEST(ZqFunc, OptionFlags)
{
    zqFunc f("tvkiAdd_8u_C1IRSfs");
    EXPECT_TRUE(f.roi());
    EXPECT_TRUE(f.scale());
    EXPECT_TRUE(f.inplace());
    EXPECT_FALSE(f.mask());
    EXPECT_FALSE(f.coi());
    EXPECT_TRUE(zqFunc("tvkiMean_8u_C3CMR").coi());
    EXPECT_TRUE(zqFunc("tvkiMean_8u_C3C").coi());
    EXPECT_TRUE(zqFunc("tvkiMean_8u_C3CMR").mask());
}

TEST(ZqFunc, CompareOrdersNames)
{
    // Sorted: base first, then type code (real before complex), then the
    // descriptor with in-place and alpha variants last.
    std::vector<std::string> names = {"tvksAdd_32fc", "tvkiAdd_8u_C1IR", "tvkiAdd_8u_AC4R", "tvkiAdd_8u_C3R",
        "tvksAdd_32f", "tvksAdd_16s", "tvkmAdd_mm_32f", "tvksAdd", "tvkiAdd_8u_C1R"};
    // compare is negative when a sorts first; each comparison builds both zqFunc objects anew from
    // the strings.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return zqFunc(a.c_str()).compare(zqFunc(b.c_str())) < 0;
    });
    std::vector<std::string> expected = {"tvkiAdd_8u_C1R", "tvkiAdd_8u_C3R", "tvkiAdd_8u_AC4R",
        "tvkiAdd_8u_C1IR", "tvkmAdd_mm_32f", "tvksAdd", "tvksAdd_16s", "tvksAdd_32f", "tvksAdd_32fc"};
    EXPECT_EQ(names, expected);
    // Only the first type token counts.
    EXPECT_EQ(zqFunc::compareTypes("16s32f", "16s64f"), 0);
    // compareTypes returns signed values, not only -1, 0 and 1: 32f against 32fc gives -1024, an
    // empty token sorts before 8u, and a text with no type token ("32") sorts after 8u.
    EXPECT_EQ(zqFunc::compareTypes("32f", "32fc"), -1024);
    EXPECT_EQ(zqFunc::compareTypes("", "8u"), -1);
    EXPECT_EQ(zqFunc::compareTypes("8u", "32"), 1);
}

}  // namespace
