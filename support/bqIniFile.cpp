#include "support/bqIniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "support/bqFileReplace.h"
#include "support/bqOStream.h"
#include "support/bqTextLines.h"

const char* const bqIniFile::NoValue = "~~~";

namespace {

std::string keyOf(bqString const& text)
{
    return std::string(text.c_str(), static_cast<size_t>(text.length()));
}

// A line of a section as the rewrite gives it, told apart from the same
// line in another section.
std::string formOf(bqString const& section, bqString const& line)
{
    return keyOf(section) + '\n' + keyOf(line);
}

// A line merged into an earlier one (a repeated section's, a repeated
// key's) leaves its comment in its place as a comment line.
void keepComment(bqString& notes, bqString const& comment)
{
    if (!comment.isEmpty())
        notes << "// " << comment << "\n";
}

// A line as read, less the carriage returns of its line end.
bqString withoutLineEnd(bqString const& line)
{
    int length = line.length();
    while (length > 0 && line[length - 1] == '\r')
        --length;
    return line.substr(0, length);
}

}  // namespace

bqValueItem* bqValues::exist(bqString key) const
{
    auto found = m_index.find(keyOf(key));
    return found == m_index.end() ? nullptr : found->second;
}

void bqValues::add(bqValueItem* item)
{
    append(item);
    m_index.emplace(keyOf(item->key), item);
}

void bqValues::remove(iterator it)
{
    m_index.erase(keyOf(it->value->key));
    erase(it);
}

bqSectionItem* bqSections::exist(bqString name) const
{
    auto found = m_index.find(keyOf(name));
    return found == m_index.end() ? nullptr : found->second;
}

void bqSections::add(bqSectionItem* section)
{
    append(section);
    m_index.emplace(keyOf(section->name), section);
}

void bqSections::remove(iterator it)
{
    m_index.erase(keyOf(it->value->name));
    erase(it);
}

void bqSections::clearAll()
{
    m_index.clear();
    clear();
}

bqIniFile::bqIniFile() : m_write(false), m_refused(false), m_mayChange(false) { }

bqIniFile::~bqIniFile()
{
    release();
}

bool bqIniFile::open(bqString path, bool write)
{
    // A model opened again reads the new file alone.
    release();
    m_file.close();
    m_path = path;
    m_write = write;
    m_refused = false;

    // The write-back replaces the file: only a regular file (or a new one)
    // can take it.
    bqString const refusal = write ? bqWhyNotReplaceable(path) : bqString();
    if (!refusal.isEmpty()) {
        reportOpenFailure(path, false, refusal);
        m_write = false;
        return false;
    }
    if (write)
        return openToRewrite();
    i_stream in(path, IO_READ | IO_PATH_AS_GIVEN, true);
    if (!in.isOpen())
        return false;
    return readFrom(in.getFile());
}

bool bqIniFile::openToRewrite()
{
    // Read from the file that the write-back may replace, and only that one.
    if (!m_file.open(m_path)) {
        reportOpenFailure(m_path, false);
        return giveUpRewrite();
    }
    if (m_file.made())
        return true;
    // A file that reads but cannot be rewritten (read-only, a directory
    // where no temporary file can be made) would only fail when the run is
    // over; the probes find that now and leave the contents alone.
    bool opened = false;
    if (!m_file.canRewrite(opened)) {
        if (opened)
            reportWriteFailure(m_path, errno);
        else
            reportOpenFailure(m_path, false);
        return giveUpRewrite();
    }
    int const fd = fcntl(m_file.fd(), F_DUPFD_CLOEXEC, 0);
    FILE* const in = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (in == nullptr) {
        if (fd >= 0)
            ::close(fd);
        reportOpenFailure(m_path, true);
        return giveUpRewrite();
    }
    bool const read = readFrom(in);
    std::fclose(in);
    if (!read)
        m_file.close();
    return read;
}

bool bqIniFile::giveUpRewrite()
{
    m_file.close();
    m_write = false;
    return false;
}

bool bqIniFile::readFrom(FILE* file)
{
    if (readLines(file))
        return true;
    release();
    m_write = false;
    m_refused = true;
    return false;
}

