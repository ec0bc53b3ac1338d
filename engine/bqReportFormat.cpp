#include "engine/bqReportFormat.h"

#include <cstdio>

namespace {

constexpr int kRightBorder = 78;

void padTo(bqString& line, int column)
{
    for (int n = bqReportFormat::getLastLen(line); n < column; ++n)
        line << ' ';
}

}  // namespace

bqReportFormat::bqReportFormat(bool boxed, int c1, int c2, int c3, int c4, int c5, int c6) : m_boxed(boxed)
{
    setColumns(c1, c2, c3, c4, c5, c6);
}

void bqReportFormat::setColumns(int c1, int c2, int c3, int c4, int c5, int c6)
{
    m_colm[0] = c1;
    m_colm[1] = c2;
    m_colm[2] = c3;
    m_colm[3] = c4;
    m_colm[4] = c5;
    m_colm[5] = c6;
}

bqString bqReportFormat::sepLine()
{
    bqString line("+");
    for (int i = 0; i < kRightBorder - 1; ++i)
        line << '-';
    line << "+\n";
    return line;
}

bqString bqReportFormat::firstLine()
{
    m_boxed = true;
    return sepLine();
}

bqString bqReportFormat::lastLine()
{
    m_boxed = false;
    return sepLine();
}

bqString bqReportFormat::getLine(bqString i1, bqString i2, bqString i3, bqString i4, bqString i5, bqString i6)
{
    bqString line;
    setStartLine(line);
    bqString const* items[6] = {&i1, &i2, &i3, &i4, &i5, &i6};
    for (int i = 0; i < 6; ++i)
        setItem(line, *items[i], m_colm[i]);
    setEndLine(line);
    return line;
}

void bqReportFormat::setStartLine(bqString& line)
{
    line << (m_boxed ? "|" : " ");
}

void bqReportFormat::setItem(bqString& line, bqString item, int column)
{
    if (item.isEmpty())
        return;
    if (column < 0) {
        int r = -column;
        if (item.length() >= r)
            return;  // would not fit left of column r - 1
        column = r - 1 - item.length();
    }
    if (getLastLen(line) < column)
        padTo(line, column);
    else
        line << ' ';  // never touch what precedes the item
    line << item;
}

void bqReportFormat::setItemLeft(bqString& line, bqString item, int column)
{
    setOffsetLine(line, column);
    line << item;
}

bool bqReportFormat::setOffsetLine(bqString& line, int column)
{
    if (getLastLen(line) > column)
        return false;
    padTo(line, column);
    return true;
}

void bqReportFormat::setEndLine(bqString& line)
{
    if (m_boxed && setOffsetLine(line, kRightBorder))
        line << '|';
    line << '\n';
}

int bqReportFormat::getLastLen(bqString text)
{
    int nl = text.rfind("\n");
    return nl == bqString::npos ? text.length() : text.length() - nl - 1;
}

bool bqReportFormat::getPieceItem(bqString& text, bqString& piece, int width)
{
    if (width >= text.length())
        return false;
    piece = text;
    int rest = bqString::npos;  // position after the last cut space
    for (;;) {
        int space = piece.rfind(" ");
        if (space == bqString::npos)
            break;
        piece = piece.substr(0, space);
        rest = space + 1;
        if (space <= width)
            break;
    }
    if (rest == bqString::npos)
        return false;
    text = text.substr(rest);
    return true;
}

bqString bqReportFormat::getTimeStr(int seconds)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return bqString(buf);
}

bqString cutoffNL(bqString text)
{
    int nl = text.find("\n", 0);
    return nl == bqString::npos ? text : text.substr(0, nl);
}
