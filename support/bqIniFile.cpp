#include "support/bqIniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include "support/bqFileReplace.h"
#include "support/bqOStream.h"
#include "support/bqTextLines.h"

const char* const bqIniFile::NoValue = "~~~";

namespace {

std::string keyOf(bqString const& text)
{
    return std::string(text.c_str(), static_cast<size_t>(text.length()));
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

bqIniFile::bqIniFile() : m_write(false), m_refused(false), m_mayKeepBackup(false) { }

bqIniFile::~bqIniFile()
{
    release();
}

bool bqIniFile::open(bqString path, bool write)
{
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
    bqString line;
    while (lines.next(line)) {
        bqString comment;
        const int commentAt = line.find("//");
        if (commentAt != bqString::npos) {
            comment = line.substr(commentAt + 2);
            comment.trim();
            line = line.substr(0, commentAt);
        }
        line.trim();
        if (line.isEmpty() && comment.isEmpty())
            continue;
        // What the rewrite gives this line; anything else is a lost line.
        bqString rewritten = line;
        if (!comment.isEmpty())
            rewritten << (line.isEmpty() ? "" : " ") << "// " << comment;

        bqString name;
        bool plainSection = false;
        if (!line.isEmpty() && getSection(line, name)) {
            name.trim();
            current = m_sections.exist(name);
            if (current == nullptr)
                current = addSection(name);
            plainSection = line[0] == '[' && line.find("]") == line.length() - 1 && comment.isEmpty();
            if (plainSection)
                rewritten = "[" + name + "]";
        } else if (current != nullptr && !line.isEmpty()) {
            // Lines before the first section are not kept.
            bqString key, value;
            getValue(line, key, value);
            key.trim();
            value.trim();
            if (bqValueItem* item = current->values->exist(key))
                item->value = value;
            else
                current->values->add(new bqValueItem{key, value, bqString()});
            // A comment is not written again: such a line is lost.
            if (comment.isEmpty())
                rewritten = itemLine(bqValueItem{key, value, bqString()});
        }
        // Sections are always written again; any other line may be lost (a
        // value the run changes, a comment, a line before any section).
        m_mayKeepBackup = m_mayKeepBackup || !plainSection;
        if (m_write)
            m_readLines.push_back(keyOf(rewritten));
    }
    if (!lines.refused())
        return true;
    g_ostrm << msgError << "-- ini-file " << m_path << " " << lines.refusal() << "\n" << msgEnd;
    return false;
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
    if (bqValueItem* item = s->values->exist(key))
        item->value = value;
    else
        s->values->add(new bqValueItem{key, value, comment});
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

bool bqIniFile::dropsReadLines(bqString const& text) const
{
    if (m_readLines.empty())
        return false;
    std::unordered_set<std::string> written;
    const char* p = text.c_str();
    const char* const end = p + text.length();
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        written.emplace(p, static_cast<size_t>(lineEnd - p));
        p = lineEnd + 1;
    }
    for (const std::string& line : m_readLines)
        if (written.count(line) == 0)
            return true;
    return false;
}

bool bqIniFile::updateFile()
{
    if (!m_write)
        return true;

    bqString text;
    for (const bqSectionItem* s : m_sections) {
        text << "\n[" << s->name << "]\n";
        for (const bqValueItem* item : *s->values)
            text << itemLine(*item) << "\n";
    }
    // The old file, if any, is untouched unless written.
    bqRewritableFile::Outcome const outcome = m_file.replace(text, dropsReadLines(text));
    int const error = errno;
    if (outcome == bqRewritableFile::Outcome::changed)
        g_ostrm << msgError << "-- Kept file " << m_path
                << ": it changed during the run, so it was not written back\n"
                << msgEnd;
    else if (outcome == bqRewritableFile::Outcome::failed)
        reportWriteFailure(m_path, error);
    else if (outcome == bqRewritableFile::Outcome::backupFailed)
        reportWriteFailure(bqBackupPath(m_path), error);
    // A file met at the name while it was being replaced is never removed.
    if (!m_file.strayed().empty()) {
        g_ostrm << msgError << "-- The file that was at " << m_path << " is kept as " << m_file.strayed().c_str()
                << "\n"
                << msgEnd;
        return false;
    }
    return outcome == bqRewritableFile::Outcome::written;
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
    bqSectionItem* s = new bqSectionItem{name, new bqValues};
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
    m_readLines.clear();
    m_mayKeepBackup = false;
}
