/*
 * Splits a text into words at any of a set of separator characters; parse fills a list, and two
 * overloads hand out only the first two or three words. initParse must run before nextWord, since
 * it resets the position and chooses the mode. When the separators contain a double quote, it is
 * removed from them and quote mode is on: a quoted run forms one word, separators included, and a
 * doubled quote inside stands for one quote. No empty word is ever returned.
 */
#include "support/bqList.h"

namespace {
constexpr char quoteChar = '"';
}

bqParse::bqParse(bqString text) : m_text(text), m_separators(), m_position(0), m_quoteMode(false) { }

void bqParse::initParse(bqString separators)
{
    m_position = 0;
    m_separators = separators;
    m_quoteMode = false;
    // Every quote is removed, however many there are; for example, separators of space, quote and
    // comma become space and comma, with quote mode on.
    for (int at = m_separators.find("\""); at != bqString::npos; at = m_separators.find("\"")) {
        m_quoteMode = true;
        m_separators = m_separators.substr(0, at) + m_separators.substr(at + 1);
    }
}

bool bqParse::isSeparator(int index) const
{
    char c = m_text[index];
    for (int i = 0; i < m_separators.length(); ++i) {
        if (m_separators[i] == c)
            return true;
    }
    return false;
}

bool bqParse::nextWord(bqString& word)
{
    if (m_quoteMode)
        return nextWord_quote(word);
    word = "";
    int length = m_text.length();
    // Runs of separators are skipped, so "a,,b" split at commas gives the two words a and b, never
    // an empty word between them.
    while (m_position < length && isSeparator(m_position))
        ++m_position;
    if (m_position >= length)
        return false;
    int start = m_position;
    while (m_position < length && !isSeparator(m_position))
        ++m_position;
    word = m_text.substr(start, m_position - start);
    return true;
}

bool bqParse::nextWord_quote(bqString& word)
{
    int length = m_text.length();
    for (;;) {
        word = "";
        while (m_position < length && isSeparator(m_position))
            ++m_position;
        if (m_position >= length)
            return false;
        // An unquoted word also ends at a quote, so the text a"b c" gives the word a, then the
        // quoted word b c.
        if (m_text[m_position] != quoteChar) {
            int start = m_position;
            while (m_position < length && !isSeparator(m_position) && m_text[m_position] != quoteChar)
                ++m_position;
            word = m_text.substr(start, m_position - start);
        } else {
            ++m_position;  // the opening quote
            while (m_position < length) {
                char c = m_text[m_position];
                if (c != quoteChar) {
                    word << c;
                    ++m_position;
                } else if (m_position + 1 < length && m_text[m_position + 1] == quoteChar) {
                    word << quoteChar;
                    m_position += 2;
                } else {
                    ++m_position;  // the closing quote
                    break;
                }
            }
        }
        // An empty quoted word ("") is skipped, and the loop goes on to the next word.
        if (!word.isEmpty())
            return true;
    }
}

int bqParse::parse(bqStringList& words, bqString separators)
{
    initParse(separators);
    words.clear();
    bqString word;
    while (nextWord(word))
        words.append(word);
    return words.count();
}

int bqParse::parse(bqString& first, bqString& second, bqString separators)
{
    bqStringList words;
    // n counts every word found, including those after the second, which are dropped here.
    int n = parse(words, separators);
    first = "";
    second = "";
    bqStringList::iterator it = words.head();
    if (it != words.endMarker()) {
        first = it->value;
        it = it->next;
    }
    if (it != words.endMarker())
        second = it->value;
    return n;
}

int bqParse::parse(bqString& first, bqString& second, bqString& third, bqString separators)
{
    bqStringList words;
    int n = parse(words, separators);
    first = "";
    second = "";
    third = "";
    bqString* outputs[3] = {&first, &second, &third};
    int i = 0;
    for (bqStringList::iterator it = words.head(); it != words.endMarker() && i < 3; it = it->next)
        *outputs[i++] = it->value;
    return n;
}
