#include "support/bqCStream.h"

// ---- column-wise line store ----

void addStore(bqStringList* store, bqString const* cells)
{
    for (int i = 0; i < bqCStream::maxColms; ++i)
        store[i].append(cells[i]);
}

void clearStore(bqStringList* store)
{
    for (int i = 0; i < bqCStream::maxColms; ++i)
        store[i].clear();
}

int getStoreCount(bqStringList const* store)
{
    return store[0].count();
}

void resetStoreIterator(bqStringList const* store, bqList<bqString>::iterator* iterators)
{
    for (int i = 0; i < bqCStream::maxColms; ++i)
        iterators[i] = store[i].head();
}

bool getStoreNext(bqStringList const* store, bqList<bqString>::iterator* iterators, bqString* cells)
{
    if (iterators[0] == store[0].endMarker())
        return false;
    for (int i = 0; i < bqCStream::maxColms; ++i) {
        cells[i] = iterators[i]->value;
        iterators[i] = iterators[i]->next;
    }
    return true;
}

// ---- bqCStream ----

namespace {

int clampCount(int count)
{
    if (count < 0)
        return 0;
    return count > bqCStream::maxColms ? bqCStream::maxColms : count;
}

}  // namespace

bqCStream::bqCStream() : m_colmCount(0), m_lineNumber(0), m_checkWidth(0) { }

bqCStream::~bqCStream()
{
    clearStore(m_storedLines);
    clearStore(m_postponedLines);
}

void bqCStream::setNextColm(bqString text)
{
    if (m_colmCount < maxColms)
        m_colms[m_colmCount++] = text;
}

void bqCStream::setColm(int index, bqString text)
{
    if (index >= 0 && index < maxColms)
        m_colms[index] = text;
}

bool bqCStream::getColm(int index, bqString& text) const
{
    if (index < 0 || index >= maxColms)
        return false;
    text = m_colms[index];
    return true;
}

void bqCStream::tableFlush()
{
    m_colmCount = 0;
    for (bqString& cell : m_colms)
        cell = "";
}

void bqCStream::tableOut(int count)
{
    int n = clampCount(count == 0 ? m_colmCount : count);
    bqString line;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            line << ',';
        if (i < m_colmCount && !m_colms[i].isEmpty())
            line << m_colms[i];
        else
            line << '-';
    }
    line << '\n';
    for (o_stream* target : *this) {
        *target << line;
        target->flushFile();
    }
}

void bqCStream::lineOut(int count)
{
    tableOut(clampCount(count));
    ++m_lineNumber;
    if (m_checkWidth != 0)
        addStore(m_storedLines, m_colms);
    tableFlush();
}

void bqCStream::linePostpone()
{
    addStore(m_postponedLines, m_colms);
    tableFlush();
}

void bqCStream::linePostponeOut(int count)
{
    int n = clampCount(count);
    bqStoreIterator iterators;
    resetStoreIterator(m_postponedLines, iterators);
    while (getStoreNext(m_postponedLines, iterators, m_colms)) {
        m_colmCount = n;
        lineOut(n);
    }
    clearStore(m_postponedLines);
}

int bqCStream::getPostponedCount() const
{
    return getStoreCount(m_postponedLines);
}

void bqCStream::identicalLinesStart(int count)
{
    m_checkWidth = count > maxColms ? maxColms : (count < 0 ? 0 : count);
    clearStore(m_storedLines);
}

bool bqCStream::identicalLinesStop()
{
    if (m_checkWidth == 0)
        return false;
    if (getStoreCount(m_storedLines) == 0)
        return false;
    bool found = identicalLinesCheck();
    m_checkWidth = 0;
    clearStore(m_storedLines);
    return found;
}

bool bqCStream::identicalLinesCheck()
{
    int stored = getStoreCount(m_storedLines);
    if (stored < 2)
        return false;

    // Copy the stored lines row-wise so each pair compares directly.
    bqString(*lines)[maxColms] = new bqString[stored][maxColms];
    bqStoreIterator iterators;
    resetStoreIterator(m_storedLines, iterators);
    for (int row = 0; row < stored && getStoreNext(m_storedLines, iterators, lines[row]); ++row) {
    }

    int first = m_lineNumber - stored + 1;
    bool found = false;
    for (int i = 0; i < stored && !found; ++i) {
        for (int j = i + 1; j < stored; ++j) {
            if (identicalColms(lines[i], lines[j], m_checkWidth)) {
                g_ostrm << msgWarning << " Performance table warning:\n"
                        << " Lines " << first + i << " & " << first + j << " have identical parameters\n"
                        << msgEndFlush;
                found = true;
                break;
            }
        }
    }
    delete[] lines;
    return found;
}

bool bqCStream::identicalColms(bqString const* line1, bqString const* line2, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!(line1[i] == line2[i]))
            return false;
    }
    return true;
}

bqCStream& operator<<(bqCStream& out, bqString text)
{
    if (text == "\n")
        out.lineOut(0);
    else
        out.setNextColm(text);
    return out;
}

template <> bqCStream& tmOutTpl<char const*>(bqCStream& out, char const* value)
{
    return out << bqString(value);
}

// ---- bqUStream ----

void bqUStream::write(bqString const& text)
{
    if (!isWriting())
        return;
    m_partial << text;
    int end = m_partial.rfind("\n");
    if (end == bqString::npos)
        return;
    bqString lines = m_partial.substr(0, end + 1);
    m_partial = m_partial.substr(end + 1);
    bqOStream::write(lines);
}
