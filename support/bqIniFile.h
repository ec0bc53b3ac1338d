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

#include "support/bqList.h"
#include "support/bqString.h"

struct bqValueItem {
    bqString key;
    bqString value;    // "~~~" for a key without a value
    bqString comment;  // empty for items read from a file
};

class bqValues : public bqList<bqValueItem*> {
public:
    // First item of that key, or null.
    bqValueItem* exist(bqString key) const;
};

struct bqSectionItem {
    bqString name;
    bqValues* values;  // owned by the file model
};

class bqSections : public bqList<bqSectionItem*> {
public:
    // First section of that name (exact, case-sensitive), or null.
    bqSectionItem* exist(bqString name) const;
};

class bqIniFile {
public:
    // Stored value of a key that has none.
    static const char* const NoValue;
    // Longest file read, in lines; far above any real parameter file.
    static constexpr long kMaxLines = 1000000;

    bqIniFile();
    ~bqIniFile();
    bqIniFile(const bqIniFile&) = delete;
    bqIniFile& operator=(const bqIniFile&) = delete;

    // Reads the file at path (used as given).  A missing file is created
    // empty in write mode; false when it can be neither read nor created.
    bool open(bqString path, bool write);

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

    // In write mode rewrites the whole file; false (reported) when that fails.
    bool updateFile();
    // updateFile(), then empties the model.  Returns updateFile's result.
    bool close();

    const bqString& path() const { return m_path; }
    bool isWriteMode() const { return m_write; }

private:
    bqSectionItem* addSection(bqString name);
    void release();

    bqString m_path;
    bqSections m_sections;
    bool m_write;
};
