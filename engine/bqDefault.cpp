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

void bqReadValue(int& value, bqString& text) { value << text; }

void bqReadValue(unsigned int& value, bqString& text)
{
    long long wide = value;
    wide << text;
    value = static_cast<unsigned int>(static_cast<unsigned long long>(wide) & 0xFFFFFFFFull);
}

void bqReadValue(TvkiSize& size, bqString& text) { size << text; }
