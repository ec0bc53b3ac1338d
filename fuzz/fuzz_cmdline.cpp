// The command-line tokeniser on process arguments, on a ".cfg" line and on a
// response file inlined between two options.  Every result is compared with
// a plain model of the rules:
//   - a line splits at blanks, tabs, line ends and ';', double quotes group
//     (a doubled quote inside them is one quote), empty words vanish;
//   - a key word ("-x", "/x") takes its glued text, or else the next word
//     when that is no key word; a plain word after any word is consumed;
//   - a '+', '-' or '=' right after the key letter is kept as the prefix.
// First input byte: the source (0 arguments, 1 line, 2 response file).

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzzCheck.h"
#include "session/bqCommandList.h"
#include "support/bqTextLines.h"

namespace {

struct Entry {
    char key;
    std::string arg;
};

bool isKey(const std::string& word)
{
    return word.size() >= 2 && (word[0] == '-' || word[0] == '/');
}

std::vector<Entry> modelEntries(const std::vector<std::string>& words)
{
    std::vector<Entry> entries;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string next;
        if (i + 1 < words.size() && !isKey(words[i + 1]))
            next = words[++i];
        if (!isKey(word))
            continue;
        std::string rest = word.substr(2);
        std::string prefix;
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-' || rest[0] == '='))
            prefix = rest.substr(0, 1), rest = rest.substr(1);
        entries.push_back({word[1], prefix + (rest.empty() ? next : rest)});
    }
    return entries;
}

bool isLineSeparator(char c)
{
    return c == ' ' || c == ';' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> modelLineWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isLineSeparator(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] != '"') {
            while (i < line.size() && !isLineSeparator(line[i]) && line[i] != '"')
                word += line[i++];
        } else {
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    word += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

std::vector<Entry> listed(const bqCommandList& list)
{
    FUZZ_CHECK(fuzz::listIsSound(list));
    std::vector<Entry> entries;
    for (const bqCommandKey& entry : list)
        entries.push_back({entry.m_key, fuzz::str(entry.m_arg)});
    return entries;
}

void expectSame(const std::vector<Entry>& got, const std::vector<Entry>& want)
{
    FUZZ_CHECK(got.size() == want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        FUZZ_CHECK(got[i].key == want[i].key);
        FUZZ_CHECK(got[i].arg == want[i].arg);
    }
}

// isKey and getArg answer from the last entry of each key.
void expectLookups(const bqCommandList& list, const std::vector<Entry>& want)
{
    for (const Entry& entry : want) {
        FUZZ_CHECK(list.isKey(entry.key));
        bqString arg("unchanged");
        FUZZ_CHECK(list.getArg(entry.key, arg));
        std::string last;
        for (const Entry& other : want)
            if (other.key == entry.key)
                last = other.arg;
        FUZZ_CHECK(fuzz::str(arg) == last);
    }
    bqString arg("unchanged");
    bool anyNul = false;
    for (const Entry& entry : want)
        anyNul = anyNul || entry.key == '\0';
    if (!anyNul) {
        FUZZ_CHECK(!list.isKey('\0'));
        FUZZ_CHECK(!list.getArg('\0', arg) && fuzz::str(arg) == "unchanged");
    }
}

void fromArguments(const std::string& payload)
{
    // Zero bytes end the arguments, as in a process's argument vector.
    std::vector<std::string> words = fuzz::split(payload, '\0');
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    bqCommandList list;
    list.setArgs(static_cast<int>(argv.size()), argv.data());
    std::vector<Entry> want = modelEntries(words);
    expectSame(listed(list), want);
    expectLookups(list, want);
}

void fromLine(const std::string& payload)
{
    const std::string line = fuzz::cString(payload);
    bqCommandList list;
    list.setArgs(line.c_str());
    std::vector<Entry> want = modelEntries(modelLineWords(line));
    expectSame(listed(list), want);
    expectLookups(list, want);
}

void fromResponseFile(const std::string& payload)
{
    const std::string& content = payload;
    const std::string path = fuzz::scratchFile("cmdline", content);

    bqCommandList list;
    list.setArgs("-a first -b last");
    bqCommandList::iterator before = list.head()->next;
    const bool read = list.insertFromFile(bqString(path.c_str()), before);
    fuzz::removeFile(path);

    // A zero byte makes it no text file, and too many lines or bytes no
    // response file: nothing of it is taken.
    size_t lines = 0;
    for (char c : content)
        lines += c == '\n';
    lines += !content.empty() && content.back() != '\n';
    if (content.find('\0') != std::string::npos || lines > size_t(bqTextLines::kMaxLines)
        || content.size() > size_t(bqTextLines::kMaxBytes)) {
        FUZZ_CHECK(!read);
        expectSame(listed(list), {{'a', "first"}, {'b', "last"}});
        return;
    }
    FUZZ_CHECK(read);

    // The file's lines are joined with blanks, so a quote runs on across them.
    std::string joined = content;
    for (char& c : joined)
        if (c == '\n')
            c = ' ';
    if (!content.empty() && content.back() != '\n')
        joined += ' ';
    std::vector<Entry> want{{'a', "first"}};
    for (const Entry& entry : modelEntries(modelLineWords(joined)))
        want.push_back(entry);
    want.push_back({'b', "last"});
    expectSame(listed(list), want);
    FUZZ_CHECK(list.endMarker()->prev->value.m_key == 'b');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string payload = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        fromArguments(payload);
        break;
    case 1:
        fromLine(payload);
        break;
    default:
        fromResponseFile(payload);
        break;
    }
    return 0;
}
