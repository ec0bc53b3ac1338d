// Comma-separated table streams.
//
// bqCStream builds one line of up to 32 cells at a time and writes it to every
// target, with "-" for empty or unset cells.  Lines can be held back and
// written later (postponed lines), and the lines of one test can be checked
// for repeated parameter cells (the duplicate-line check).
//
//     g_cstrm << "name" << value.c_str() << "\n";   // "\n" ends the line
#pragma once

#include "support/bqList.h"
#include "support/bqOStream.h"
#include "support/bqString.h"

class bqCStream : public bqTargetList {
public:
    static constexpr int maxColms = 32;

    bqCStream();
    bqCStream(bqCStream const&) = delete;
    bqCStream& operator=(bqCStream const&) = delete;
    virtual ~bqCStream();

    // Next cell of the line; dropped once the line has 32 cells.
    void setNextColm(bqString text);
    // Cell index (0..31) without changing the column count; other indexes
    // are ignored (setColm) or answered false (getColm).
    void setColm(int index, bqString text);
    bool getColm(int index, bqString& text) const;
    int getColmCount() const { return m_colmCount; }
    int getLineNumber() const { return m_lineNumber; }

    // Empties the line being built.
    void tableFlush();
    // Writes the line with count cells (0: the column count) to every target.
    void tableOut(int count);
    // tableOut, counts the line, stores it for the duplicate check, empties it.
    void lineOut(int count);
    // Sets the line aside unwritten.
    void linePostpone();
    // Writes every postponed line, oldest first, with count cells (at most 32).
    void linePostponeOut(int count);
    int getPostponedCount() const;

    // Duplicate-line check over the first count cells (at most 32).
    void identicalLinesStart(int count);
    bool identicalLinesStop();
    bool identicalLinesCheck();
    static bool identicalColms(bqString const* line1, bqString const* line2, int count);
    int getCheckWidth() const { return m_checkWidth; }

private:
    bqString m_colms[maxColms];
    int m_colmCount;
    int m_lineNumber;
    int m_checkWidth;
    bqStringList m_storedLines[maxColms];
    bqStringList m_postponedLines[maxColms];
};

// "\n" ends the line (lineOut(0)); any other text is the next cell.
bqCStream& operator<<(bqCStream& out, bqString text);

template <class T> bqCStream& tmOutTpl(bqCStream& out, T value);
template <> bqCStream& tmOutTpl<char const*>(bqCStream& out, char const* value);
inline bqCStream& operator<<(bqCStream& out, char const* text)
{
    return tmOutTpl<char const*>(out, text);
}

// Column-wise store of 32-cell lines: list i holds cell i of every line.
typedef bqStringList bqLineStore[bqCStream::maxColms];
typedef bqList<bqString>::iterator bqStoreIterator[bqCStream::maxColms];
void addStore(bqStringList* store, bqString const* cells);
void clearStore(bqStringList* store);
int getStoreCount(bqStringList const* store);
void resetStoreIterator(bqStringList const* store, bqList<bqString>::iterator* iterators);
bool getStoreNext(bqStringList const* store, bqList<bqString>::iterator* iterators, bqString* cells);

// The per-test result and summary table: a message stream of its own type,
// so that report objects can define their table form for it.  A row is
// written in pieces (the test's title, later its result); the targets get
// whole lines only, so that a run that stops in between leaves no half row.
class bqUStream : public bqOStream {
public:
    bqUStream() : bqOStream(msgError, msgError) { }

    void write(bqString const& text) override;
    // Forgets the unfinished row of a test that did not end.
    void dropPartialLine() { m_partial = ""; }

private:
    bqString m_partial;  // text after the last line end, held back
};

// Process-wide table streams (defined in support/bqGlobals.cpp).
extern bqCStream g_cstrm;  // performance table
extern bqCStream g_qstrm;  // parameter-name table
extern bqUStream g_ustrm;  // per-test result and summary table
