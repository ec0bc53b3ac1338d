#pragma once
// The parameter input: every test parameter and common setting gets its text
// from g_istrm, looking in falling priority at the "-d" data items, the INI
// file's current section, a console answer (none once a stop request was
// noted) and the parameter's default.  In INI write mode every value handed
// out is recorded in the INI model.

#include <string>
#include <unordered_map>
#include <vector>

#include "support/bqIniFile.h"
#include "support/bqList.h"
#include "support/bqOStream.h"
#include "support/bqString.h"

// The INI section of the settings and parameters common to every test.
inline constexpr const char* BQ_COMMON_SECTION = "Lumetra";

struct bqData {
    bqString name;
    bqString value;
};

// Named data items of "-d<name>=<value>"; names are unique.
class bqDataList : private bqList<bqData> {
public:
    using bqList<bqData>::iterator;
    using bqList<bqData>::head;
    using bqList<bqData>::endMarker;
    using bqList<bqData>::count;
    using bqList<bqData>::isEmpty;

    void clear();

    // First item of exactly that name, else endMarker().
    iterator find(bqString name) const;
    bool get(bqString name, bqString& value) const;
    // Trimmed name and value replace any item of that name (appended at the
    // end); an empty name stores nothing.
    void set(bqString name, bqString value);
    // One "-d" argument, name=value.  Text without '=', or with nothing but
    // blanks before it, stores nothing (the option reports it as ignored).
    // True when an item was stored.
    bool set(bqString text);

private:
    // Node of each name: thousands of -d items are found in constant time.
    std::unordered_map<std::string, iterator> m_index;
};

class bqIStream {
public:
    // Where the last value came from.
    enum Source { FromDefault = 0, FromConsole = 1, FromIniFile = 2, FromDataItem = 3, NoLookupYet = 4 };

    bqIStream();
    virtual ~bqIStream();
    bqIStream(const bqIStream&) = delete;
    bqIStream& operator=(const bqIStream&) = delete;

    // Console input for questions; null detaches it.  Owned unless it is c_in.
    void setIStream(i_stream* input);
    void deleteIStream();
    i_stream* getIStream() const { return m_input; }

    // Replaces the INI model (the old one is written back first) with the
    // file at path, resolved through the input directory.  The new model
    // stays attached even when open fails.
    bool setIniFile(bqString path, bool write);
    // Writes a write-mode model back to its file and deletes it.  The session
    // calls this before the streams are torn down; false when the write
    // failed (reported on g_ostrm).
    bool deleteIniFile();
    bqIniFile* getIniFile() const { return m_ini; }
    bool isIniWrite() const { return m_iniWrite; }

    // Makes section current; returns the previous one.
    bqString setIniSection(bqString section);
    const bqString& getIniSection() const { return m_section; }
    // True when the INI file has a key of this name in the current section.
    bool hasSectionValue(bqString name) const;
    // True when the INI file has a key of this name in the common section.
    bool hasCommonValue(bqString name) const;
    // True when a "-d" item of this name was given.
    bool hasDataItem(bqString name) const;
    // Names of shared parameters that a test reads for itself: a lookup of
    // one of them that the current section does not answer goes on to the
    // common section.  Set around that read only; empty for none.
    void setSharedNames(std::vector<bqString> names) { m_sharedNames = std::move(names); }

    bqDataList& dataList() { return m_data; }
    const bqDataList& dataList() const { return m_data; }

    // Value text of the named item (see the class comment).  In INI write
    // mode a text that the INI file could not hold as one value (a line
    // break, a section bracket) is refused: throws "Invalid value of ...".
    bqString getItemValue(bqString name, bqString def, bqString prompt, bqString comment);
    // In INI write mode records a value that was accepted, in its
    // translated form, with the valid-values text as comment.  With replace
    // false an item already present keeps its value (a refused value must
    // not overwrite a good one).
    void recordValue(bqString name, bqString value, bqString comment, bool replace);
    // One console question "\n <prompt> [<default>] = ", written straight to
    // standard output; an empty answer or end of input gives def.
    bqString getItemValue(i_stream& input, bqString prompt, bqString def);

    int valueSource() const { return m_valueSource; }

    void close() { }

private:
    i_stream* m_input;
    bqIniFile* m_ini;
    bqDataList m_data;
    bqString m_section;
    bool m_iniWrite;
    int m_valueSource;
    std::vector<bqString> m_sharedNames;
};

extern bqIStream g_istrm;  // defined in support/bqGlobals.cpp
