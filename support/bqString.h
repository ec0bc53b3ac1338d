// bqString: the framework's one text type.
//
// A heap buffer that is always zero-filled past the text, with a capacity of
// length + 1 rounded up to a multiple of 16.  Copied by value everywhere.
// Numbers go in and out through stream-style operator<< overloads; the
// text-to-number forms report failure through the string's error flag.
// Appends grow the buffer geometrically; shortening re-allocates to the
// rounded size.
#pragma once

class bqStringList;

class bqString {
public:
    static constexpr int npos = -1;

    bqString();
    bqString(char const* text);
    bqString(bqString const& other);
    bqString& operator=(bqString const& other);
    bqString& operator=(char const* text);
    virtual ~bqString();

    // Storage.
    void init();
    void allocate(int count);
    void free();
    void assign(bqString const& other);
    void assign(char const* text);
    void assign(char c);
    void growBy(int count);
    static int getBufSize(int length);

    // Access.
    char const* c_str() const { return m_text ? m_text : ""; }
    int length() const { return m_length; }
    int capacity() const { return m_capacity; }
    bool isEmpty() const { return m_length == 0; }
    // Unchecked: the index must lie within 0 and the length (the terminator).
    char operator[](int index) const { return m_text[index]; }
    char& operator[](int index) { return m_text[index]; }

    // Conversion-error flag of the text-to-value operators.
    bool isError() const { return m_error; }
    void setError(bool error) { m_error = error; }

    // Concatenation and comparison.
    bqString& operator+=(bqString const& other);
    bqString operator+(bqString const& other) const;
    bool operator==(bqString const& other) const;
    // Sorting order of function names: bytes compared as signed chars,
    // then shorter first.  Result <0, 0 or >0.
    int compare(bqString other) const;

    // Searching and cutting.
    int find(bqString what, int start = 0) const;
    int find(char const* what, int start = 0) const;
    int rfind(bqString what) const;
    bqString substr(int pos, int count) const;
    bqString substr(int pos) const;
    void resize(int count, char fill = ' ');
    void trim();
    bqString toLower() const;

    // File paths; '/' and '\\' both separate directories.
    bqString getFileDir() const;
    bqString getFileName() const;
    bqString getFileTitle() const;

    // Word splitting (see bqParse in support/bqList.h); the last argument is
    // the separator set.  Each returns the number of words found.
    int parse(bqStringList& words, bqString separators) const;
    int parse(bqString& first, bqString& second, bqString separators) const;
    int parse(bqString& first, bqString& second, bqString& third, bqString separators) const;

    // Length modifier for 64-bit integers in printf/scanf formats.
    static char const* prefixI64();

    // Name tables: parallel arrays of values and names with a count.
    static bqString enumString(int value, int const* values, bqString const* names, int count);
    static bqString flagString(int bits, int const* values, bqString const* names, int count);
    static int enumValue(bqString text, int const* values, bqString const* names, int count, int skip);
    static int flagValue(bqString text, int const* values, bqString const* names, int count, int skip);

private:
    // Frees the buffer and takes a zero-filled one of size bytes.
    void replaceBuffer(int size);
    int findAt(char const* what, int whatLength, int start) const;
    int lastSeparator() const;

    char* m_text;
    int m_length;
    int m_capacity;
    bool m_error;
};

bqString operator+(char const* left, bqString const& right);

// Exit status of a run that ran out of memory.
constexpr int bqOutOfMemoryStatus = 2;
// Ends the run when the harness cannot get memory: "FATAL ERROR: out of
// memory" on standard error, buffered output flushed, exit status 2.  Also
// the handler of operator new.
[[noreturn]] void bqOutOfMemory();

// Whether word is a case-insensitive prefix of name, or of name after its
// first skip characters.  An empty word fits every name.
bool fitString(bqString word, bqString name, int skip);

// Value to text: each appends to the string and returns it.
bqString& operator<<(bqString& s, bqString const& other);
bqString& operator<<(bqString& s, char const* text);
bqString& operator<<(bqString& s, char c);
bqString& operator<<(bqString& s, int value);
bqString& operator<<(bqString& s, unsigned int value);
bqString& operator<<(bqString& s, long value);
bqString& operator<<(bqString& s, unsigned long value);
bqString& operator<<(bqString& s, long long value);
bqString& operator<<(bqString& s, unsigned long long value);
bqString& operator<<(bqString& s, double value);
bqString& operator<<(bqString& s, float value);
bqString& operator<<(bqString& s, bool value);
bqString& operator<<(bqString& s, void const* pointer);
inline bqString& operator<<(bqString& s, void* pointer)
{
    return s << static_cast<void const*>(pointer);
}

// Text to value: the left operand is the target; the text's error flag
// tells whether anything converted.  Each returns the target.
int& operator<<(int& value, bqString& text);
long long& operator<<(long long& value, bqString& text);
double& operator<<(double& value, bqString& text);
float& operator<<(float& value, bqString& text);
bool& operator<<(bool& value, bqString& text);
