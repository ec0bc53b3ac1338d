#include <climits>
#include <sys/resource.h>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/bqList.h"
#include "support/bqString.h"

namespace {

// Every byte past the text up to the capacity must be zero.
void expectZeroTail(bqString const& s)
{
    for (int i = s.length(); i < s.capacity(); ++i)
        ASSERT_EQ(s.c_str()[i], '\0') << "byte " << i << " of " << s.capacity();
}

std::string str(bqString const& s)
{
    return std::string(s.c_str(), s.length());
}

}  // namespace

TEST(bqStringStorage, CapacityIsLengthPlusOneRoundedTo16)
{
    struct Case {
        int length;
        int bufSize;
    };
    Case const cases[]
        = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 48}, {47, 48}, {100, 112}, {-3, 16}};
    for (Case const& c : cases)
        EXPECT_EQ(bqString::getBufSize(c.length), c.bufSize) << "length " << c.length;

    bqString empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.capacity(), 16);
    EXPECT_STREQ(bqString(nullptr).c_str(), "");
}

TEST(bqStringStorage, AppendCrossingCapacityAtLeastDoublesTheBuffer)
{
    bqString s("123456789012345");  // 15 characters
    EXPECT_EQ(s.capacity(), 16);
    s += "x";
    EXPECT_EQ(s.length(), 16);
    EXPECT_EQ(s.capacity(), 32);
    EXPECT_EQ(str(s), "123456789012345x");
    expectZeroTail(s);

    bqString sixteen("1234567890123456");
    EXPECT_EQ(sixteen.capacity(), 32);

    // Geometric growth: appending one byte at a time re-allocates only when
    // the length reaches the capacity, and then at least doubles it, so a
    // long text is built with few copies.
    bqString grown;
    int reallocations = 0;
    for (int i = 0; i < 5000; ++i) {
        int const before = grown.capacity();
        grown << 'a';
        if (grown.capacity() != before) {
            ++reallocations;
            EXPECT_GE(grown.capacity(), 2 * before) << "at length " << grown.length();
            EXPECT_EQ(grown.capacity() % 16, 0);
        }
        ASSERT_LT(grown.length(), grown.capacity());
    }
    expectZeroTail(grown);
    EXPECT_EQ(grown.length(), 5000);
    EXPECT_LE(reallocations, 10);

    // A jump past the doubled size takes the rounded size of the new length.
    bqString jump("ab");
    jump << std::string(100, 'c').c_str();
    EXPECT_EQ(jump.capacity(), bqString::getBufSize(102));
    expectZeroTail(jump);
}

TEST(bqStringStorage, TextOfAMegabyteBuiltLineByLineStaysIntact)
{
    // Black-box size case: exact-size growth copies the whole text on every
    // 16th append (quadratic); this must end within the test's time limit.
    bqString text;
    std::string want;
    for (int i = 0; i < 200000; ++i) {
        text << "key" << i << "=v\n";
        want += "key" + std::to_string(i) + "=v\n";
    }
    ASSERT_EQ(text.length(), static_cast<int>(want.size()));
    EXPECT_EQ(str(text), want);
    expectZeroTail(text);
}

TEST(bqStringStorage, ShorteningKeepsBufferZeroFilled)
{
    bqString s("abcdefghijklmnopqrstuvwxyz");
    s.resize(3, ' ');
    EXPECT_EQ(str(s), "abc");
    EXPECT_EQ(s.capacity(), 16);
    expectZeroTail(s);

    s.resize(6, '.');
    EXPECT_EQ(str(s), "abc...");
    s.resize(0, '.');
    EXPECT_TRUE(s.isEmpty());
    s.resize(-2, '.');
    EXPECT_TRUE(s.isEmpty());

    bqString t("  long text with blanks around it   ");
    t.trim();
    EXPECT_EQ(str(t), "long text with blanks around it");
    expectZeroTail(t);
}

