// Values written back through the INI model: each record of the input sets
// one value in one section, as a parameter records the value it accepted;
// the file is written, read back, and must hold the same values in the same
// sections and nothing else.  A value that the file cannot hold as one
// value (a line break, a section bracket, "//", a zero byte) must be left
// out, never written raw.
//
// Input: records separated by 0x1e, each "<section byte><key>\x1f<value>".
// The section is one of four names; the key keeps its letters and digits
// (parameter names are such words); the value is any bytes.

#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzzCheck.h"
#include "support/bqIStream.h"
#include "support/bqIniFile.h"

namespace {

typedef std::vector<std::pair<std::string, std::string>> Values;
typedef std::vector<std::pair<std::string, Values>> Model;

bool fitsOneValue(const std::string& value)
{
    if (value.find_first_of(std::string("\n\r\0", 3)) != std::string::npos
        || value.find("//") != std::string::npos)
        return false;
    const size_t open = value.find('[');
    return open == std::string::npos || value.find(']', open + 1) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFile("iniwrite", "");
    fuzz::removeFile(path);

    Model want;
    bqIStream in;
    FUZZ_CHECK(in.setIniFile(bqString(path.c_str()), true));
    for (const std::string& record : fuzz::split(fuzz::bytes(data, size), '\x1e')) {
        if (record.empty())
            continue;
        const std::string section = "tvkmFunc" + std::to_string(static_cast<unsigned char>(record[0]) % 4);
        const size_t sep = record.find('\x1f', 1);
        std::string key;
        for (char c : record.substr(1, sep == std::string::npos ? std::string::npos : sep - 1))
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                key += c;
        if (key.empty())
            key = "k";
        const std::string value = sep == std::string::npos ? std::string() : record.substr(sep + 1);

        in.setIniSection(bqString(section.c_str()));
        in.recordValue(bqString(key.c_str()), fuzz::bqBytes(value), bqString("valid: any"), true);
        if (!fitsOneValue(value))
            continue;
        Values* values = fuzz::findNamed(want, section);
        if (values == nullptr) {
            want.push_back({section, Values()});
            values = &want.back().second;
        }
        if (std::string* old = fuzz::findNamed(*values, key))
            *old = fuzz::trimmed(value);
        else
            values->push_back({key, fuzz::trimmed(value)});
    }
    FUZZ_CHECK(in.deleteIniFile());

    bqIniFile ini;
    FUZZ_CHECK(ini.open(bqString(path.c_str()), false));
    for (const auto& section : want) {
        bqValues* values = ini.getSectionValues(bqString(section.first.c_str()));
        FUZZ_CHECK(values != nullptr);
        Values got;
        for (const bqValueItem* item : *values)
            got.push_back({fuzz::str(item->key), fuzz::str(item->value)});
        FUZZ_CHECK(got == section.second);
    }
    // The same sections and no other: one section line each.
    size_t sectionLines = 0;
    for (const std::string& line : fuzz::split(fuzz::fileContents(path), '\n'))
        sectionLines += !line.empty() && line[0] == '[';
    FUZZ_CHECK(sectionLines == want.size());
    ini.close();
    fuzz::removeFile(path);
    fuzz::removeFile(path + ".bak");
    return 0;
}