bool bqIniFile::readLines(FILE* file)
{
    bqTextLines lines(file, kMaxLines, kMaxBytes);
    bqSectionItem* current = nullptr;
    // Where a comment line goes: after the line that it follows.
    bqString* notes = &m_leading;
    bqString raw;
    while (lines.next(raw)) {
        bqString line = raw;
        line.trim();
        // Blank lines are the format's own.
        if (line.isEmpty())
            continue;
        bqString comment;
        const int commentAt = line.find("//");
        if (commentAt != bqString::npos) {
            comment = line.substr(commentAt + 2);
            comment.trim();
            line = line.substr(0, commentAt);
            line.trim();
        }
        bqString name;
        if (!line.isEmpty() && getSection(line, name))
            current = readSectionLine(line, comment, notes);
        else if (current == nullptr || line.isEmpty())
            *notes << withoutLineEnd(raw) << "\n";  // kept as it was
        else
            readItemLine(current, line, comment, notes);
    }
    if (!lines.refused())
        return true;
    g_ostrm << msgError << "-- ini-file " << m_path << " " << lines.refusal() << "\n" << msgEnd;
    return false;
}

bqSectionItem* bqIniFile::readSectionLine(bqString const& line, bqString const& comment, bqString*& notes)
{
    bqString name;
    getSection(line, name);
    name.trim();
    bqSectionItem* section = m_sections.exist(name);
    bool const repeated = section != nullptr;
    bool const plain = line[0] == '[' && line.find("]") == line.length() - 1;
    if (!repeated)
        section = addSection(name);
    // Text beside the brackets is lost, and a repeated section's line is
    // merged into the first.
    m_mayChange = m_mayChange || repeated || !plain;
    if (m_write)
        ++m_readLines[formOf(name, plain ? sectionLine(name, comment) : line + "\t// " + comment)];
    if (!repeated) {
        section->comment = comment;
        notes = &section->following;
        return section;
    }
    // A repeated section goes on after the items it has.
    notes = section->values->isEmpty() ? &section->following
                                       : &section->values->endMarker()->prev->value->following;
    keepComment(*notes, comment);
    return section;
}

void bqIniFile::readItemLine(
    bqSectionItem* section, bqString const& line, bqString const& comment, bqString*& notes)
{
    bqString key, value;
    getValue(line, key, value);
    key.trim();
    value.trim();
    bqValueItem read{key, value, comment, bqString()};
    // The run may give it another value.
    m_mayChange = true;
    if (m_write)
        ++m_readLines[formOf(section->name, itemLine(read))];
    // A repeated key keeps its first place and takes the later value.
    if (bqValueItem* item = section->values->exist(key)) {
        item->value = value;
        keepComment(*notes, comment);
        return;
    }
    bqValueItem* item = new bqValueItem(read);
    section->values->add(item);
    notes = &item->following;
}

bqString bqIniFile::read(bqString section, bqString key, bqString def) const
{
    key.trim();
    if (bqSectionItem* s = m_sections.exist(section))
        if (bqValueItem* item = s->values->exist(key))
            return item->value;
    return def;
}

bool bqIniFile::sectionExist(bqString section) const
{
    return m_sections.exist(section) != nullptr;
}

bool bqIniFile::valueExist(bqString section, bqString key) const
{
    bqSectionItem* s = m_sections.exist(section);
    return s != nullptr && s->values->exist(key) != nullptr;
}

bqValues* bqIniFile::getSectionValues(bqString section) const
{
    bqSectionItem* s = m_sections.exist(section);
    return s ? s->values : nullptr;
}

void bqIniFile::write(bqString section, bqString key, bqString value, bqString comment)
{
    bqSectionItem* s = m_sections.exist(section);
    if (s == nullptr)
        s = addSection(section);
    key.trim();
    if (key.isEmpty())
        return;
    value.trim();
    comment.trim();
    if (bqValueItem* item = s->values->exist(key))
        item->value = value;
    else
        s->values->add(new bqValueItem{key, value, comment, bqString()});
}

void bqIniFile::write(bqString section)
{
    write(section, bqString(), bqString(), bqString());
}

void bqIniFile::write(bqString section, bqString key)
{
    write(section, key, NoValue, bqString());
}

void bqIniFile::deleteKey(bqString section, bqString key)
{
    bqSectionItem* s = m_sections.exist(section);
    if (s == nullptr)
        return;
    for (bqValues::iterator it = s->values->head(); it != s->values->endMarker(); it = it->next) {
        if (it->value->key == key) {
            bqValueItem* item = it->value;
            s->values->remove(it);
            delete item;
            return;
        }
    }
}

