#pragma once
// bqReportFormat: the 79-column boxes of the console reports.  A text line
// places up to six items at fixed columns between "|" at column 0 and "|" at
// column 78.

#include "support/bqString.h"

class bqReportFormat {
public:
    // Item columns: c >= 0 starts the item at column c; -r right-aligns it so
    // that it ends at column r - 2 (-79 puts it against the right border).
    explicit bqReportFormat(
        bool boxed = false, int c1 = 0, int c2 = 0, int c3 = 0, int c4 = 0, int c5 = 0, int c6 = 0);

    static bqString sepLine();
    bqString firstLine();
    bqString lastLine();
    bqString getLine(bqString i1 = bqString(), bqString i2 = bqString(), bqString i3 = bqString(),
        bqString i4 = bqString(), bqString i5 = bqString(), bqString i6 = bqString());

    void setStartLine(bqString& line);
    void setItem(bqString& line, bqString item, int column);
    void setItemLeft(bqString& line, bqString item, int column);
    bool setOffsetLine(bqString& line, int column);
    void setEndLine(bqString& line);
    static int getLastLen(bqString text);
    bool getPieceItem(bqString& text, bqString& piece, int width);

    // Seconds as "hh:mm:ss" (hours may grow past two digits).
    static bqString getTimeStr(int seconds);

    void setColumns(int c1, int c2 = 0, int c3 = 0, int c4 = 0, int c5 = 0, int c6 = 0);

    bool m_boxed;
    int m_colm[6];
};

// The text before its first newline (ctime texts end in one).
bqString cutoffNL(bqString text);
