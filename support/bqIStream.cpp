/*
 * Keeps the "-d" data items in a list with a hash index by name, and answers each parameter lookup
 * from them, the INI model, the console or the default, noting in m_valueSource which one gave the
 * text. getItemValue first picks console or default, then lets a data item or a non-empty INI
 * value override that choice, and asks a question only when the console choice still stands. The
 * console input and INI model are owned here: setIniFile and deleteIniFile write the old model
 * back, while the destructor only frees it.
 */
#include "support/bqIStream.h"

#include <algorithm>
#include <cstdio>

#include "support/bqException.h"
#include "support/bqPaths.h"
#include "support/bqRunSignals.h"

namespace {

std::string keyOf(bqString const& text)
{
    return std::string(text.c_str(), static_cast<size_t>(text.length()));
}

}  // namespace

bqDataList::iterator bqDataList::find(bqString name) const
{
    auto found = m_index.find(keyOf(name));
    return found == m_index.end() ? endMarker() : found->second;
}

void bqDataList::clear()
{
    // The index holds list iterators, so both are emptied together to leave no dangling entry.
    m_index.clear();
    bqList<bqData>::clear();
}

bool bqDataList::get(bqString name, bqString& value) const
{
    iterator it = find(name);
    if (it == endMarker())
        return false;
    value = it->value.value;
    return true;
}

void bqDataList::set(bqString name, bqString value)
{
    name.trim();
    value.trim();
    if (name.isEmpty())
        return;
    // Erase then append moves a replaced item to the end: set("a","1"), set("b","2"), set("a","3")
    // leaves b=2, a=3, with the index pointing at the new node.
    iterator it = find(name);
    if (it != endMarker())
        erase(it);
    m_index[keyOf(name)] = append(bqData{name, value});
}

bool bqDataList::set(bqString text)
{
    const int eq = text.find("=");
    if (eq == bqString::npos)
        return false;
    bqString before = text.substr(0, eq);
    before.trim();
    // Rejected here because set(name, value) would silently drop an empty name while this overload
    // still returned true.
    if (before.isEmpty())
        return false;
    bqString name, value;
    text.parse(name, value, "=");
    set(name, value);
    return true;
}

bqIStream::bqIStream()
        : m_input(nullptr), m_ini(nullptr), m_section(BQ_COMMON_SECTION), m_iniWrite(false),
          m_valueSource(NoLookupYet)
{
}

bqIStream::~bqIStream()
{
    deleteIStream();
    // Written back by the session's explicit deleteIniFile(); at process exit
    // the model is only released.
    delete m_ini;
    m_ini = nullptr;
}

void bqIStream::setIStream(i_stream* input)
{
    if (input == m_input)
        return;
    deleteIStream();
    m_input = input;
}

void bqIStream::deleteIStream()
{
    // c_in is the process-wide wrapper defined elsewhere and is only detached, never deleted.
    if (m_input != &c_in)
        delete m_input;
    m_input = nullptr;
}

bool bqIStream::setIniFile(bqString path, bool write)
{
    deleteIniFile();
    m_ini = new bqIniFile;
    m_iniWrite = write;
    return m_ini->open(bqResolveInPath(path), write);
}

bool bqIStream::deleteIniFile()
{
    bool written = true;
    if (m_ini != nullptr) {
        written = m_ini->close();
        delete m_ini;
    }
    m_ini = nullptr;
    m_iniWrite = false;
    return written;
}

bqString bqIStream::setIniSection(bqString section)
{
    bqString previous = m_section;
    m_section = section;
    return previous;
}

bool bqIStream::hasSectionValue(bqString name) const
{
    return m_ini != nullptr && m_ini->valueExist(m_section, name);
}

bool bqIStream::hasCommonValue(bqString name) const
{
    return m_ini != nullptr && m_ini->valueExist(BQ_COMMON_SECTION, name);
}

bool bqIStream::hasDataItem(bqString name) const
{
    return m_data.find(name) != m_data.endMarker();
}

bqString bqIStream::getItemValue(bqString name, bqString def, bqString prompt, bqString comment)
{
    bqString result;
    if (prompt.isEmpty())
        prompt = name;
    // A run told to stop asks nothing more: the answer would only hold up
    // its end.
    m_valueSource = m_input && bqInterruptSignal() == 0 ? FromConsole : FromDefault;

    if (m_data.get(name, result)) {
        m_valueSource = FromDataItem;
    } else {
        if (m_ini != nullptr) {
            result = m_ini->read(m_section, name, "");
            bool const shared
                = std::find(m_sharedNames.begin(), m_sharedNames.end(), name) != m_sharedNames.end();
            // A shared name falls back to the common section only when the current section gives
            // an empty text.
            if (result.isEmpty() && shared)
                result = m_ini->read(BQ_COMMON_SECTION, name, "");
            if (!result.isEmpty())
                m_valueSource = FromIniFile;
        }
        // A non-empty INI value has already switched the source away from the console, so only an
        // empty one leads to a question.
        if (m_valueSource == FromConsole)
            result = getItemValue(*m_input, prompt, def);
    }
    if (m_valueSource == FromDefault)
        result = def;

    // Recorded by recordValue() once the caller has accepted it.
    (void)comment;
    // Checked after the value is chosen, so a data item or console answer is refused just like an
    // INI value.
    if (m_iniWrite && m_ini != nullptr && !bqIniFile::keepsStructure(result))
        throw bqException(bqString("Invalid value of ") + name + " = " + result);
    return result;
}

void bqIStream::recordValue(bqString name, bqString value, bqString comment, bool replace)
{
    if (!m_iniWrite || m_ini == nullptr || !bqIniFile::keepsStructure(value))
        return;
    // With replace false an existing key keeps its value.
    if (!replace && m_ini->valueExist(m_section, name))
        return;
    m_ini->write(m_section, name, value, comment);
}

bqString bqIStream::getItemValue(i_stream& input, bqString prompt, bqString def)
{
    c_out << bqString("\n ") + prompt + " [" + def + "] = ";
    // The question must be visible before the read waits for the answer.
    fflush(c_out.getFile() ? c_out.getFile() : stdout);

    bqString line;
    // A failed read (end of input) and an empty line both fall back to def and mark the value as a
    // default.
    if (input.getline(line) && !line.isEmpty()) {
        m_valueSource = FromConsole;
        return line;
    }
    m_valueSource = FromDefault;
    return def;
}
