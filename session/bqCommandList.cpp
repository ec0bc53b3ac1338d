#include "session/bqCommandList.h"

#include "support/bqOStream.h"
#include "support/bqRunInputs.h"
#include "support/bqTextLines.h"

// Word separators of a text line; the double quote switches quoting on.
static const char* const s_lineSeparators = " \";\t\r\n";

namespace {

// The line (from 1) of a text of lines joined by blanks where a quote opens
// that nothing closes, or 0.  Quoting as the word splitter reads it: any
// quote opens, a doubled quote inside stands for one, a single one closes.
int unclosedQuoteLine(const bqString& joined, const bqList<int>& lineStarts)
{
    const char quote = '"';
    int openedAt = -1;
    for (int i = 0; i < joined.length(); ++i) {
        if (joined[i] != quote)
            continue;
        if (openedAt < 0)
            openedAt = i;
        else if (i + 1 < joined.length() && joined[i + 1] == quote)
            ++i;
        else
            openedAt = -1;
    }
    if (openedAt < 0)
        return 0;
    int line = 0;
    for (int start : lineStarts) {
        if (start > openedAt)
            break;
        ++line;
    }
    return line;
}

}  // namespace

bool isKeyString(const bqString& word)
{
    return word.length() >= 2 && (word[0] == '-' || word[0] == '/');
}

bool bqCommandKey::setArg(bqString word, bqString next)
{
    if (!isKeyString(word))
        return false;
    m_key = word[1];
    bqString rest = word.substr(2);
    bqString prefix;
    if (!rest.isEmpty() && (rest[0] == '+' || rest[0] == '-' || rest[0] == '=')) {
        prefix.assign(rest[0]);
        rest = rest.substr(1);
    }
    m_arg = prefix + (rest.isEmpty() ? next : rest);
    return true;
}

bool bqCommandKey::getArg(char key, bqString& arg) const
{
    if (m_key != key)
        return false;
    arg = m_arg;
    return true;
}

bool bqCommandList::insertArg(bqString word, bqString next, iterator pos)
{
    bqCommandKey entry;
    if (!entry.setArg(word, next))
        return false;
    insert(pos, entry);
    return true;
}

void bqCommandList::insertArgs(const bqStringList& words, iterator pos)
{
    for (auto it = words.head(); it != words.endMarker(); it = it->next) {
        bqString next;
        if (it->next != words.endMarker() && !isKeyString(it->next->value)) {
            // A plain word after any key word is consumed, glued argument or not.
            next = it->next->value;
            it = it->next;
            insertArg(it->prev->value, next, pos);
        } else {
            insertArg(it->value, next, pos);
        }
    }
}

void bqCommandList::insertArgs(const char* line, iterator pos)
{
    bqStringList words;
    bqString(line).parse(words, s_lineSeparators);
    insertArgs(words, pos);
}

bool bqCommandList::insertFromFile(bqString path, iterator pos)
{
    i_stream file(path, 1, true);
    if (!file.isOpen())
        return false;
    bqNoteRunInput(file.getFile(), "-@");
    bqString joined;
    bqString line;
    bqList<int> lineStarts;
    bqTextLines lines(file.getFile());
    while (lines.next(line)) {
        lineStarts.append(joined.length());
        joined << line << " ";
    }
    // Keys from a binary or endless file would be random: none is taken.
    if (lines.refused()) {
        g_ostrm << msgError << "-- response file " << file.getPath() << " " << lines.refusal()
                << ": no options read from it\n"
                << msgEnd;
        return false;
    }
    // The words are split as ever; the user learns where they went.
    if (int const open = unclosedQuoteLine(joined, lineStarts)) {
        bqString warning("-- response file ");
        warning << file.getPath() << " line " << open
                << ": unclosed quote, the rest of the file reads as one word\n";
        g_ostrm << msgWarning << warning << msgEnd;
    }
    insertArgs(joined.c_str(), pos);
    return true;
}

void bqCommandList::setArgs(int count, char** args)
{
    bqStringList words;
    for (int i = 0; i < count; ++i)
        words.append(bqString(args[i]));
    insertArgs(words, endMarker());
}

bool bqCommandList::setArg(char key, bqString arg)
{
    bqString word("-");
    word << key;
    return setArg(word, arg);
}

bool bqCommandList::isKey(char key) const
{
    for (const bqCommandKey& entry : *this)
        if (entry.m_key == key)
            return true;
    return false;
}

bool bqCommandList::getArg(char key, bqString& arg) const
{
    bool found = false;
    for (const bqCommandKey& entry : *this)
        found = entry.getArg(key, arg) || found;
    return found;
}
