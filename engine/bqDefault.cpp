#include "engine/bqDefault.h"

#include <cctype>

bqString& operator<<(bqString& text, TvkiSize const& size)
{
    return text << size.width << 'x' << size.height;
}

namespace {

// Decimal digits after an optional sign, or hexadecimal digits after "0x"
// or "0X", and nothing else.
bool isInteger(char const* s)
{
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && s[2] != '\0') {
        for (s += 2; *s != '\0'; ++s)
            if (!std::isxdigit(static_cast<unsigned char>(*s)))
                return false;
        return true;
    }
    if (*s == '+' || *s == '-')
        ++s;
    if (*s == '\0')
        return false;
    for (; *s != '\0'; ++s)
        if (!std::isdigit(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

// The integer that the text holds, blanks around it allowed.  Anything else
// there ("5abc", "5.9", "1e3") or nothing at all sets the error flag:
// taking the leading digits alone would run something other than what was
// asked.  The target changes only when the text converts.
template <class T> void readWholeInteger(T& value, bqString& text)
{
    bqString number = text;
    number.trim();
    if (!isInteger(number.c_str())) {
        text.setError(true);
        return;
    }
    value << number;
    text.setError(number.isError());
}

}  // namespace

TvkiSize& operator<<(TvkiSize& size, bqString& text)
{
    bqString widthText, heightText;
    int const words = text.parse(widthText, heightText, " {}()x,");
    bool error = true;
    size.width = 0;
    size.height = 0;
    if (words == 1) {
        size.width << widthText;
    } else if (words >= 2) {
        readWholeInteger(size.width, widthText);
        readWholeInteger(size.height, heightText);
        // A third number ("3x3x3") would be dropped without a word.
        error
            = words > 2 || widthText.isError() || heightText.isError() || size.width <= 0 || size.height <= 0;
    }
    text.setError(error);
    return size;
}

void bqRefuseValue(bqString const& name, bqString const& text)
{
    throw bqException(bqString("Invalid value of ") + name + " = " + text);
}

bqString bqValueText(int value)
{
    bqString text;
    return text << value;
}

bqString bqValueText(unsigned int value)
{
    bqString text;
    return text << value;
}

bqString bqValueText(TvkiSize const& size)
{
    bqString text;
    return text << size;
}

void bqReadValue(int& value, bqString& text)
{
    readWholeInteger(value, text);
}

void bqReadValue(unsigned int& value, bqString& text)
{
    // Read wide, so that a negative number or one beyond 32 bits is refused
    // instead of wrapping to some unrelated size.
    long long wide = value;
    readWholeInteger(wide, text);
    if (text.isError())
        return;
    if (wide < 0 || wide > 0xFFFFFFFFll) {
        text.setError(true);
        return;
    }
    value = static_cast<unsigned int>(wide);
}

void bqReadValue(TvkiSize& size, bqString& text)
{
    size << text;
}
