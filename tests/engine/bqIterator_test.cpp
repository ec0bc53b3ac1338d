#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bqParamTestSupport.h"
#include "engine/bqIterator.h"
#include "support/bqException.h"

namespace {

// Every value of one pass: firstValue(), then nextValue() until false.
template <class T, class P> std::vector<T> pass(P& parm, int limit = 1000)
{
    std::vector<T> values;
    for (bool more = parm.firstValue(); more && limit-- > 0; more = parm.nextValue())
        values.push_back(parm.value());
    return values;
}

typedef std::vector<int> Ints;
typedef std::vector<unsigned> Uints;

bqIterator<unsigned> lengthParm()
{
    bqIterator<unsigned> length;
    length.init("length");
    for (unsigned v : {3u, 4u, 5u, 6u, 10u, 20u, 80u, 160u})
        length.add(v);
    return length;
}

TEST(bqIteratorList, StepsThroughItsValuesAndStartsAgain)
{
    bqIterator<unsigned> length = lengthParm();
    EXPECT_STREQ("3; 4; 5; 6; 10; 20; 80; 160", length.defaultString().c_str());
    EXPECT_STREQ("length = 3; 4; 5; 6; 10; 20; 80; 160", length.description().c_str());

    ASSERT_TRUE(length.firstValue());
    EXPECT_EQ(3u, length.value());
    ASSERT_TRUE(length.nextValue());
    EXPECT_EQ(4u, length.value());
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(length.nextValue());
    EXPECT_EQ(160u, length.value());
    EXPECT_FALSE(length.nextValue());
    EXPECT_EQ(0u, length.value()) << "after the last value the value is T()";
    EXPECT_FALSE(length.m_hasValue);
    ASSERT_TRUE(length.nextValue()) << "a further nextValue starts again";
    EXPECT_EQ(3u, length.value());
}

TEST(bqIteratorList, EmptyListGivesNoValue)
{
    bqIterator<int> parm;
    parm.init("empty");
    EXPECT_FALSE(parm.firstValue());
    EXPECT_FALSE(parm.nextValue() && parm.nextValue());
    EXPECT_STREQ("", parm.defaultString().c_str());
}

struct ListCase {
    char const* text;
    Ints values;
};

TEST(bqIteratorList, TranslateSplitsAtSemicolonsOnly)
{
    ListCase const cases[] = {
        {"3; 4; 5", {3, 4, 5}},
        {"3;;4", {3, 4}},
        {"5; 5; 0x10", {5, 5, 16}},  // duplicates kept, order kept
        {" -1 ;", {-1}},
        {"7", {7}},
        {" 0x10 ; +2", {16, 2}},
    };
    for (ListCase const& c : cases) {
        bqIterator<int> parm;
        parm.init("n");
        EXPECT_EQ("", translateError(parm, c.text)) << c.text;
        EXPECT_EQ(c.values, pass<int>(parm)) << c.text;
    }
}

TEST(bqIteratorList, BadTextKeepsTheOldValues)
{
    struct {
        char const* text;
        char const* error;
    } const cases[] = {
        {"", "Empty iterator definition"},
        {";", "Empty iterator definition"},
        {";;;", "Empty iterator definition"},
        {"3; x; 5", "Invalid value of length = x"},
        // An item is one number and nothing more: blanks do not separate
        // items, and no leading number is taken alone.
        {"3 4 5", "Invalid value of length = 3 4 5"},
        {"8; 16x", "Invalid value of length = 16x"},
        {"3; 4.5", "Invalid value of length = 4.5"},
        {"3; 1e3", "Invalid value of length = 1e3"},
        {"3x3", "Invalid value of length = 3x3"},
    };
    for (auto const& c : cases) {
        bqIterator<unsigned> length = lengthParm();
        EXPECT_EQ(c.error, translateError(length, c.text)) << c.text;
        EXPECT_EQ((Uints{3, 4, 5, 6, 10, 20, 80, 160}), pass<unsigned>(length)) << c.text;
    }
}

TEST(bqIteratorList, SizeValues)
{
    bqIterator<TvkiSize> size;
    size.init("size");
    size.translate("3x3; 10x20; (20,10)");
    EXPECT_STREQ("3x3; 10x20; 20x10", size.defaultString().c_str());
    ASSERT_TRUE(size.firstValue());
    ASSERT_TRUE(size.nextValue());
    EXPECT_EQ(10, size.value().width);
    EXPECT_EQ(20, size.value().height);
    EXPECT_STREQ("10x20", size.valueString().c_str());

    EXPECT_EQ("Invalid value of size = 3X3", translateError(size, "4x4; 3X3"));
    EXPECT_EQ("Invalid value of size = 3x3x3", translateError(size, "4x4; 3x3x3"));
    EXPECT_STREQ("3x3; 10x20; 20x10", size.defaultString().c_str());
}

TEST(bqIteratorList, TranslateRestartsTheIteration)
{
    bqIterator<int> parm;
    parm.init("n");
    parm.translate("1; 2; 3");
    ASSERT_TRUE(parm.firstValue());
    ASSERT_TRUE(parm.nextValue());
    EXPECT_EQ(2, parm.value());

    parm.translate("7; 8");  // the node of 2 is freed here
    EXPECT_FALSE(parm.m_hasValue);
    EXPECT_EQ(bqIterator<int>::kNoPosition, parm.m_current);
    EXPECT_EQ(2, parm.value()) << "the value itself is left as it was";
    ASSERT_TRUE(parm.nextValue());
    EXPECT_EQ(7, parm.value());
    ASSERT_TRUE(parm.nextValue());
    EXPECT_EQ(8, parm.value());
    EXPECT_FALSE(parm.nextValue());
}

TEST(bqIteratorList, CopyTakesValuesAndPositionButNoNodes)
{
    bqIterator<unsigned> length = lengthParm();
    length.m_flags = 2;
    ASSERT_TRUE(length.firstValue());
    ASSERT_TRUE(length.nextValue());

    bqIterator<unsigned> copy(length);
    EXPECT_TRUE(copy.m_hasValue);
    EXPECT_EQ(1, copy.m_current);
    EXPECT_EQ(4u, copy.value());
    EXPECT_EQ(2, copy.m_flags);
    EXPECT_STREQ("length", copy.m_name.c_str());

    bqIterator<unsigned> assigned;
    assigned.init("other");
    assigned.add(1);
    ASSERT_TRUE(assigned.firstValue());
    assigned = length;
    EXPECT_EQ(1, assigned.m_current);
    EXPECT_STREQ("length", assigned.m_name.c_str());

    length.reset();  // frees the source's nodes
    EXPECT_EQ((Uints{3, 4, 5, 6, 10, 20, 80, 160}), pass<unsigned>(copy));
    EXPECT_EQ((Uints{3, 4, 5, 6, 10, 20, 80, 160}), pass<unsigned>(assigned));
}

// Saving a parameter partway through its values and putting it back is a
// plain copy each way: the restored one goes on with the next value, and
// neither copy disturbs the other.
TEST(bqIteratorList, ACopyContinuesWhereItsSourceWas)
{
    bqIterator<unsigned> length = lengthParm();
    ASSERT_TRUE(length.firstValue());
    ASSERT_TRUE(length.nextValue());
    ASSERT_TRUE(length.nextValue());  // at 5

    bqIterator<unsigned> saved = length;
    length.init("length");  // narrowed meanwhile
    length.add(3);
    ASSERT_TRUE(length.firstValue());
    EXPECT_FALSE(length.nextValue());

    length = saved;
    EXPECT_EQ(5u, length.value());
    std::vector<unsigned> rest;
    while (length.nextValue())
        rest.push_back(length.value());
    EXPECT_EQ((Uints{6, 10, 20, 80, 160}), rest);

    // The saved copy still stands at 5, and a copy taken at the end starts
    // over.
    ASSERT_TRUE(saved.nextValue());
    EXPECT_EQ(6u, saved.value());
    bqIterator<unsigned> atEnd = length;
    EXPECT_FALSE(atEnd.m_hasValue);
    ASSERT_TRUE(atEnd.nextValue());
    EXPECT_EQ(3u, atEnd.value());
}

TEST(bqIteratorList, InitRedeclaresInPlace)
{
    bqIterator<int> parm;
    parm.init("a");
    parm.add(5);
    parm.m_input = false;
    parm.m_flags = 2;
    parm.m_deprecatedInUse = true;
    ASSERT_TRUE(parm.firstValue());

    parm.init("b");
    EXPECT_STREQ("b", parm.m_name.c_str());
    EXPECT_STREQ("b", parm.m_description.c_str());
    EXPECT_TRUE(parm.m_input);
    EXPECT_EQ(0, parm.m_flags);
    EXPECT_FALSE(parm.m_deprecatedInUse);
    EXPECT_FALSE(parm.m_hasValue);
    EXPECT_EQ(0, parm.value());
    EXPECT_EQ(0, parm.count());
}

// ---- step form ----------------------------------------------------------

struct StepCase {
    char const* text;
    Ints values;
};

TEST(bqStepIterator, StepFormsInBothDirectionsWithEachOperation)
{
    StepCase const cases[] = {
        {"2; 250; *5", {2, 10, 50, 250}},
        {"2 250 *5", {2, 10, 50, 250}},
        {"2;250;*5", {2, 10, 50, 250}},
        {"10; 1; -3", {10, 7, 4, 1}},
        {"1; 10; +4", {1, 5, 9}},
        {"-2; -250; *5", {-2, -10, -50, -250}},
        {"10; 1; +-3", {10, 7, 4, 1}},
        {"1; 10; --4", {1, 5, 9}},
        {"5; 5; +1", {5}},
        {"1; 9; *3", {1, 3, 9}},
        {"3; 100; *0x10", {3, 48}},
    };
    for (StepCase const& c : cases) {
        bqStepIterator<int> count;
        count.init("count");
        EXPECT_EQ("", translateError(count, c.text)) << c.text;
        EXPECT_TRUE(count.isStepForm()) << c.text;
        EXPECT_EQ(c.values, pass<int>(count)) << c.text;
        EXPECT_EQ(c.values, pass<int>(count)) << "second pass: " << c.text;
    }
}

TEST(bqStepIterator, ValueAfterTheEndIsTheFirstBeyondTheLimit)
{
    bqStepIterator<int> count;
    count.init("count");
    count.translate("1; 10; +4");
    pass<int>(count);
    EXPECT_EQ(13, count.value());
    EXPECT_TRUE(count.nextValue());
    EXPECT_EQ(1, count.value());
}

TEST(bqStepIterator, BadStepFormsKeepThePreviousForm)
{
    struct {
        char const* text;
        char const* error;
    } const cases[] = {
        {"1; 2; -5", "Conflict between iterator limits and operation"},
        {"5; 5; -1", "Conflict between iterator limits and operation"},
        {"1; 5; +0", "Conflict between iterator limits and operation"},
        {"5; 1; +3", "Conflict between iterator limits and operation"},
        {"1; 5; *1", "Conflict between iterator limits and operation"},
        {"0; 5; *2", "Conflict between iterator limits and operation"},
        {"-1; 5; *2", "Conflict between iterator limits and operation"},
        {"-1; -5; *-2", "Conflict between iterator limits and operation"},
        {"a; 5; +1", "Invalid first value = a"},
        {"1; b; +1", "Invalid last value = b"},
        {"1; 5; +z", "Invalid step = z"},
        {"2.5; 250; *5", "Invalid first value = 2.5"},
        {"2; 2.5e2; *5", "Invalid last value = 2.5e2"},
        {"2; 250; *5abc", "Invalid step = 5abc"},
        {"2; 250; *1e1", "Invalid step = 1e1"},
        {"2; 250; x5", "Invalid value of count = x5"},  // no step form: list item fails
        {"", "Empty iterator definition"},
    };
    for (auto const& c : cases) {
        bqStepIterator<int> count;
        count.init("count");
        count.translate("2; 250; *5");
        EXPECT_EQ(c.error, translateError(count, c.text)) << c.text;
        EXPECT_TRUE(count.isStepForm()) << c.text;
        EXPECT_EQ((Ints{2, 10, 50, 250}), pass<int>(count)) << c.text;
    }
}

TEST(bqStepIterator, ListFormAndBackToStepForm)
{
    bqStepIterator<int> count;
    count.init("count");
    count.translate("2; 250; *5");
    count.translate("3; 4");
    EXPECT_FALSE(count.isStepForm());
    EXPECT_EQ((Ints{3, 4}), pass<int>(count));
    EXPECT_STREQ("3; 4", count.defaultString().c_str());
    EXPECT_STREQ("count = 3; 4", count.description().c_str());
    EXPECT_STREQ("count", count.prompt().c_str());

    // Three words, but "5" is no operation: one list item, and no number.
    EXPECT_EQ("Invalid value of count = 3 4 5", translateError(count, "3 4 5"));
    EXPECT_FALSE(count.isStepForm());
    EXPECT_EQ((Ints{3, 4}), pass<int>(count));

    count.translate("1; 2; +1");
    EXPECT_EQ((Ints{1, 2}), pass<int>(count));
}

TEST(bqStepIterator, Texts)
{
    bqStepIterator<int> count;
    count.init("count");
    count.m_first = 2;
    count.m_last = 250;
    count.m_step = 5;
    count.m_operation = STEP_MUL;
    count.validate(count.m_first, count.m_last, count.m_step, count.m_operation, count.m_descending);
    EXPECT_STREQ("2; 250; *5", count.defaultString().c_str());
    EXPECT_STREQ("for (count = 2; count <= 250; count *= 5)", count.description().c_str());
    EXPECT_STREQ("for count", count.prompt().c_str());
    EXPECT_EQ((Ints{2, 10, 50, 250}), pass<int>(count));

    count.translate("10; 1; -3");
    EXPECT_TRUE(count.m_descending);
    EXPECT_STREQ("10; 1; -3", count.defaultString().c_str());
    EXPECT_STREQ("for (count = 10; count >= 1; count -= 3)", count.description().c_str());
}

// A parameter that bounds its items bounds the limits of its step form
// too: every value of the form lies between them.
class PositiveCount : public bqStepIterator<int> {
public:
    int validItem(bqString text) override
    {
        int v = bqStepIterator<int>::validItem(text);
        if (v < 1)
            throw bqException(bqString("Invalid value of ") + m_name + " = " + text);
        return v;
    }
};

TEST(bqStepIterator, ItemBoundsHoldForTheLimitsOfTheStepForm)
{
    struct {
        char const* text;
        char const* error;
    } const cases[] = {
        {"0; 10; +1", "Invalid value of count = 0"},
        {"10; 0; -1", "Invalid value of count = 0"},
        {"-2; -250; *5", "Invalid value of count = -2"},
        {"3; 0", "Invalid value of count = 0"},
        {"1; 9; *3", ""},
        {"9; 1; -4", ""},
    };
    for (auto const& c : cases) {
        PositiveCount count;
        count.init("count");
        count.translate("2; 250; *5");
        EXPECT_EQ(c.error, translateError(count, c.text)) << c.text;
        if (*c.error != '\0') {
            EXPECT_EQ((Ints{2, 10, 50, 250}), pass<int>(count)) << c.text;
        }
    }
}

TEST(bqStepIterator, StopsAtTheLimitsOfInt)
{
    StepCase const cases[] = {
        {"2147483600; 2147483647; +20", {2147483600, 2147483620, 2147483640}},
        {"-2147483600; -2147483648; -30", {-2147483600, -2147483630}},
        {"2147483646; 2147483647; +1", {2147483646, 2147483647}},
    };
    for (StepCase const& c : cases) {
        bqStepIterator<int> count;
        count.init("count");
        count.translate(c.text);
        EXPECT_EQ(c.values, pass<int>(count)) << c.text;
    }

    bqStepIterator<int> doubling;
    doubling.init("count");
    doubling.translate("1; 2147483647; *2");
    Ints const values = pass<int>(doubling);
    ASSERT_EQ(31u, values.size());
    EXPECT_EQ(1 << 30, values.back());
    EXPECT_FALSE(doubling.m_hasValue);
}

TEST(bqStepIterator, ValidateSetsTheDirection)
{
    struct {
        int first, last, step;
        StepOprtn op;
        bool ok;
        bool descending;
    } const cases[] = {
        {1, 5, 1, STEP_ADD, true, false},
        {5, 1, -1, STEP_ADD, true, true},
        {5, 1, 2, STEP_SUB, true, true},
        {1, 5, -2, STEP_SUB, true, false},
        {1, 5, 2, STEP_MUL, true, false},
        {-1, -5, 2, STEP_MUL, true, true},
        {1, 5, 0, STEP_ADD, false, false},
        {5, 1, 0, STEP_SUB, false, true},
        {1, -5, 2, STEP_MUL, false, true},
        {5, 1, 2, STEP_MUL, false, true},
        {5, 1, 0, STEP_NONE, true, true},
    };
    for (auto const& c : cases) {
        bqStepIterator<int> count;
        bool descending = !c.descending;
        bool ok = true;
        try {
            count.validate(c.first, c.last, c.step, c.op, descending);
        } catch (bqException const&) {
            ok = false;
        }
        EXPECT_EQ(c.ok, ok) << c.first << " " << c.last << " " << char(c.op) << c.step;
        EXPECT_EQ(c.descending, descending) << c.first << " " << c.last;
    }
}

}  // namespace