TEST(bqStringStorage, AllocateKeepsOrReplacesBuffer)
{
    bqString s("some text");
    s.allocate(5);
    EXPECT_EQ(s.length(), 5);
    EXPECT_EQ(s.capacity(), 16);
    expectZeroTail(s);
    EXPECT_EQ(std::memcmp(s.c_str(), "\0\0\0\0\0", 5), 0);

    s.allocate(40);
    EXPECT_EQ(s.capacity(), 48);
    s.free();
    EXPECT_EQ(s.capacity(), 0);
    EXPECT_STREQ(s.c_str(), "");
    s.assign('z');
    EXPECT_EQ(str(s), "z");
}

TEST(bqStringStorage, CopiesAreIndependentAndSelfAssignmentIsSafe)
{
    bqString a("hello");
    bqString b = a;
    b += " world";
    EXPECT_EQ(str(a), "hello");
    EXPECT_EQ(str(b), "hello world");

    b = b;
    EXPECT_EQ(str(b), "hello world");
    b += b;
    EXPECT_EQ(str(b), "hello worldhello world");
    b = b.c_str() + 6;
    EXPECT_EQ(str(b), "worldhello world");

    // assign() itself from a text inside the buffer: same capacity (kept and
    // cleared) and smaller capacity (freed).
    bqString c("abcdef");
    c.assign(c.c_str() + 2);
    EXPECT_EQ(str(c), "cdef");
    bqString d("0123456789abcdefghij");
    d.assign(d.c_str() + 18);
    EXPECT_EQ(str(d), "ij");
    EXPECT_EQ(d.capacity(), 16);
}

