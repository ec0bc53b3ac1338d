#include "support/bqIniFile.h"

#include <cstdio>

#include "support/bqOStream.h"

const char* const bqIniFile::NoValue = "~~~";

bqValueItem* bqValues::exist(bqString key) const {
    for (bqValueItem* item : *this)
        if (item->key == key)
            return item;
    return nullptr;
}

bqSectionItem* bqSections::exist(bqString name) const {
    for (bqSectionItem* section : *this)
        if (section->name == name)
            return section;
    return nullptr;
}

bqIniFile::bqIniFile() : m_write(false) {}

bqIniFile::~bqIniFile() { release(); }

bool bqIniFile::open(bqString path, bool write) {
    m_path = path;
    m_write = write;

    i_stream in(path, IO_READ | IO_PATH_AS_GIVEN, !write);
    if (!in.isOpen()) {
        if (!write)
            return false;
        o_stream created(path, IO_WRITE | IO_PATH_AS_GIVEN, true);
        if (created.isOpen())
            return true;
        m_write = false;
        return false;
    }
    // A file that reads but cannot be rewritten (read-only, a directory)
    // would only fail when the run is over; an append-mode probe finds that
    // now and leaves the contents alone.
    if (write) {
        o_stream probe(path, IO_WRITE | IO_APPEND | IO_PATH_AS_GIVEN, true);
        if (!probe.isOpen()) {
            m_write = false;
            return false;
        }
    }

    bqSectionItem* current = nullptr;
    bqString line;
    long lines = 0;
    while (in.getline(line)) {
        // An endless input (a device such as /dev/zero) must not hang the run.
        if (++lines > kMaxLines) {
            g_ostrm << msgError << "-- ini-file " << path << " is too long: more than " << int(kMaxLines)
                    << " lines\n" << msgEnd;
            release();
            m_write = false;
            return false;
        }
        const int comment = line.find("//");
        if (comment != bqString::npos)
            line = line.substr(0, comment);
        line.trim();
        if (line.isEmpty())
            continue;

        bqString name;
        if (getSection(line, name)) {
            name.trim();
            current = m_sections.exist(name);
            if (current == nullptr)
                current = addSection(name);
            continue;
        }
        if (current == nullptr)
            continue;  // lines before the first section are not kept

        bqString key, value;
        getValue(line, key, value);
        key.trim();
        value.trim();
        if (bqValueItem* item = current->values->exist(key))
            item->value = value;
        else
            current->values->append(new bqValueItem{key, value, bqString()});
    }
    return true;
}

bqString bqIniFile::read(bqString section, bqString key, bqString def) const {
    key.trim();
    if (bqSectionItem* s = m_sections.exist(section))
        if (bqValueItem* item = s->values->exist(key))
            return item->value;
    return def;
}

bool bqIniFile::sectionExist(bqString section) const { return m_sections.exist(section) != nullptr; }

bool bqIniFile::valueExist(bqString section, bqString key) const {
    bqSectionItem* s = m_sections.exist(section);
    return s != nullptr && s->values->exist(key) != nullptr;
}

bqValues* bqIniFile::getSectionValues(bqString section) const {
    bqSectionItem* s = m_sections.exist(section);
    return s ? s->values : nullptr;
}

void bqIniFile::write(bqString section, bqString key, bqString value, bqString comment) {
    bqSectionItem* s = m_sections.exist(section);
    if (s == nullptr)
        s = addSection(section);
    key.trim();
    if (key.isEmpty())
        return;
    if (bqValueItem* item = s->values->exist(key))
        item->value = value;
    else
        s->values->append(new bqValueItem{key, value, comment});
}

void bqIniFile::write(bqString section) { write(section, bqString(), bqString(), bqString()); }

void bqIniFile::write(bqString section, bqString key) { write(section, key, NoValue, bqString()); }

void bqIniFile::deleteKey(bqString section, bqString key) {
    bqSectionItem* s = m_sections.exist(section);
    if (s == nullptr)
        return;
    for (bqValues::iterator it = s->values->head(); it != s->values->endMarker(); it = it->next) {
        if (it->value->key == key) {
            delete it->value;
            s->values->erase(it);
            return;
        }
    }
}

void bqIniFile::eraseSection(bqString section) {
    for (bqSections::iterator it = m_sections.head(); it != m_sections.endMarker(); it = it->next) {
        bqSectionItem* s = it->value;
        if (s->name == section) {
            for (bqValueItem* item : *s->values)
                delete item;
            delete s->values;
            delete s;
            m_sections.erase(it);
            return;
        }
    }
}

bool bqIniFile::getSection(bqString line, bqString& name) {
    const int open = line.find("[");
    if (open == bqString::npos)
        return false;
    const int close = line.find("]", open + 1);
    if (close == bqString::npos)
        return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

bool bqIniFile::getValue(bqString line, bqString& key, bqString& value) {
    const int eq = line.find("=");
    if (eq == bqString::npos) {
        key = line;
        value = NoValue;
    } else {
        key = line.substr(0, eq);
        value = line.substr(eq + 1);
    }
    return true;
}

bool bqIniFile::updateFile() {
    if (!m_write)
        return true;

    bqString text;
    for (const bqSectionItem* s : m_sections) {
        text << "\n[" << s->name << "]\n";
        for (const bqValueItem* item : *s->values) {
            // A key-less line "=~~~" keeps its '=': written bare it would
            // be an empty line and lost on the next read.
            if (item->value == bqString(NoValue) && !item->key.isEmpty()) {
                text << item->key << "\n";
                continue;
            }
            text << item->key << "=" << item->value;
            if (!item->comment.isEmpty())
                text << "\t// " << item->comment;
            text << "\n";
        }
    }

    o_stream out(m_path, IO_WRITE | IO_PATH_AS_GIVEN, true);
    if (!out.isOpen())
        return false;  // the open failure has been reported
    out << text;
    // Closing writes what is still buffered; its failure counts as well.
    out.closeFile();
    if (out.hasFailed()) {
        reportWriteFailure(m_path);
        return false;
    }
    return true;
}

bool bqIniFile::close() {
    const bool written = updateFile();
    release();
    return written;
}

bqSectionItem* bqIniFile::addSection(bqString name) {
    bqSectionItem* s = new bqSectionItem{name, new bqValues};
    m_sections.append(s);
    return s;
}

void bqIniFile::release() {
    for (bqSectionItem* s : m_sections) {
        for (bqValueItem* item : *s->values)
            delete item;
        delete s->values;
        delete s;
    }
    m_sections.clear();
}
