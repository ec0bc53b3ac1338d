/*
 * Implements bqString, a heap text buffer that stays zero-filled past its length, along with
 * searching, path splitting, name tables and stream-style conversions. Constructors call init and
 * then assign. Assignment goes through allocate, which either clears a buffer of the same rounded
 * size or takes a new zero-filled one through replaceBuffer. Appends go through appendBytes and
 * growBy, which at least doubles the buffer. The text-to-number operators leave their result in
 * the target and report failure through the text's error flag. A static object installs the new
 * handler, so that a failed calloc and a failed operator new both end in bqOutOfMemory.
 */
#include "support/bqString.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

#include "support/bqList.h"

namespace {

// Large enough for any number the printf forms below produce ("%.3g" of a
// double is at most about 10 characters; 64-bit integers at most 20).
constexpr int numberBufSize = 64;

bool isTrimChar(char c)
{
    // Only space, tab and carriage return are trimmed; a newline is kept.
    return c == ' ' || c == '\t' || c == '\r';
}

bool isDirSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The caller's bytes must not lie in s's own buffer, because growBy may free that buffer before
// the copy; operator+= and operator<< copy such text first.
bqString& appendBytes(bqString& s, char const* bytes, int count)
{
    // Also absorbs a negative snprintf result, so a failed format appends nothing.
    if (count <= 0)
        return s;
    int old = s.length();
    // growBy only raises the length; the new bytes and the terminator after them are already zero,
    // either from calloc or from the zero fill past the old text.
    s.growBy(count);
    std::memcpy(&s[old], bytes, count);
    return s;
}

// Scans one integer field: "0x"/"0X" switches to hexadecimal, read as an
// unsigned number of the target's width and kept bit for bit (0xFFFFFFFF
// gives -1 in an int).  The target changes only when a field converted.  A
// number outside the target's range is refused with the error flag, since
// the scanf forms give no defined value for it: a huge loop count or thread
// count must not come out as some unrelated small number.
template <class T> void scanInteger(T& value, bqString& text, bool wide)
{
    static_assert(sizeof(long long) == 8 && sizeof(int) == 4, "integer widths");
    char const* start = text.c_str();
    char const* p = start;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // Whitespace-only text counts as end of input: neither the flag nor the target changes.
    if (*p == '\0')
        return;  // end of input (empty or blank text): flag and target unchanged

    bool hex = text.length() >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X');
    char* end = nullptr;
    bool inRange = true;
    T result = 0;
    // Reset so that an ERANGE left by an earlier call is not read as this one's.
    errno = 0;
    if (hex) {
        // Example: "0xFFFFFFFF" into an int gives u = 4294967295, which passes the width check and
        // becomes -1 through unsigned int; "0x100000000" fails the check and is refused.
        unsigned long long u = std::strtoull(start, &end, 16);
        inRange = errno != ERANGE && (wide || u <= 0xFFFFFFFFull);
        result = wide ? static_cast<T>(u) : static_cast<T>(static_cast<unsigned int>(u));
    } else {
        long long v = std::strtoll(start, &end, 10);
        // Example: "3000000000" is refused for an int (above INT_MAX) but accepted for a long
        // long.
        inRange = errno != ERANGE && (wide || (v >= INT_MIN && v <= INT_MAX));
        result = static_cast<T>(v);
    }
    // end == start when no digit was read, for example "abc".
    if (end == start || !inRange) {
        text.setError(true);  // nothing converts, or the number does not fit
        return;
    }
    value = result;
    text.setError(false);
}

// Every allocation of the harness that fails ends here, the string
// buffers' and those of operator new alike: the run cannot go on, and a
// null buffer must not surface later as a fault blamed on the library under
// test.  No heap is touched on the way out.
[[noreturn]] void outOfMemoryHandler()
{
    bqOutOfMemory();
}

struct NewHandlerInstaller {
    // Constructed during static initialization of this file, before any later allocation that
    // could fail.
    NewHandlerInstaller() { std::set_new_handler(outOfMemoryHandler); }
} const s_newHandler;

}  // namespace