TEST(bqStringCompare, SignedByteOrder)
{
    struct Case {
        char const* a;
        char const* b;
        int sign;
    };
    Case const cases[] = {
        {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "x", -1},
        {"x", "", 1}, {"", "", 0}, {"same", "same", 0},
        {"\x80", "A", -1},                                          // high bytes are negative as signed chars
        {"\xff", "\x01", -1}, {"a\xe9", "ab", -1}, {"Z", "a", -1},  // plain byte order, not case-folded
    };
    for (Case const& c : cases) {
        int r = bqString(c.a).compare(c.b);
        int sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
    // Differences give exactly -1 / 1; lengths give their difference.
    EXPECT_EQ(bqString("abc").compare("abd"), -1);
    EXPECT_EQ(bqString("a").compare("abcd"), -3);
    EXPECT_EQ(bqString("").compare("xy"), -2);
}

TEST(bqStringCompare, Equality)
{
    EXPECT_TRUE(bqString("abc") == "abc");
    EXPECT_FALSE(bqString("abc") == "ab");
    EXPECT_FALSE(bqString("ab") == "abc");
    EXPECT_TRUE("abc" == bqString("abc"));
    EXPECT_TRUE(bqString("abc") != "abd");
    EXPECT_EQ(str(bqString("ab") + bqString("cd")), "abcd");
    EXPECT_EQ(str("ab" + bqString("cd")), "abcd");
}

TEST(bqStringSearch, FindRfindSubstr)
{
    bqString s("a.b.c");
    EXPECT_EQ(s.rfind("."), 3);
    EXPECT_EQ(s.find("."), 1);
    EXPECT_EQ(s.find(".", 2), 3);
    EXPECT_EQ(s.find(bqString("b.c"), 0), 2);
    EXPECT_EQ(s.find("", 0), 0);
    EXPECT_EQ(s.find("", 5), 5);
    EXPECT_EQ(s.find("x"), bqString::npos);
    EXPECT_EQ(s.find("c.", 0), bqString::npos);
    EXPECT_EQ(s.rfind("a.b.c.d"), bqString::npos);
    EXPECT_EQ(s.rfind("a"), 0);
    EXPECT_EQ(s.rfind("x"), bqString::npos);

    EXPECT_EQ(str(s.substr(2, 2)), "b.");
    EXPECT_EQ(str(s.substr(2, 100)), "b.c");
    EXPECT_EQ(str(s.substr(2, 0)), "");
    EXPECT_EQ(str(s.substr(2, -1)), "");
    EXPECT_EQ(str(s.substr(5, 3)), "");
    EXPECT_EQ(str(s.substr(1)), ".b.c");
    EXPECT_EQ(str(s.substr(5)), "");
    EXPECT_EQ(str(s.substr(9)), "");
}

TEST(bqStringSearch, Trim)
{
    struct Case {
        char const* in;
        char const* out;
    };
    Case const cases[] = {
        {" \tabc\r ", "abc"},
        {"\r\n", "\n"},
        {"   ", ""},
        {"", ""},
        {"abc", "abc"},
        {" a b ", "a b"},
        {"\n x \n", "\n x \n"},
    };
    for (Case const& c : cases) {
        bqString s(c.in);
        s.trim();
        EXPECT_EQ(str(s), c.out) << "trim of \"" << c.in << '"';
    }
}

TEST(bqStringSearch, ToLowerHandlesHighBytes)
{
    bqString s("MiXeD 123 \xc4\xe9\xff");
    bqString lower = s.toLower();
    EXPECT_EQ(str(lower), "mixed 123 \xc4\xe9\xff");
    EXPECT_EQ(str(s), "MiXeD 123 \xc4\xe9\xff");  // the original is unchanged
}

TEST(bqStringPaths, DirNameTitle)
{
    struct Case {
        char const* path;
        char const* dir;
        char const* name;
        char const* title;
    };
    Case const cases[] = {
        {"dir/sub\\name.tar.gz", "dir/sub\\", "name.tar.gz", "name.tar"},
        {"name", "", "name", "name"},
        {".profile", "", ".profile", ""},
        {"a/b\\c", "a/b\\", "c", "c"},
        {"a\\b/c.txt", "a\\b/", "c.txt", "c"},
        {"dir.d/file", "dir.d/", "file", "file"},
        {"dir/", "dir/", "", ""},
        {"", "", "", ""},
    };
    for (Case const& c : cases) {
        bqString p(c.path);
        EXPECT_EQ(str(p.getFileDir()), c.dir) << c.path;
        EXPECT_EQ(str(p.getFileName()), c.name) << c.path;
        EXPECT_EQ(str(p.getFileTitle()), c.title) << c.path;
    }
}

TEST(bqStringToText, Numbers)
{
    struct Case {
        std::string got;
        char const* want;
    };
    auto text = [](auto v) {
        bqString s;
        s << v;
        return str(s);
    };
    Case const cases[] = {
        {text(0), "0"},
        {text(-7), "-7"},
        {text(INT_MIN), "-2147483648"},
        {text(4294967295u), "4294967295"},
        {text(-1234567890123LL), "-1234567890123"},
        {text(LLONG_MAX), "9223372036854775807"},
        {text(18446744073709551615ULL), "18446744073709551615"},
        {text(3.14159), "3.14"},
        {text(1234567.0), "1.23e+06"},
        {text(0.5f), "0.5"},
        {text(true), "yes"},
        {text(false), "no"},
        {text('c'), "c"},
        {text("text"), "text"},
        {text(static_cast<void*>(nullptr)), "NULL"},
        {text(reinterpret_cast<void*>(0xdeadbeef12ULL)), "DEADBEEF12"},
        {text(bqString("str")), "str"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.got, c.want);

    bqString chain("x=");
    chain << 1 << ',' << 2.5 << " " << true;
    EXPECT_EQ(str(chain), "x=1,2.5 yes");
    EXPECT_STREQ(bqString::prefixI64(), "L");
}

TEST(bqStringFromText, Integers)
{
    struct Case {
        char const* text;
        int start;
        int value;
        bool error;
    };
    Case const cases[] = {
        {"0x1F", 5, 31, false}, {"0X1f", 5, 31, false}, {"-7", 5, -7, false}, {"12abc", 5, 12, false},
        {"  42", 5, 42, false}, {"abc", 5, 5, true},  // nothing converts: target kept
        {"", 5, 5, false},                            // end of input: target and flag untouched
        {"   ", 5, 5, false}, {"0", 5, 0, false}, {"0x", 5, 0, false},  // scanf reads the 0 of a bare prefix
    };
    for (Case const& c : cases) {
        bqString t(c.text);
        int v = c.start;
        v << t;
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(t.isError(), c.error) << '"' << c.text << '"';
    }

    // A successful conversion clears an earlier error; an empty text does not.
    bqString t("abc");
    int v = 0;
    v << t;
    EXPECT_TRUE(t.isError());
    t = "9";
    t.setError(true);
    v << t;
    EXPECT_FALSE(t.isError());
    EXPECT_EQ(v, 9);
    bqString empty;
    empty.setError(true);
    v << empty;
    EXPECT_TRUE(empty.isError());
}

TEST(bqStringFromText, LongLongAndDouble)
{
    struct Case {
        char const* text;
        long long value;
        bool error;
    };
    Case const cases[] = {
        {"-99999999999", -99999999999LL, false},
        {"0xFFFFFFFF", 0xFFFFFFFFLL, false},
        {"0x100000000", 0x100000000LL, false},
        {"x", 3, true},
    };
    for (Case const& c : cases) {
        bqString t(c.text);
        long long v = 3;
        v << t;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(t.isError(), c.error) << c.text;
    }

    bqString d("2.5e3xyz");
    double dv = 0;
    dv << d;
    EXPECT_DOUBLE_EQ(dv, 2500.0);
    EXPECT_FALSE(d.isError());
    bqString bad("none");
    float fv = 1.5f;
    fv << bad;
    EXPECT_TRUE(bad.isError());
    EXPECT_EQ(fv, 1.5f);
    bqString good("0.25");
    fv << good;
    EXPECT_EQ(fv, 0.25f);
}

TEST(bqStringFromText, BoolWords)
{
    struct Case {
        char const* text;
        bool value;
        bool error;
    };
    Case const cases[] = {
        {" True ", true, false},
        {"yes", true, false},
        {"T", true, false},
        {"1", true, false},
        {"no", false, false},
        {"False", false, false},
        {"0", false, false},
        {"Off", false, true},
        {"2", false, true},
        {"", false, true},
        {"  ", false, true},
        {"10", false, true},
    };
    for (Case const& c : cases) {
        bqString t(c.text);
        t.setError(!c.error);  // must be overwritten either way
        bool v = !c.value;
        v << t;
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(t.isError(), c.error) << '"' << c.text << '"';
    }
}

TEST(bqStringNames, EnumAndFlagTables)
{
    int const values[] = {1, 2, 4};
    bqString const names[] = {"a", "b", "c"};
    EXPECT_EQ(str(bqString::flagString(5, values, names, 3)), "a|c");
    EXPECT_EQ(str(bqString::flagString(8, values, names, 3)), "8");
    EXPECT_EQ(str(bqString::flagString(7, values, names, 3)), "a|b|c");
    EXPECT_EQ(str(bqString::enumString(2, values, names, 3)), "b");
    EXPECT_EQ(str(bqString::enumString(3, values, names, 3)), "3");

    int const modes[] = {0, 1, 2, 3};
    bqString const modeNames[] = {"Auto", "Manual", "Statistic", "Iterative"};
    EXPECT_EQ(bqString::enumValue("stat", modes, modeNames, 4, 0), 2);
    EXPECT_EQ(bqString::enumValue("MAN", modes, modeNames, 4, 0), 1);
    EXPECT_EQ(bqString::enumValue("zzz", modes, modeNames, 4, 0), 0);

    int const flags[] = {1, 2, 4};
    bqString const flagNames[] = {"bqRead", "bqWrite", "bqAppend"};
    EXPECT_EQ(bqString::flagValue("read|append", flags, flagNames, 3, 2), 5);
    EXPECT_EQ(bqString::flagValue("bqw, ;nothing", flags, flagNames, 3, 2), 2);
    EXPECT_EQ(bqString::flagValue("", flags, flagNames, 3, 2), 0);
}

TEST(bqStringNames, FitString)
{
    struct Case {
        char const* word;
        char const* name;
        int skip;
        bool fits;
    };
    Case const cases[] = {
        {"", "anything", 0, true},
        {"ma", "Manual", 0, true},
        {"MANUAL", "manual", 0, true},
        {"manuals", "manual", 0, false},
        {"write", "bqWrite", 2, true},
        {"write", "bqWrite", 0, false},
        {"bqw", "bqWrite", 2, true},
        {"x", "bqWrite", 10, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(fitString(c.word, c.name, c.skip), c.fits) << c.word << " / " << c.name;
}

// Numbers that do not fit the target used to come back as their low bits
// (a thread count of 4294967298 became 2, a loop count of 99999999999999
// became 276447231).  They are refused now and the target is kept.
TEST(bqStringFromText, OutOfRangeNumbersAreRefused)
{
    struct IntCase {
        char const* text;
        int value;
        bool error;
    };
    IntCase const ints[] = {
        {"2147483647", 2147483647, false},
        {"-2147483648", INT_MIN, false},
        {"2147483648", 5, true},
        {"-2147483649", 5, true},
        {"4294967298", 5, true},
        {"99999999999999", 5, true},
        {"99999999999999999999999", 5, true},
        {"0xFFFFFFFF", -1, false},  // hexadecimal keeps the bit pattern
        {"0x100000000", 5, true},
        {" 12 ", 12, false},
    };
    for (IntCase const& c : ints) {
        bqString t(c.text);
        int v = 5;
        v << t;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(t.isError(), c.error) << c.text;
    }

    struct WideCase {
        char const* text;
        long long value;
        bool error;
    };
    WideCase const wides[] = {
        {"9223372036854775807", LLONG_MAX, false},
        {"9223372036854775808", 3, true},
        {"-9223372036854775809", 3, true},
        {"99999999999999999999", 3, true},
        {"0xFFFFFFFFFFFFFFFF", -1, false},
        {"0x10000000000000000", 3, true},
    };
    for (WideCase const& c : wides) {
        bqString t(c.text);
        long long v = 3;
        v << t;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(t.isError(), c.error) << c.text;
    }
}

// ---- out of memory ----

namespace {

#if !defined(__SANITIZE_ADDRESS__)
// Address-space limit of the death-test child, far below what the buffers
// below ask for.
void limitAddressSpace()
{
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = 256u << 20;
    setrlimit(RLIMIT_AS, &limit);
}
#endif

}  // namespace

// A buffer that cannot be had ends the run with a message and status 2;
// an unchecked calloc would write through a null pointer instead, which the
// signal guard of a running test reports as a fault of the library.
TEST(bqStringOutOfMemoryDeathTest, EndsTheRunWithStatusTwo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bqString s("x");
            s.growBy(INT_MAX - 4);
        },
        testing::ExitedWithCode(2), "FATAL ERROR: out of memory");
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EXIT(
        {
            limitAddressSpace();
            bqString s;
            s.allocate(1 << 30);
            s[0] = 'a';
        },
        testing::ExitedWithCode(2), "FATAL ERROR: out of memory");
    EXPECT_EXIT(
        {
            limitAddressSpace();
            bqString s("abc");
            s.resize(1 << 30, 'x');
        },
        testing::ExitedWithCode(2), "FATAL ERROR: out of memory");
    EXPECT_EXIT(
        {
            limitAddressSpace();
            char* volatile block = new char[size_t(1) << 30];
            block[0] = 1;
        },
        testing::ExitedWithCode(2), "FATAL ERROR: out of memory");
#endif
}
