#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bqParamTestSupport.h"
#include "engine/bqDefault.h"
#include "support/bqException.h"

namespace {

// Runs translate and gives back the exception's info text ("" when none).
struct IntCase {
    char const* text;
    bool ok;
    int value;
};

TEST(bqDefaultInt, AcceptsDecimalAndHexAndRejectsNonNumbers)
{
    IntCase const cases[] = {
        {"12", true, 12},
        {"-7", true, -7},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {" 42", true, 42},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"x12", false, 0},
        {"-", false, 0},
    };
    for (IntCase const& c : cases) {
        bqDefault<int> parm(99, "NumLoops", "");
        std::string const error = translateError(parm, c.text);
        if (c.ok) {
            EXPECT_EQ("", error) << c.text;
            EXPECT_EQ(c.value, parm.value()) << c.text;
        } else {
            EXPECT_EQ(std::string("Invalid value of NumLoops = ") + c.text, error);
            EXPECT_EQ(99, parm.value()) << "a bad text keeps the value: " << c.text;
        }
    }
}

TEST(bqDefaultInt, WritesDecimal)
{
    bqDefault<int> parm(-15, "Accuracy", "Accuracy, %");
    EXPECT_STREQ("-15", parm.valueString().c_str());
    EXPECT_STREQ("Accuracy = -15", parm.description().c_str());
    EXPECT_STREQ("Accuracy, %", parm.prompt().c_str());
}

struct UnsignedCase {
    char const* text;
    bool ok;
    unsigned value;
};

TEST(bqTextForms, UnsignedRefusesNegativeAndTooLargeNumbersInsteadOfWrapping)
{
    UnsignedCase const cases[] = {
        {"160", true, 160u},
        {"4294967295", true, 4294967295u},
        {"0xFFFFFFFF", true, 4294967295u},
        {"-1", false, 0u},
        {"-3", false, 0u},
        {"4294967296", false, 0u},
        {"99999999999", false, 0u},
        {"nope", false, 0u},
    };
    for (UnsignedCase const& c : cases) {
        bqString text(c.text);
        unsigned v = 7;
        bqReadValue(v, text);
        EXPECT_EQ(!c.ok, text.isError()) << c.text;
        // A refused text leaves the value as it was.
        EXPECT_EQ(c.ok ? c.value : 7u, v) << c.text;
    }
    EXPECT_STREQ("4294967295", bqValueText(4294967295u).c_str());
}

// A number is the whole text, blanks around it aside: taking the leading
// digits of "1e3" or "5.9" would run something other than what was asked.
TEST(bqTextForms, ANumberIsTheWholeTextOrRefused)
{
    struct {
        char const* text;
        int value;
    } const taken[] = {{" 7 ", 7}, {"\t+8\t", 8}, {" 0x10", 16}, {"0X1f ", 31}};
    char const* const refused[]
        = {"1e3", "1e400", "5abc", "5.9", "5.", "3 4", "0x", "0x1G", "-0x10", "+", "", "  "};
    auto check = [](char const* text, bool ok, int value) {
        bqString itext(text);
        int i = 99;
        bqReadValue(i, itext);
        EXPECT_EQ(!ok, itext.isError()) << "int: " << text;
        EXPECT_EQ(ok ? value : 99, i) << "int: " << text;
        bqString utext(text);
        unsigned u = 99;
        bqReadValue(u, utext);
        EXPECT_EQ(!ok, utext.isError()) << "unsigned: " << text;
        EXPECT_EQ(ok ? unsigned(value) : 99u, u) << "unsigned: " << text;
    };
    for (auto const& c : taken)
        check(c.text, true, c.value);
    for (char const* text : refused)
        check(text, false, 0);
}

struct SizeCase {
    char const* text;
    bool ok;
    int width;
    int height;
};

TEST(bqTextForms, SizeAcceptsTheFourFormsAndRejectsTheRest)
{
    SizeCase const cases[] = {
        {"10x20", true, 10, 20},
        {"10 20", true, 10, 20},
        {"(10,20)", true, 10, 20},
        {"{10, 20}", true, 10, 20},
        {" 3x3 ", true, 3, 3},
        {"4x5x6", false, 4, 5},  // a third number is not dropped without a word
        {"3x3x3", false, 3, 3},
        {"1.5x2", false, 0, 2},
        {"2x3.5", false, 2, 0},
        {"10ax20", false, 0, 20},
        {"3X3", false, 3, 0},  // upper-case X is no separator: one word
        {"7", false, 7, 0},
        {"0x5", false, 0, 5},  // splits into 0 and 5: width not above 0
        {"5x0", false, 5, 0},
        {"-2x5", false, -2, 5},
        {"ax5", false, 0, 5},
        {"", false, 0, 0},
        {"(,)", false, 0, 0},
    };
    for (SizeCase const& c : cases) {
        bqString text(c.text);
        TvkiSize size{-1, -1};
        size << text;
        EXPECT_EQ(!c.ok, text.isError()) << c.text;
        EXPECT_EQ(c.width, size.width) << c.text;
        EXPECT_EQ(c.height, size.height) << c.text;
    }
}

