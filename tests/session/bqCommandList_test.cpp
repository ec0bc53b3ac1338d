/*
 * Checks how command-line words become bqCommandKey entries: a key character after '-' or '/',
 * with its argument either glued to the word or taken from the next one. setArgs accepts either
 * process arguments, where every word stays whole, or one line that it splits at blanks,
 * semicolons, tabs and line ends while honouring quotes. The tests flatten a list into ordered
 * (key, argument) pairs and also cover last-entry lookup and inserting a response file's entries
 * at a chosen position.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "session/bqCommandList.h"
#include "tests/common/tempDir.h"

namespace {

// Ordered (key, argument) pairs, so a test compares a whole list in one equality.
typedef std::vector<std::pair<char, std::string>> Keys;

Keys keysOf(const bqCommandList& list)
{
    Keys keys;
    for (const bqCommandKey& entry : list)
        keys.push_back({entry.m_key, entry.m_arg.c_str()});
    return keys;
}

// args is taken by value and lives until the list has been flattened, because argv points into its
// strings; data() gives the writable char* that setArgs takes.
Keys fromArgs(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    bqCommandList list;
    list.setArgs(int(argv.size()), argv.data());
    return keysOf(list);
}

Keys fromLine(const char* line)
{
    bqCommandList list;
    list.setArgs(line);
    return keysOf(list);
}

}  // namespace

TEST(CommandKey, SetArgSplitsKeyPrefixAndArgument)
{
    struct Case {
        const char* word;
        const char* next;
        char key;
        const char* arg;
    };
    // A lone '+' or '-' after the key joins the next word, while a longer glued argument ignores
    // the next word.
    const Case cases[] = {
        {"-fAdd", "", 'f', "Add"}, {"-f", "Add", 'f', "Add"}, {"-f+Add", "", 'f', "+Add"},
        {"-f+", "Add", 'f', "+Add"}, {"-s-", "", 's', "-"}, {"-s-", "x", 's', "-x"}, {"/h", "", 'h', ""},
        {"-fAdd", "Sub", 'f', "Add"},  // a glued argument wins over the next word
    };
    for (const Case& c : cases) {
        bqCommandKey entry;
        ASSERT_TRUE(entry.setArg(c.word, c.next)) << c.word;
        EXPECT_EQ(entry.m_key, c.key) << c.word;
        EXPECT_STREQ(entry.m_arg.c_str(), c.arg) << c.word << " " << c.next;
    }
}

TEST(CommandKey, PlainWordsAreNoKeys)
{
    // A key needs a character after its '-' or '/'; for any other word setArg returns false and
    // leaves the entry at key ' ' with an empty argument.
    for (const char* word : {"-", "/", "abc", ""}) {
        bqCommandKey entry;
        EXPECT_FALSE(entry.setArg(word, "x")) << word;
        EXPECT_EQ(entry.m_key, ' ');
        EXPECT_TRUE(entry.m_arg.isEmpty());
    }
    EXPECT_TRUE(isKeyString("-h"));
    EXPECT_TRUE(isKeyString("/h"));
    EXPECT_FALSE(isKeyString("-"));
}

TEST(CommandList, ProcessArgumentsAreWholeWords)
{
    EXPECT_EQ(fromArgs({"-o", "my file"}), (Keys{{'o', "my file"}}));
    EXPECT_EQ(fromArgs({"-q", "-r"}), (Keys{{'q', ""}, {'r', ""}}));
    // Words that are neither keys nor taken as an argument are dropped.
    EXPECT_EQ(fromArgs({"abc", "-fAdd"}), (Keys{{'f', "Add"}}));
    EXPECT_EQ(fromArgs({"abc", "def", "-fAdd"}), (Keys{{'f', "Add"}}));
    EXPECT_EQ(fromArgs({"-fAdd", "Sub"}), (Keys{{'f', "Add"}}));
    // A next word that starts with '/' is a key itself, so -o gets no argument and /tmp/x becomes
    // key 't' with argument mp/x; glued, as in the next line, the path survives.
    EXPECT_EQ(fromArgs({"-o", "/tmp/x"}), (Keys{{'o', ""}, {'t', "mp/x"}}));
    EXPECT_EQ(fromArgs({"-o/tmp/x"}), (Keys{{'o', "/tmp/x"}}));
    // A bare '-' or '/' is skipped.
    EXPECT_EQ(fromArgs({"-", "/", "-B"}), (Keys{{'B', ""}}));
}

TEST(CommandList, LineIsSplitAtSeparatorsWithQuotes)
{
    // Unquoted, the line splits at the blank and the leftover word is dropped; quotes keep the
    // blank inside the argument.
    EXPECT_EQ(fromLine("-o my file"), (Keys{{'o', "my"}}));
    EXPECT_EQ(fromLine("-o \"my file\""), (Keys{{'o', "my file"}}));
    EXPECT_EQ(fromLine("-fAdd;-fSub\t-B\r\n"), (Keys{{'f', "Add"}, {'f', "Sub"}, {'B', ""}}));
    EXPECT_EQ(fromLine("  ;; "), Keys{});
    // Inside quotes a doubled quote stands for one literal quote, so -d"a=""x""" yields a="x".
    EXPECT_EQ(fromLine("-d\"a=\"\"x\"\"\""), (Keys{{'d', "a=\"x\""}}));
}

TEST(CommandList, LookupsUseTheLastEntry)
{
    bqCommandList list;
    // Key n appears twice and lookups answer from the last entry; a failed lookup leaves the
    // output string as it was.
    list.setArgs("-nfirst -B -nsecond");
    bqString arg("untouched");
    EXPECT_TRUE(list.isKey('n'));
    EXPECT_TRUE(list.getArg('n', arg));
    EXPECT_STREQ(arg.c_str(), "second");
    arg = "untouched";
    EXPECT_FALSE(list.getArg('x', arg));
    EXPECT_STREQ(arg.c_str(), "untouched");

    bqCommandList empty;
    EXPECT_FALSE(empty.isKey('n'));
    EXPECT_FALSE(empty.getArg('n', arg));
    EXPECT_STREQ(arg.c_str(), "untouched");
}

TEST(CommandList, ResponseFileIsInsertedInPlace)
{
    const TempDir dir;
    const std::string path = dir.file("lumetra.rsp");
    // The quoted span crosses a line break and arrives as a single argument in which the line feed
    // reads as a blank, giving two blanks before x.
    std::ofstream(path) << "-fAdd\n-fSub \"-o\n x\"\n";

    bqCommandList list;
    list.setArgs("-B -C");
    // Insert before -C, as the expansion of an '@' between the two does.
    list.insertFromFile(path.c_str(), list.head()->next);
    // The file's three entries land between B and C, in file order.
    EXPECT_EQ(keysOf(list), (Keys{{'B', ""}, {'f', "Add"}, {'f', "Sub"}, {'o', "  x"}, {'C', ""}}));
}

TEST(CommandList, MissingResponseFileInsertsNothing)
{
    bqCommandList list;
    list.setArgs("-B");
    // An unreadable file adds nothing and leaves the existing entry in place.
    list.insertFromFile("/nonexistent/dir/lumetra.rsp", list.endMarker());
    EXPECT_EQ(keysOf(list), (Keys{{'B', ""}}));
}
