#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/bqList.h"
#include "support/bqObject.h"

namespace {

template <class T> std::vector<T> values(bqList<T> const& list)
{
    std::vector<T> out;
    for (T const& v : list)
        out.push_back(v);
    return out;
}

std::vector<std::string> words(bqStringList const& list)
{
    std::vector<std::string> out;
    for (bqString const& w : list)
        out.push_back(w.c_str());
    return out;
}

// Walks the links both ways and checks they agree.
template <class T> void expectLinksConsistent(bqList<T> const& list)
{
    typename bqList<T>::iterator prev = nullptr;
    int n = 0;
    for (auto it = list.head(); it != list.endMarker(); it = it->next) {
        EXPECT_EQ(it->prev, prev);
        prev = it;
        ++n;
    }
    EXPECT_EQ(list.endMarker()->prev, prev);
    EXPECT_EQ(list.endMarker()->next, nullptr);
    EXPECT_EQ(list.count(), n);
}

}  // namespace

TEST(bqList, InsertAppendPrepend)
{
    bqList<int> list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.head(), list.endMarker());
    EXPECT_EQ(list.count(), 0);

    auto first = list.insert(list.head(), 5);
    EXPECT_EQ(list.head(), first);
    EXPECT_EQ(first->next, list.endMarker());
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(list.count(), 1);

    list.append(7);
    list.prepend(3);
    list.insert(first->next, 6);  // between 5 and 7
    EXPECT_EQ(values(list), (std::vector<int>{3, 5, 6, 7}));
    expectLinksConsistent(list);
    EXPECT_EQ(list.front(), 3);
}

TEST(bqList, EraseAndClear)
{
    bqList<int> list;
    auto a = list.append(1);
    auto b = list.append(2);
    auto c = list.append(3);
    list.append(4);

    EXPECT_EQ(list.erase(b), c);
    EXPECT_EQ(values(list), (std::vector<int>{1, 3, 4}));
    expectLinksConsistent(list);

    list.erase(a);  // the head
    EXPECT_EQ(list.head(), c);
    EXPECT_EQ(values(list), (std::vector<int>{3, 4}));
    expectLinksConsistent(list);

    EXPECT_EQ(list.erase(list.endMarker()), list.endMarker());  // never removes the marker
    list.popFront();
    EXPECT_EQ(values(list), (std::vector<int>{4}));

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    expectLinksConsistent(list);
    list.append(9);
    EXPECT_EQ(values(list), (std::vector<int>{9}));
}

TEST(bqList, CopiesAreDeep)
{
    bqStringList a;
    a.append("x");
    a.append("y");
    bqStringList b = a;
    b.front() = "changed";
    b.append("z");
    EXPECT_EQ(words(a), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(words(b), (std::vector<std::string>{"changed", "y", "z"}));
    a = b;
    a = a;
    EXPECT_EQ(words(a), (std::vector<std::string>{"changed", "y", "z"}));
    expectLinksConsistent(a);
}

TEST(bqParse, PlainSeparators)
{
    struct Case {
        char const* text;
        char const* seps;
        std::vector<std::string> words;
    };
    Case const cases[] = {
        {"", " ", {}},
        {"   ", " ", {}},
        {"a,,b", ",", {"a", "b"}},
        {",a,b,", ",", {"a", "b"}},
        {"one two\tthree", " \t", {"one", "two", "three"}},
        {"say \"hi there\"", " ", {"say", "\"hi", "there\""}},  // quotes are ordinary
        {"abc", "", {"abc"}},
    };
    for (Case const& c : cases) {
        bqStringList list;
        list.append("stale");  // the list is emptied first
        int n = bqString(c.text).parse(list, c.seps);
        EXPECT_EQ(words(list), c.words) << '"' << c.text << '"';
        EXPECT_EQ(n, static_cast<int>(c.words.size()));
    }
}

TEST(bqParse, QuotedWords)
{
    struct Case {
        char const* text;
        std::vector<std::string> words;
    };
    Case const cases[] = {
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"x\"\"y", {"x", "y"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"\"abc", {"abc"}},  // unterminated: runs to the end
        {"\"\" \"\"", {}},   // empty quoted words are skipped
        {"word\"quoted\"tail", {"word", "quoted", "tail"}},
        {"\"ends with \"\"\"", {"ends with \""}},
        {"   ", {}},
    };
    for (Case const& c : cases) {
        bqStringList list;
        bqString(c.text).parse(list, " \"");
        EXPECT_EQ(words(list), c.words) << c.text;
    }

    // Every quote character of the set switches quote mode on and leaves the set.
    bqStringList list;
    bqString("a\"b c\"d").parse(list, "\"\" ");
    EXPECT_EQ(words(list), (std::vector<std::string>{"a", "b c", "d"}));
}

TEST(bqParse, TwoAndThreeOutputs)
{
    bqString a("old"), b("old"), c("old");
    EXPECT_EQ(bqString("name=value=more").parse(a, b, "="), 3);
    EXPECT_STREQ(a.c_str(), "name");
    EXPECT_STREQ(b.c_str(), "value");

    EXPECT_EQ(bqString("only").parse(a, b, "="), 1);
    EXPECT_STREQ(a.c_str(), "only");
    EXPECT_STREQ(b.c_str(), "");

    EXPECT_EQ(bqString("").parse(a, b, "="), 0);
    EXPECT_STREQ(a.c_str(), "");

    EXPECT_EQ(bqString("1;2;3;4").parse(a, b, c, ";"), 4);
    EXPECT_STREQ(a.c_str(), "1");
    EXPECT_STREQ(b.c_str(), "2");
    EXPECT_STREQ(c.c_str(), "3");
    EXPECT_EQ(bqString("1;2").parse(a, b, c, ";"), 2);
    EXPECT_STREQ(c.c_str(), "");

    // Parsing into the string being parsed is safe.
    bqString s("left right");
    EXPECT_EQ(s.parse(s, b, " "), 2);
    EXPECT_STREQ(s.c_str(), "left");
    EXPECT_STREQ(b.c_str(), "right");
}

TEST(bqParse, StepByStep)
{
    bqParse parser("a  b");
    parser.initParse(" ");
    bqString word;
    EXPECT_TRUE(parser.nextWord(word));
    EXPECT_STREQ(word.c_str(), "a");
    EXPECT_TRUE(parser.nextWord(word));
    EXPECT_STREQ(word.c_str(), "b");
    EXPECT_FALSE(parser.nextWord(word));
    EXPECT_STREQ(word.c_str(), "");
}

TEST(bqObject, MarkersAreDistinctPlainObjects)
{
    ASSERT_NE(MEM_OBJECT_IS_BUFFER, nullptr);
    ASSERT_NE(MEM_OBJECT_IS_SUBOBJECT, nullptr);
    EXPECT_NE(MEM_OBJECT_IS_BUFFER, MEM_OBJECT_IS_SUBOBJECT);
    for (bqObject* marker : {MEM_OBJECT_IS_BUFFER, MEM_OBJECT_IS_SUBOBJECT}) {
        EXPECT_FALSE(marker->reserveCopy());
        EXPECT_FALSE(marker->setReservedCopy());
        marker->deleteReservedCopy();
        EXPECT_EQ(marker->objectSize(), 0);
        EXPECT_TRUE(marker->objectInfo().isEmpty());
    }
}
