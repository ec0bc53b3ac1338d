#include "engine/bqDefault.h"

bqString& operator<<(bqString& text, TvkiSize const& size)
{
    return text << size.width << 'x' << size.height;
}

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
        size.width << widthText;
        size.height << heightText;
        error = widthText.isError() || heightText.isError() || size.width <= 0 || size.height <= 0;
    }
    text.setError(error);
    return size;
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
    value << text;
}

void bqReadValue(unsigned int& value, bqString& text)
{
    // Read wide, so that a negative number or one beyond 32 bits is refused
    // instead of wrapping to some unrelated size.
    long long wide = value;
    wide << text;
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
