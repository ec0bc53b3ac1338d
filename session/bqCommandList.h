#pragma once
// The command-line tokeniser: words from the process arguments, a text line
// or a response file become an ordered list of option keys with arguments.

#include "support/bqString.h"
#include "support/bqList.h"

// A key word: at least two characters, the first '-' or '/'.
bool isKeyString(const bqString& word);

// One option of the command line: its letter and its argument text.
class bqCommandKey {
public:
    bqCommandKey() : m_key(' ') { }

    // Fills the entry from a key word and the word after it; false (entry
    // unchanged) when word is no key word.
    bool setArg(bqString word, bqString next);
    // When m_key equals key: arg := m_arg and true.
    bool getArg(char key, bqString& arg) const;

    char m_key;
    bqString m_arg;  // optional '+', '-' or '=' prefix, then the argument
};

class bqCommandList : public bqList<bqCommandKey> {
public:
    virtual ~bqCommandList() { }

    bool insertArg(bqString word, bqString next, iterator pos);
    void insertArgs(const bqStringList& words, iterator pos);
    // Splits the line at blanks, tabs, line ends and ';'; double quotes group.
    void insertArgs(const char* line, iterator pos);
    // Inserts the words of a response file; a file that cannot be opened
    // is reported by the read stream and adds nothing, and so does one that
    // is not text or too long (bqTextLines), with a message.  False when
    // nothing was read.
    bool insertFromFile(bqString path, iterator pos);

    // Each argument is one word as it stands.
    void setArgs(int count, char** args);
    void setArgs(const char* line) { insertArgs(line, endMarker()); }
    void setArgs(const bqStringList& words) { insertArgs(words, endMarker()); }
    bool setArg(bqString word, bqString arg) { return insertArg(word, arg, endMarker()); }
    bool setArg(char key, bqString arg);

    bool isKey(char key) const;
    // The argument of the last entry with the key; false (arg unchanged) when none.
    bool getArg(char key, bqString& arg) const;
};