void bqIniFile::eraseSection(bqString section)
{
    for (bqSections::iterator it = m_sections.head(); it != m_sections.endMarker(); it = it->next) {
        bqSectionItem* s = it->value;
        if (s->name == section) {
            m_sections.remove(it);
            for (bqValueItem* item : *s->values)
                delete item;
            delete s->values;
            delete s;
            return;
        }
    }
}

bool bqIniFile::getSection(bqString line, bqString& name)
{
    const int open = line.find("[");
    if (open == bqString::npos)
        return false;
    const int close = line.find("]", open + 1);
    if (close == bqString::npos)
        return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

bool bqIniFile::getValue(bqString line, bqString& key, bqString& value)
{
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

bool bqIniFile::keepsStructure(bqString const& text)
{
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == '\n' || text[i] == '\r' || text[i] == '\0')
            return false;
    bqString name;
    return !getSection(text, name) && text.find("//") == bqString::npos;
}

bqString bqIniFile::sectionLine(bqString const& name, bqString const& comment)
{
    bqString line;
    line << "[" << name << "]";
    if (!comment.isEmpty())
        line << "\t// " << comment;
    return line;
}

bqString bqIniFile::itemLine(bqValueItem const& item)
{
    bqString line;
    // A key-less line "=~~~" keeps its '=': written bare it would be an
    // empty line and lost on the next read.
    if (item.value == bqString(NoValue) && !item.key.isEmpty())
        line << item.key;
    else
        line << item.key << "=" << item.value;
    if (!item.comment.isEmpty())
        line << "\t// " << item.comment;
    return line;
}

bqString bqIniFile::rewrittenText(long& changed) const
{
    // Each section and item line written takes away one read line of its
    // form; what is left was changed or dropped.
    std::unordered_map<std::string, long> unwritten = m_readLines;
    auto const written = [&unwritten](bqString const& section, bqString const& line) {
        auto const read = unwritten.find(formOf(section, line));
        if (read != unwritten.end() && read->second > 0)
            --read->second;
    };
    bqString text = m_leading;
    for (const bqSectionItem* s : m_sections) {
        bqString const head = sectionLine(s->name, s->comment);
        text << "\n" << head << "\n" << s->following;
        written(s->name, head);
        for (const bqValueItem* item : *s->values) {
            bqString const line = itemLine(*item);
            text << line << "\n" << item->following;
            written(s->name, line);
        }
    }
    changed = 0;
    for (auto const& read : unwritten)
        changed += read.second;
    return text;
}

void bqIniFile::reportBackup(long changed) const
{
    // At the level of every other line about the file, so that every run
    // shows it.
    g_ostrm << msgError << "-- The old " << m_path << " is kept as " << bqBackupPath(m_path)
            << ": the write-back changed " << changed << " of its lines\n"
            << msgEnd;
}

bool bqIniFile::updateFile()
{
    if (!m_write)
        return true;

    long changed = 0;
    bqString const text = rewrittenText(changed);
    // The old file, if any, is untouched unless written.
    bqRewritableFile::Outcome const outcome = m_file.replace(text, changed > 0);
    int const error = errno;
    if (m_file.backedUp())
        reportBackup(changed);
    else if (outcome == bqRewritableFile::Outcome::changed)
        g_ostrm << msgError << "-- Kept file " << m_path
                << ": it changed during the run, so it was not written back\n"
                << msgEnd;
    else if (outcome == bqRewritableFile::Outcome::failed)
        reportWriteFailure(m_path, error);
    else if (outcome == bqRewritableFile::Outcome::backupFailed)
        reportWriteFailure(bqBackupPath(m_path), error);
    // A file met at the name while it was being replaced is never removed.
    if (!m_file.strayed().empty()) {
        g_ostrm << msgError << "-- The file that was at " << m_path << " is kept as "
                << m_file.strayed().c_str() << "\n"
                << msgEnd;
        return false;
    }
    return outcome == bqRewritableFile::Outcome::written || outcome == bqRewritableFile::Outcome::unchanged;
}

bool bqIniFile::close()
{
    const bool written = updateFile();
    m_file.close();
    release();
    return written;
}

bqSectionItem* bqIniFile::addSection(bqString name)
{
    bqSectionItem* s = new bqSectionItem{name, new bqValues, bqString(), bqString()};
    m_sections.add(s);
    return s;
}

void bqIniFile::release()
{
    for (bqSectionItem* s : m_sections) {
        for (bqValueItem* item : *s->values)
            delete item;
        delete s->values;
        delete s;
    }
    m_sections.clearAll();
    m_leading = bqString();
    m_readLines.clear();
    m_mayChange = false;
}