void bqOutOfMemory()
{
    static char const message[] = "FATAL ERROR: out of memory\n";
    // Buffered output already holds what the run measured.
    std::fflush(nullptr);
    ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    // _exit skips atexit handlers and static destructors, which could allocate again.
    _exit(bqOutOfMemoryStatus);
}

// ---- construction and storage ----

bqString::bqString()
{
    init();
    // Even an empty string owns a buffer: getBufSize(0) is 16 zero bytes.
    assign("");
}

bqString::bqString(char const* text)
{
    init();
    assign(text);
}

bqString::bqString(bqString const& other)
{
    init();
    assign(other);
}

bqString& bqString::operator=(bqString const& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

bqString& bqString::operator=(char const* text)
{
    // The text may point into this string's own buffer.
    if (text && m_text && text >= m_text && text < m_text + m_capacity) {
        bqString copy(text);
        assign(copy);
    } else {
        assign(text);
    }
    return *this;
}

bqString::~bqString()
{
    free();
}

void bqString::init()
{
    m_text = nullptr;
    m_length = 0;
    m_capacity = 0;
    m_error = false;
}

int bqString::getBufSize(int length)
{
    if (length < 0)
        length = 0;
    // Example: length 15 gives (15+16+15)/16*16 = 16 and length 16 gives 32, so the capacity
    // always exceeds the length by at least the terminator.
    return (length + 1 + 15) / 16 * 16;
}

void bqString::allocate(int count)
{
    if (count < 0)
        count = 0;
    int size = getBufSize(count);
    // A buffer of the same rounded size is reused but cleared, which keeps the zero fill past the
    // text.
    if (m_text && size == m_capacity) {
        std::memset(m_text, 0, m_capacity);
    } else {
        replaceBuffer(size);
    }
    // The length covers count zero bytes; the caller copies the text in afterwards.
    m_length = count;
}

void bqString::replaceBuffer(int size)
{
    // The old contents are lost here; growBy detaches its pointer before calling this so that it
    // can still copy from it.
    std::free(m_text);
    m_text = static_cast<char*>(std::calloc(size, 1));
    if (!m_text)
        bqOutOfMemory();
    m_capacity = size;
}

void bqString::free()
{
    std::free(m_text);
    m_text = nullptr;
    m_length = 0;
    m_capacity = 0;
}

void bqString::assign(bqString const& other)
{
    if (this == &other)
        return;
    // The copied bytes land in a zeroed buffer, so the terminator needs no separate write.
    allocate(other.m_length);
    if (other.m_length > 0)
        std::memcpy(m_text, other.m_text, other.m_length);
}

void bqString::assign(char const* text)
{
    if (!text) {
        allocate(0);
        return;
    }
    // allocate() clears or frees the buffer, so a text inside it is copied first.
    if (m_text && text >= m_text && text < m_text + m_capacity) {
        bqString copy(text);
        assign(copy);
        return;
    }
    int n = static_cast<int>(std::strlen(text));
    allocate(n);
    std::memcpy(m_text, text, n);
}

void bqString::assign(char c)
{
    allocate(1);
    m_text[0] = c;
}

void bqString::growBy(int count)
{
    if (count <= 0)
        return;
    // A text beyond the int range cannot be held at all.
    if (count > INT_MAX - 16 - m_length)
        bqOutOfMemory();
    int newLength = m_length + count;
    // >= because the terminator needs a byte past the text. Example: length 10, capacity 16,
    // append 6: newLength 16 forces a growth to max(getBufSize(16), 32) = 32.
    if (newLength >= m_capacity) {
        // At least double the buffer: a text built by many appends (a file
        // read line by line, an echo of many options) is copied a bounded
        // number of times per byte, not once per append.
        long long size = getBufSize(newLength);
        long long const doubled = 2LL * m_capacity;
        if (size < doubled)
            size = doubled < INT_MAX - 15 ? doubled : size;
        char* old = m_text;
        int const oldLength = m_length;
        // Cleared so that replaceBuffer frees nothing; the old bytes are copied over and only then
        // freed.
        m_text = nullptr;
        replaceBuffer(static_cast<int>(size));
        if (oldLength > 0)
            std::memcpy(m_text, old, oldLength);
        std::free(old);
    }
    m_length = newLength;
}

// ---- concatenation and comparison ----

bqString& bqString::operator+=(bqString const& other)
{
    // Appending to itself would read a buffer that growBy may free, so a copy is appended instead.
    if (this == &other) {
        bqString copy(other);
        return appendBytes(*this, copy.m_text, copy.m_length);
    }
    return appendBytes(*this, other.c_str(), other.m_length);
}

bqString bqString::operator+(bqString const& other) const
{
    bqString result(*this);
    result += other;
    return result;
}

bqString operator+(char const* left, bqString const& right)
{
    bqString result(left);
    result += right;
    return result;
}

bool bqString::operator==(bqString const& other) const
{
    return std::strcmp(c_str(), other.c_str()) == 0;
}

int bqString::compare(bqString other) const
{
    // An empty text sorts before any other, and two empty texts compare equal.
    if (m_length == 0 || other.m_length == 0)
        return m_length - other.m_length;
    int n = m_length < other.m_length ? m_length : other.m_length;
    for (int i = 0; i < n; ++i) {
        // Signed bytes: 0xC3 reads as -61, so bytes of 0x80 and above sort before ASCII letters.
        signed char a = static_cast<signed char>(m_text[i]);
        signed char b = static_cast<signed char>(other.m_text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return m_length - other.m_length;
}

// ---- searching and cutting ----

int bqString::findAt(char const* what, int whatLength, int start) const
{
    if (start < 0)
        start = 0;
    // A start equal to the length is allowed, so an empty pattern is found at the end.
    if (start > m_length)
        return npos;
    if (whatLength == 0)
        return start;
    for (int i = start; i + whatLength <= m_length; ++i) {
        if (std::memcmp(m_text + i, what, whatLength) == 0)
            return i;
    }
    return npos;
}

int bqString::find(bqString what, int start) const
{
    return findAt(what.c_str(), what.m_length, start);
}

int bqString::find(char const* what, int start) const
{
    if (!what)
        what = "";
    return findAt(what, static_cast<int>(std::strlen(what)), start);
}

int bqString::rfind(bqString what) const
{
    if (what.m_length > m_length)
        return npos;
    // Searches backwards from the last place the pattern fits; an empty pattern is found at the
    // length.
    for (int i = m_length - what.m_length; i >= 0; --i) {
        if (std::memcmp(c_str() + i, what.c_str(), what.m_length) == 0)
            return i;
    }
    return npos;
}

bqString bqString::substr(int pos, int count) const
{
    bqString result;
    if (pos < 0)
        pos = 0;
    // A count of zero or less, or a position at or past the end, gives an empty string.
    if (count <= 0 || pos >= m_length)
        return result;
    if (count > m_length - pos)
        count = m_length - pos;
    result.allocate(count);
    std::memcpy(result.m_text, m_text + pos, count);
    return result;
}

bqString bqString::substr(int pos) const
{
    if (pos > m_length)
        return bqString();
    return substr(pos, m_length - pos);
}

void bqString::resize(int count, char fill)
{
    if (count == m_length)
        return;
    if (count < m_length) {
        // Shortening goes through substr and assign, which gives a buffer of the new rounded size,
        // zeroed past the text.
        assign(substr(0, count));
        return;
    }
    int old = m_length;
    growBy(count - old);
    // growBy leaves the new bytes zero; they are filled here.
    std::memset(m_text + old, fill, count - old);
}

void bqString::trim()
{
    int first = 0;
    while (first < m_length && isTrimChar(m_text[first]))
        ++first;
    // Text made only of trim characters becomes empty.
    if (first == m_length) {
        allocate(0);
        return;
    }
    int last = m_length - 1;
    while (last > first && isTrimChar(m_text[last]))
        --last;
    // Nothing to trim: the buffer is kept as it is.
    if (first == 0 && last == m_length - 1)
        return;
    assign(substr(first, last - first + 1));
}

bqString bqString::toLower() const
{
    bqString result(*this);
    for (int i = 0; i < result.m_length; ++i)
        result.m_text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(result.m_text[i])));
    return result;
}

// ---- file paths ----

int bqString::lastSeparator() const
{
    for (int i = m_length - 1; i >= 0; --i) {
        if (isDirSeparator(m_text[i]))
            return i;
    }
    return npos;
}

bqString bqString::getFileDir() const
{
    int sep = lastSeparator();
    if (sep == npos)
        return bqString();
    // The directory keeps its trailing separator. Example: "a/b/c.txt" gives "a/b/", its name is
    // "c.txt" and its title is "c".
    return substr(0, sep + 1);
}

bqString bqString::getFileName() const
{
    int sep = lastSeparator();
    if (sep == npos)
        return *this;
    return substr(sep + 1);
}

bqString bqString::getFileTitle() const
{
    bqString name = getFileName();
    // The last dot counts: "x.tar.gz" gives "x.tar", and ".rc" gives an empty title.
    int dot = name.rfind(".");
    if (dot == npos)
        return name;
    return name.substr(0, dot);
}

// ---- word splitting ----

int bqString::parse(bqStringList& words, bqString separators) const
{
    bqParse parser(*this);
    return parser.parse(words, separators);
}

int bqString::parse(bqString& first, bqString& second, bqString separators) const
{
    bqParse parser(*this);
    return parser.parse(first, second, separators);
}

int bqString::parse(bqString& first, bqString& second, bqString& third, bqString separators) const
{
    bqParse parser(*this);
    return parser.parse(first, second, third, separators);
}

// ---- name tables ----

char const* bqString::prefixI64()
{
    // The length modifier spliced into the 64-bit printf formats below.
    return "L";
}

bqString bqString::enumString(int value, int const* values, bqString const* names, int count)
{
    for (int i = 0; i < count; ++i) {
        if (values[i] == value)
            return names[i];
    }
    // A value missing from the table is written as its decimal digits.
    bqString text;
    text << value;
    return text;
}

bqString bqString::flagString(int bits, int const* values, bqString const* names, int count)
{
    bqString text;
    for (int i = 0; i < count; ++i) {
        // A name is listed when any of its value's bits is set in bits. Example: bits 5 with
        // values {1, 4} and names {A, B} gives "A|B", while bits 0 gives "0".
        if (values[i] & bits) {
            if (!text.isEmpty())
                text << '|';
            text << names[i];
        }
    }
    if (text.isEmpty())
        text << bits;
    return text;
}

int bqString::enumValue(bqString text, int const* values, bqString const* names, int count, int skip)
{
    // The first name in table order that fits wins. No fit gives 0, the same result as a name
    // whose value is 0.
    for (int i = 0; i < count; ++i) {
        if (fitString(text, names[i], skip))
            return values[i];
    }
    return 0;
}

int bqString::flagValue(bqString text, int const* values, bqString const* names, int count, int skip)
{
    bqStringList words;
    // Words that fit no name add nothing.
    text.parse(words, "|,; ");
    int bits = 0;
    for (bqString const& word : words) {
        for (int i = 0; i < count; ++i) {
            if (fitString(word, names[i], skip)) {
                bits |= values[i];
                break;
            }
        }
    }
    return bits;
}

bool fitString(bqString word, bqString name, int skip)
{
    bqString w = word.toLower();
    bqString n = name.toLower();
    // The word must fit at the start of the name; an empty word is found at 0, so it fits.
    if (n.find(w, 0) == 0)
        return true;
    if (skip > 0 && skip <= n.length())
        return n.substr(skip).find(w, 0) == 0;
    return false;
}

// ---- value to text ----

bqString& operator<<(bqString& s, bqString const& other)
{
    return s += other;
}

bqString& operator<<(bqString& s, char const* text)
{
    if (!text)
        return s;
    // Text inside s's own buffer is copied first, because the append may free that buffer.
    if (text >= s.c_str() && text < s.c_str() + s.capacity()) {
        bqString copy(text);
        return s += copy;
    }
    return appendBytes(s, text, static_cast<int>(std::strlen(text)));
}

bqString& operator<<(bqString& s, char c)
{
    return appendBytes(s, &c, 1);
}

bqString& operator<<(bqString& s, int value)
{
    char buf[numberBufSize];
    int n = std::snprintf(buf, sizeof buf, "%d", value);
    return appendBytes(s, buf, n);
}

bqString& operator<<(bqString& s, long long value)
{
    // Builds the format "%Ld" from prefixI64.
    char format[8] = "%";
    std::strcat(format, bqString::prefixI64());
    std::strcat(format, "d");
    char buf[numberBufSize];
    int n = std::snprintf(buf, sizeof buf, format, value);
    return appendBytes(s, buf, n);
}

bqString& operator<<(bqString& s, unsigned int value)
{
    // Widened so that values above INT_MAX print unsigned, for example 4294967295.
    return s << static_cast<long long>(value);
}

bqString& operator<<(bqString& s, long value)
{
    return s << static_cast<long long>(value);
}

bqString& operator<<(bqString& s, unsigned long long value)
{
    char buf[numberBufSize];
    int n = std::snprintf(buf, sizeof buf, "%llu", value);
    return appendBytes(s, buf, n);
}

bqString& operator<<(bqString& s, unsigned long value)
{
    return s << static_cast<unsigned long long>(value);
}

bqString& operator<<(bqString& s, double value)
{
    char buf[numberBufSize];
    // Three significant digits: 1234.5 is written "1.23e+03".
    int n = std::snprintf(buf, sizeof buf, "%.3g", value);
    return appendBytes(s, buf, n);
}

bqString& operator<<(bqString& s, float value)
{
    return s << static_cast<double>(value);
}

bqString& operator<<(bqString& s, bool value)
{
    return s << (value ? "yes" : "no");
}

bqString& operator<<(bqString& s, void const* pointer)
{
    if (!pointer)
        return s << "NULL";
    // Uppercase hex digits with no "0x" prefix.
    char format[8] = "%";
    std::strcat(format, bqString::prefixI64());
    std::strcat(format, "X");
    char buf[numberBufSize];
    unsigned long long address = reinterpret_cast<std::uintptr_t>(pointer);
    int n = std::snprintf(buf, sizeof buf, format, address);
    return appendBytes(s, buf, n);
}

// ---- text to value ----

int& operator<<(int& value, bqString& text)
{
    scanInteger(value, text, false);
    return value;
}

long long& operator<<(long long& value, bqString& text)
{
    scanInteger(value, text, true);
    return value;
}

double& operator<<(double& value, bqString& text)
{
    double result = 0;
    // sscanf returns EOF for empty or blank text, and then neither branch runs: the flag and the
    // target stay as they were.
    int fields = std::sscanf(text.c_str(), "%lf", &result);
    if (fields == 1) {
        value = result;
        text.setError(false);
    } else if (fields == 0) {
        text.setError(true);
    }
    return value;
}

float& operator<<(float& value, bqString& text)
{
    // A failed conversion leaves the target as it was, as the double form does.
    double wide = value;
    wide << text;
    // On failure wide still holds the old value, and the round trip through double gives that
    // float back unchanged.
    value = static_cast<float>(wide);
    return value;
}

bool& operator<<(bool& value, bqString& text)
{
    text.setError(false);
    bqString word = text;
    word.trim();
    word = word.toLower();
    // The target becomes false even when the text is refused.
    value = false;
    if (word.isEmpty()) {
        text.setError(true);
    } else if (word[0] == 'y' || word[0] == 't' || word == "1") {
        value = true;
    } else if (word[0] == 'n' || word[0] == 'f' || word == "0") {
        value = false;
    } else {
        text.setError(true);
    }
    return value;
}
