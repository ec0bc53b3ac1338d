#pragma once
// The in-memory INI file of test parameters: a common section "[Lumetra]" and
// one section per library function name.  Read when opened; in write mode the
// values that the run used are collected and the whole file is rewritten by
// close(), each value with its valid-values text as comment:
//
//     (empty line)
//     [section]
//     key=value\t// comment
//     bareKey
//
// The owner calls close() explicitly while the message streams still exist,
// so that a failed write can be reported; the destructor only releases the
// model.
//
// Sections and keys are found through hash indexes, so a file of any size
// reads in linear time.  The rewrite replaces the file whole (a temporary
// file renamed over it), and only when its name still leads to the file
// read, unchanged; it keeps the old contents as "<file>.bak" when any of its
// lines would be lost.

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/bqFileReplace.h"
#include "support/bqList.h"
#include "support/bqString.h"
#include "support/bqTextLines.h"

struct bqValueItem {
    bqString key;
    bqString value;    // "~~~" for a key without a value
    bqString comment;  // empty for items read from a file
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
    bqValues* values;  // owned by the file model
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
    // existing key takes the new value and keeps its comment.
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
    // The line that the rewrite writes for an item.
    static bqString itemLine(bqValueItem const& item);

    // In write mode rewrites the whole file; false (reported) when that fails.
    bool updateFile();
    // updateFile(), then empties the model.  Returns updateFile's result.
    bool close();

    const bqString& path() const { return m_path; }
    // Write mode: the file as read, open until close(); -1 otherwise.
    int readFd() const { return m_file.fd(); }
    bool isWriteMode() const { return m_write; }
    // Write mode: whether the rewrite may keep a backup, the file as read
    // having a line that a rewrite can lose (any but a plain section line:
    // the run erases no section, so each is written again).
    bool mayKeepBackup() const { return m_write && m_mayKeepBackup; }
    // The file is not to be rewritten after all (the run did not start).
    void dropWriteMode() { m_write = false; }

private:
    bool openToRewrite();
    // The file is neither read nor written back: false.
    bool giveUpRewrite();
    bool readFrom(FILE* file);
    bqSectionItem* addSection(bqString name);
    bool readLines(FILE* file);
    // A rewrite that drops a line of the file as read keeps a backup.
    bool dropsReadLines(bqString const& text) const;
    void release();

    bqString m_path;
    bqSections m_sections;
    bool m_write;
    bool m_refused;
    // Write mode: the file read, which the write-back replaces only while it
    // is still that file.
    bqRewritableFile m_file;
    // Write mode: each line of the file as read, in the form the rewrite
    // would give it.
    std::vector<std::string> m_readLines;
    bool m_mayKeepBackup;
};
