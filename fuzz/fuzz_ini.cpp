// The INI reader on any file.  The model it builds is compared with a plain
// reading of the rules:
//   - "//" starts a comment; lines are trimmed of blanks, tabs and carriage
//     returns; empty lines are skipped;
//   - a line with '[' and a ']' after it opens the section between them
//     (trimmed); a repeated section goes on collecting into the first;
//   - other lines before the first section are no items; in a section a line
//     is "key=value" split at the first '=' (both trimmed), or a bare key
//     with the value "~~~"; a repeated key takes the later value.
// Then the model is written back in write mode and read again: what was
// read must survive the round trip unchanged, every comment of the input is
// still there, and a second write-back leaves the text as the first wrote
// it, without a backup.  A zero byte, or more lines or bytes than the
// bounds, must be refused without touching the file.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzzCheck.h"
#include "support/bqIniFile.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Values;
typedef std::vector<std::pair<std::string, Values>> Model;

Model modelOf(const std::string& content)
{
    Model model;
    Values* current = nullptr;
    std::vector<std::string> lines = fuzz::split(content, '\n');
    for (std::string line : lines) {
        size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.resize(comment);
        line = fuzz::trimmed(line);
        if (line.empty())
            continue;
        size_t open = line.find('[');
        size_t close = open == std::string::npos ? open : line.find(']', open + 1);
        if (close != std::string::npos) {
            std::string name = fuzz::trimmed(line.substr(open + 1, close - open - 1));
            current = fuzz::findNamed(model, name);
            if (current == nullptr) {
                model.push_back({name, Values()});
                current = &model.back().second;
            }
            continue;
        }
        if (current == nullptr)
            continue;
        size_t eq = line.find('=');
        std::string key = fuzz::trimmed(line.substr(0, eq));
        std::string value
            = eq == std::string::npos ? std::string(bqIniFile::NoValue) : fuzz::trimmed(line.substr(eq + 1));
        if (std::string* old = fuzz::findNamed(*current, key))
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
            bqString value = ini.read(name, bqString(item.first.c_str()),
                bqString("\x01"
                         "default"));
            FUZZ_CHECK(fuzz::str(value) == item.second);
        }
        // A key that no line can hold is never found.
        FUZZ_CHECK(!ini.valueExist(name, bqString("a=b")));
        FUZZ_CHECK(fuzz::str(ini.read(name, bqString("a=b"), bqString("def"))) == "def");
    }
}

// The text after "//" of each line that has one, trimmed: comments that
// the write-back keeps.
std::vector<std::string> commentsOf(const std::string& content)
{
    std::vector<std::string> comments;
    for (const std::string& line : fuzz::split(content, '\n')) {
        size_t const at = line.find("//");
        if (at != std::string::npos && !fuzz::trimmed(line.substr(at + 2)).empty())
            comments.push_back(fuzz::trimmed(line.substr(at + 2)));
    }
    return comments;
}

// Lines as the reader counts them: a last piece without line feed is one.
size_t lineCount(const std::string& content)
{
    size_t lines = 0;
    for (char c : content)
        lines += c == '\n';
    return lines + (!content.empty() && content.back() != '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string content = fuzz::bytes(data, size);
    const std::string path = fuzz::scratchFile("ini", content);

    // A zero byte makes it no text file, and too many lines or bytes no
    // INI file: refused in both modes, the file left as it was.
    if (content.find('\0') != std::string::npos || lineCount(content) > size_t(bqIniFile::kMaxLines)
        || content.size() > size_t(bqIniFile::kMaxBytes)) {
        for (bool write : {false, true}) {
            bqIniFile ini;
            FUZZ_CHECK(!ini.open(bqString(path.c_str()), write));
            FUZZ_CHECK(ini.refused());
            FUZZ_CHECK(ini.close());
        }
        FUZZ_CHECK(fuzz::fileContents(path) == content);
        fuzz::removeFile(path);
        return 0;
    }

    const Model want = modelOf(content);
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
    const std::string written = fuzz::fileContents(path);
    for (const std::string& comment : commentsOf(content))
        FUZZ_CHECK(written.find(comment) != std::string::npos);
    // A backup, when one was kept, holds the input as it was.
    const std::string backup = path + ".bak";
    if (access(backup.c_str(), F_OK) == 0) {
        FUZZ_CHECK(fuzz::fileContents(backup) == content);
        fuzz::removeFile(backup);
    }
    // The write-back's own text reads back to itself.
    {
        bqIniFile ini;
        FUZZ_CHECK(ini.open(bqString(path.c_str()), true));
        FUZZ_CHECK(ini.close());
    }
    FUZZ_CHECK(fuzz::fileContents(path) == written);
    FUZZ_CHECK(access(backup.c_str(), F_OK) != 0);
    fuzz::removeFile(path);
    return 0;
}
