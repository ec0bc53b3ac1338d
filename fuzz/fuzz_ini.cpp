// The INI reader on any file.  The model it builds is compared with a plain
// reading of the rules:
//   - "//" starts a comment; lines are trimmed of blanks, tabs and carriage
//     returns; empty lines are skipped;
//   - a line with '[' and a ']' after it opens the section between them
//     (trimmed); a repeated section goes on collecting into the first;
//   - other lines before the first section are dropped; in a section a line
//     is "key=value" split at the first '=' (both trimmed), or a bare key
//     with the value "~~~"; a repeated key takes the later value.
// Then the model is written back in write mode and read again: what was
// read must survive the round trip unchanged.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzzCheck.h"
#include "support/bqIniFile.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Values;
typedef std::vector<std::pair<std::string, Values>> Model;

bool isTrimChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && isTrimChar(text[first]))
        ++first;
    while (last > first && isTrimChar(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

template <class V>
V* find(std::vector<std::pair<std::string, V>>& items, const std::string& name)
{
    for (auto& item : items)
        if (item.first == name)
            return &item.second;
    return nullptr;
}

Model modelOf(const std::string& content)
{
    Model model;
    Values* current = nullptr;
    std::vector<std::string> lines = fuzz::split(content, '\n');
    for (std::string line : lines) {
        size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.resize(comment);
        line = trimmed(line);
        if (line.empty())
            continue;
        size_t open = line.find('[');
        size_t close = open == std::string::npos ? open : line.find(']', open + 1);
        if (close != std::string::npos) {
            std::string name = trimmed(line.substr(open + 1, close - open - 1));
            current = find(model, name);
            if (current == nullptr) {
                model.push_back({name, Values()});
                current = &model.back().second;
            }
            continue;
        }
        if (current == nullptr)
            continue;
        size_t eq = line.find('=');
        std::string key = trimmed(line.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string(bqIniFile::NoValue) : trimmed(line.substr(eq + 1));
        if (std::string* old = find(*current, key))
            *old = value;
        else
            current->push_back({key, value});
    }
    return model;
}

Model modelOf(const bqIniFile& ini, const Model& names)
{
    // The file model is walked through its public lookups, section by
    // section in the order the plain model gives.
    Model got;
    for (const auto& section : names) {
        bqValues* values = ini.getSectionValues(bqString(section.first.c_str()));
        FUZZ_CHECK(values != nullptr);
        FUZZ_CHECK(fuzz::listIsSound(*values));
        Values items;
        for (const bqValueItem* item : *values)
            items.push_back({fuzz::str(item->key), fuzz::str(item->value)});
        got.push_back({section.first, items});
    }
    return got;
}

void expectModel(const bqIniFile& ini, const Model& want)
{
    FUZZ_CHECK(modelOf(ini, want) == want);
    for (const auto& section : want) {
        bqString name(section.first.c_str());
        FUZZ_CHECK(ini.sectionExist(name));
        for (const auto& item : section.second) {
            FUZZ_CHECK(ini.valueExist(name, bqString(item.first.c_str())));
            bqString value = ini.read(name, bqString(item.first.c_str()), bqString("\x01" "default"));
            FUZZ_CHECK(fuzz::str(value) == item.second);
        }
        // A key that no line can hold is never found.
        FUZZ_CHECK(!ini.valueExist(name, bqString("a=b")));
        FUZZ_CHECK(fuzz::str(ini.read(name, bqString("a=b"), bqString("def"))) == "def");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string content = fuzz::bytes(data, size);
    // Text files only: a zero byte is not a character of an INI file.
    for (char& c : content)
        if (c == '\0')
            c = '\n';
    const Model want = modelOf(content);
    const std::string path = fuzz::scratchFile("ini", content);

    {
        bqIniFile ini;
        FUZZ_CHECK(ini.open(bqString(path.c_str()), false));
        expectModel(ini, want);
        FUZZ_CHECK(ini.close());
    }
    {
        // Write mode rewrites the file from the model on close.
        bqIniFile ini;
        FUZZ_CHECK(ini.open(bqString(path.c_str()), true));
        expectModel(ini, want);
        FUZZ_CHECK(ini.close());
    }
    {
        bqIniFile ini;
        FUZZ_CHECK(ini.open(bqString(path.c_str()), false));
        expectModel(ini, want);
        ini.close();
    }
    fuzz::removeFile(path);
    return 0;
}
