#include "support/bqException.h"

#include <cstring>

#include "support/bqString.h"

namespace {

// Appends src to the field holding used characters, never past its last
// byte; the field stays terminated.
void appendBounded(char (&field)[bqException::TextSize], int& used, const char* src)
{
    if (src == nullptr)
        return;
    const int room = bqException::TextSize - 1 - used;
    const int n = static_cast<int>(strnlen(src, static_cast<size_t>(room > 0 ? room : 0)));
    std::memcpy(field + used, src, static_cast<size_t>(n));
    used += n;
    field[used] = '\0';
}

}  // namespace

bqException::bqException(const bqString& text)
{
    int infoUsed = 0;
    m_info[0] = '\0';
    appendBounded(m_info, infoUsed, text.c_str());
    int msgUsed = 0;
    m_message[0] = '\0';
    appendBounded(m_message, msgUsed, "--TVK. Exception: ");
    appendBounded(m_message, msgUsed, m_info);
}

bqException::bqException(const char* text)
{
    m_info[0] = '\0';
    int msgUsed = 0;
    m_message[0] = '\0';
    appendBounded(m_message, msgUsed, "--TVK. Signal: ");
    appendBounded(m_message, msgUsed, text);
}

bqException::~bqException() = default;
