#pragma once
// Line-by-line reading of a text input that may be anything: a device that
// never ends, a binary file, one line of gigabytes.  A zero byte, more than
// the given number of lines or more than the given number of bytes ends the
// reading with a refusal instead of hanging the run or cutting lines short.

#include <cstdio>

#include "support/bqString.h"

class bqTextLines {
public:
    enum Status { Reading, Done, NotText, TooManyLines, TooManyBytes };

    // Bounds of the files the harness reads whole (INI and response files);
    // far above any real one, low enough to end within seconds.
    static constexpr long kMaxLines = 1000000;
    static constexpr long kMaxBytes = 32L << 20;

    bqTextLines(FILE* file, long maxLines = kMaxLines, long maxBytes = kMaxBytes);
    bqTextLines(const bqTextLines&) = delete;
    bqTextLines& operator=(const bqTextLines&) = delete;

    // The next line without its line feed (carriage returns are kept).
    // False at the end of the input and once the input is refused.
    bool next(bqString& line);

    Status status() const { return m_status; }
    bool refused() const
    {
        return m_status == NotText || m_status == TooManyLines || m_status == TooManyBytes;
    }
    // Why the input was refused, to follow its name in a message:
    // "is not a text file: it holds a zero byte", "is too long: more than
    // 1000000 lines", "... bytes".
    bqString refusal() const;

private:
    bool fill();

    FILE* m_file;
    long m_maxLines;
    long m_maxBytes;
    long m_lines;
    long m_bytes;
    Status m_status;
    int m_pos;
    int m_end;
    char m_buf[1 << 16];
};
