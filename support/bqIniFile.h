#pragma once
// The in-memory INI file of test parameters: a common section "[Lumetra]" and
// one section per library function name.  Read when opened; in write mode the
// values that the run used are collected and the whole file is rewritten by
// close(), each value that the run adds with its valid-values text as
// comment:
//
//     lines before the first section, as they were
//     (empty line)
//     [section]\t// comment
//     key=value\t// comment
//     // a comment line, in its place among the items
//     bareKey
//
// What a person wrote stays: a comment after a value or a section's name
// stays on that line, comment lines stay where they were among the items,
// and the lines before the first section stay first.  Only the spacing is
// the format's own (items trimmed, blank lines where it puts them), so a
// file that the program wrote reads back to the same text.
//
// The owner calls close() explicitly while the message streams still exist,
// so that a failed write can be reported; the destructor only releases the
// model.
//
// Sections and keys are found through hash indexes, so a file of any size
// reads in linear time.  The rewrite replaces the file whole (a temporary
// file renamed over it), and only when its name still leads to the file
// read, unchanged, and its text is not the file's own already; it keeps the
// old contents as "<file>.bak", and says so, when it changes or drops any
// of its lines.

#include <cstdio>
#include <string>
#include <unordered_map>

#include "support/bqFileReplace.h"
#include "support/bqList.h"
#include "support/bqString.h"
#include "support/bqTextLines.h"

struct bqValueItem {
    bqString key;
    bqString value;      // "~~~" for a key without a value
    bqString comment;    // read after the value, or the valid-values text of
                         // an item that the run added
    bqString following;  // the comment lines after it in the file, each
                         // with its line feed
};

// Items are added and removed through add() and remove(), which keep the
// key index.
class bqValues : public bqList<bqValueItem*> {
public:
    // First item of that key, or null.
    bqValueItem* exist(bqString key) const;
    void add(bqValueItem* item);
    void remove(iterator it);

private:
    std::unordered_map<std::string, bqValueItem*> m_index;
};

struct bqSectionItem {
    bqString name;
    bqValues* values;    // owned by the file model
    bqString comment;    // read after the name
    bqString following;  // the comment lines before its first item, each
                         // with its line feed
};

// Sections are added and removed through add() and remove(), which keep
// the name index.
class bqSections : public bqList<bqSectionItem*> {
public:
    // First section of that name (exact, case-sensitive), or null.
    bqSectionItem* exist(bqString name) const;
    void add(bqSectionItem* section);
    void remove(iterator it);
    void clearAll();

private:
    std::unordered_map<std::string, bqSectionItem*> m_index;
};

class bqIniFile {
public:
    // Stored value of a key that has none.
    static const char* const NoValue;
    // Longest file read, in lines and in bytes; far above any real
    // parameter file.
    static constexpr long kMaxLines = bqTextLines::kMaxLines;
    static constexpr long kMaxBytes = bqTextLines::kMaxBytes;

    bqIniFile();
    ~bqIniFile();
    bqIniFile(const bqIniFile&) = delete;
    bqIniFile& operator=(const bqIniFile&) = delete;

    // Reads the file at path (used as given).  A missing file is created
    // empty in write mode; false when it can be neither read nor created,
    // and false (refused()) for a file that is not text or too long.
    bool open(bqString path, bool write);
    // The last open refused the file's contents (reported on g_ostrm).
    bool refused() const { return m_refused; }

    // Value of the trimmed key in the section, else def.
    bqString read(bqString section, bqString key, bqString def) const;
    bool sectionExist(bqString section) const;
    bool valueExist(bqString section, bqString key) const;
    bqValues* getSectionValues(bqString section) const;

    // Creates the section when missing; an empty key stops there.  An
    // existing key takes the new value and keeps its comment.  Key, value
    // and comment are trimmed, as a read of the written file gives them.
    void write(bqString section, bqString key, bqString value, bqString comment);
    void write(bqString section);
    void write(bqString section, bqString key);
    void deleteKey(bqString section, bqString key);
    void eraseSection(bqString section);

    // Text between the first '[' and the first ']' after it.
    static bool getSection(bqString line, bqString& name);
    // Splits at the first '='; without one the value is "~~~".  No trimming.
    static bool getValue(bqString line, bqString& key, bqString& value);
    // Whether text written as a value or comment reads back as that same
    // text in the same item: no line break, no section brackets, no "//".
    static bool keepsStructure(bqString const& text);
    // The line that the rewrite writes for an item, and for a section.
    static bqString itemLine(bqValueItem const& item);
    static bqString sectionLine(bqString const& name, bqString const& comment);

    // In write mode rewrites the whole file; false (reported) when that fails.
    bool updateFile();
    // updateFile(), then empties the model.  Returns updateFile's result.
    bool close();

    const bqString& path() const { return m_path; }
    // Write mode: the file as read, open until close(); -1 otherwise.
    int readFd() const { return m_file.fd(); }
    bool isWriteMode() const { return m_write; }
    // Write mode: whether the rewrite may keep a backup, the file as read
    // having a line that a rewrite can change or drop: an item (the run may
    // give it another value), a repeated section line, text beside a
    // section's brackets.  Comment lines, the lines before the first section
    // and the first line of each section are always written again.
    bool mayKeepBackup() const { return m_write && m_mayChange; }
    // The file is not to be rewritten after all (the run did not start).
    void dropWriteMode() { m_write = false; }

private:
    bool openToRewrite();
    // The file is neither read nor written back: false.
    bool giveUpRewrite();
    bool readFrom(FILE* file);
    bqSectionItem* addSection(bqString name);
    bool readLines(FILE* file);
    // One line of a section, split at its comment; notes is where the
    // comment lines that follow it are kept.
    bqSectionItem* readSectionLine(bqString const& line, bqString const& comment, bqString*& notes);
    void readItemLine(
        bqSectionItem* section, bqString const& line, bqString const& comment, bqString*& notes);
    // The whole text of the model, and how many lines of the file as read
    // it does not hold (changed or dropped).
    bqString rewrittenText(long& changed) const;
    // Says where the old file was kept.
    void reportBackup(long changed) const;
    void release();

    bqString m_path;
    bqSections m_sections;
    bool m_write;
    bool m_refused;
    // Write mode: the file read, which the write-back replaces only while it
    // is still that file.
    bqRewritableFile m_file;
    // The lines before the first section, each with its line feed.
    bqString m_leading;
    // Write mode: how many of each section and item line of the file as
    // read there were, by section and the form that the rewrite gives it
    // (comment lines and the lines before the first section are always
    // written again).
    std::unordered_map<std::string, long> m_readLines;
    // Write mode: whether the file as read has a line that a rewrite can
    // change or drop.
    bool m_mayChange;
};
