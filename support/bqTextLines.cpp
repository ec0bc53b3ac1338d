#include "support/bqTextLines.h"

#include <cstring>

bqTextLines::bqTextLines(FILE* file, long maxLines, long maxBytes)
        : m_file(file), m_maxLines(maxLines), m_maxBytes(maxBytes), m_lines(0), m_bytes(0),
          m_status(file ? Reading : Done), m_pos(0), m_end(0)
{
}

bool bqTextLines::fill()
{
    m_pos = 0;
    m_end = static_cast<int>(std::fread(m_buf, 1, sizeof m_buf, m_file));
    if (m_end == 0)
        return false;
    m_bytes += m_end;
    // The whole piece is checked before any of its lines is handed out.
    if (std::memchr(m_buf, '\0', m_end) != nullptr)
        m_status = NotText;
    else if (m_bytes > m_maxBytes)
        m_status = TooManyBytes;
    return m_status == Reading;
}

bool bqTextLines::next(bqString& line)
{
    line = "";
    if (m_status != Reading)
        return false;
    bool any = false;
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (m_status != Reading) {
                line = "";
                return false;
            }
            m_status = Done;
            if (!any)
                return false;
            break;
        }
        any = true;
        char const* start = m_buf + m_pos;
        char const* lineFeed = static_cast<char const*>(std::memchr(start, '\n', m_end - m_pos));
        int const count = static_cast<int>(lineFeed ? lineFeed - start : m_end - m_pos);
        if (count > 0) {
            int const old = line.length();
            line.growBy(count);
            std::memcpy(&line[old], start, count);
        }
        m_pos += count;
        if (lineFeed) {
            ++m_pos;
            break;
        }
    }
    if (++m_lines > m_maxLines) {
        m_status = TooManyLines;
        line = "";
        return false;
    }
    return true;
}

bqString bqTextLines::refusal() const
{
    bqString text;
    switch (m_status) {
    case NotText:
        text << "is not a text file: it holds a zero byte";
        break;
    case TooManyLines:
        text << "is too long: more than " << m_maxLines << " lines";
        break;
    case TooManyBytes:
        text << "is too long: more than " << m_maxBytes << " bytes";
        break;
    default:
        break;
    }
    return text;
}