TEST(bqTextForms, SizeIsWrittenWidthTimesHeight)
{
    bqString text("size ");
    text << TvkiSize{10, 20};
    EXPECT_STREQ("size 10x20", text.c_str());
    EXPECT_STREQ("3x7", bqValueText(TvkiSize{3, 7}).c_str());
}

class MethodParm : public ::testing::Test {
protected:
    MethodParm() : method(1, "Method", "")
    {
        method[0] = "Auto";
        method[1] = "Manual";
        method[2] = "Statistic";
        method[3] = "Iterative";
    }
    bqMapDefault<int> method;
};

TEST_F(MethodParm, SelectsTheFirstNameThatBeginsWithTheText)
{
    struct {
        char const* text;
        int value;
    } const cases[] = {
        {"s", 2},
        {"AUTO", 0},
        {"iter", 3},
        {"MaN", 1},
        {"Statistic", 2},
        {"", 0},
    };
    for (auto const& c : cases) {
        method.m_value = 1;
        EXPECT_EQ("", translateError(method, c.text)) << c.text;
        EXPECT_EQ(c.value, method.value()) << c.text;
    }
}

TEST_F(MethodParm, RejectsATextThatBeginsNoName)
{
    method.m_value = 2;
    for (char const* text : {"x", "autox", "Statistics"}) {
        EXPECT_EQ(std::string("Invalid value of Method = ") + text, translateError(method, text));
        EXPECT_EQ(2, method.value()) << text;
    }
}

TEST_F(MethodParm, TextsNameTheValues)
{
    EXPECT_STREQ("Auto|Manual|Statistic|Iterative", method.validString().c_str());
    EXPECT_STREQ("Manual", method.valueString().c_str());
    EXPECT_STREQ("Manual", method.defaultString().c_str());
    EXPECT_STREQ("Method {Auto|Manual|Statistic|Iterative}", method.prompt().c_str());
    method.m_value = 7;  // not in the table
    EXPECT_STREQ("", method.valueString().c_str());
}

TEST_F(MethodParm, IndexingAKnownValueRenamesIt)
{
    method[2] = "Stat";
    EXPECT_EQ(4, method.m_mapValues.count());
    EXPECT_STREQ("Auto|Manual|Stat|Iterative", method.validString().c_str());
}

TEST(bqMapDefaultBool, YesNoTable)
{
    bqMapDefault<bool> parm(true, "MisalignFirstVectorOnly", "");
    parm[true] = "yes";
    parm[false] = "no";
    parm.translate("N");
    EXPECT_FALSE(parm.value());
    EXPECT_STREQ("no", parm.valueString().c_str());
    EXPECT_EQ("Invalid value of MisalignFirstVectorOnly = maybe", translateError(parm, "maybe"));
    EXPECT_FALSE(parm.value());
}

TEST(bqDefaultNSC, HasNoTextFormAndTakesEveryTextAsDefault)
{
    bqDefault_NSC<int> parm(5, "bare", "");
    EXPECT_STREQ("", parm.valueString().c_str());
    parm.translate("anything");
    EXPECT_EQ(0, parm.value());
    parm.m_value = 4;
    parm.reset();
    EXPECT_EQ(0, parm.value());
    EXPECT_FALSE(parm.m_hasValue);
}

TEST(bqDefaultDeprecation, MatchesTheCurrentValueByText)
{
    bqDefault<int> parm(8, "stride", "");
    EXPECT_FALSE(parm.isDeprecatedParm());
    parm.m_deprecatedInUse = true;
    EXPECT_FALSE(parm.setDeprecatedFlag(true));
    EXPECT_FALSE(parm.m_deprecatedInUse) << "no deprecated values clears the flag";

    parm.m_deprecatedValues.append(4);
    parm.m_replacements.append("four");
    parm.m_deprecatedValues.append(8);
    parm.m_replacements.append("eight");
    EXPECT_TRUE(parm.isDeprecatedParm());
    EXPECT_TRUE(parm.setDeprecatedFlag(true));
    EXPECT_TRUE(parm.m_deprecatedInUse);
    EXPECT_STREQ("eight", parm.m_replacement.c_str());

    EXPECT_FALSE(parm.setDeprecatedFlag(false));
    EXPECT_FALSE(parm.m_deprecatedInUse);

    parm.m_value = 16;
    EXPECT_FALSE(parm.setDeprecatedFlag(true));
    EXPECT_FALSE(parm.m_deprecatedInUse);
}

// A setting that bounds its value the way the alignment settings do.
class ModuloSetting : public bqDefault<int> {
public:
    ModuloSetting() : bqDefault<int>(0, "VectorAlign", "") { }
    int validItem(bqString text) override { return bqDefault<int>::validItem(text) % 64; }
};

TEST(bqDefaultInt, TranslateGoesThroughTheOverridableItemCheck)
{
    ModuloSetting parm;
    parm.translate("65");
    EXPECT_EQ(1, parm.value());
    EXPECT_EQ("Invalid value of VectorAlign = z", translateError(parm, "z"));
    EXPECT_EQ(1, parm.value());
}

}  // namespace
