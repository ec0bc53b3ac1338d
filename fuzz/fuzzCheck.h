// Helpers shared by the fuzz targets: invariant checks that end the run the
// way libFuzzer notices (abort, with the broken condition on stderr), the
// split of one fuzz input into pieces, and a scratch file per process for
// the readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "support/bqList.h"
#include "support/bqString.h"

#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz {

inline std::string bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Cuts text at every sep; empty pieces are kept.
inline std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == sep)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// The value of the first (name, value) pair of that name, or null.
template <class V> V* findNamed(std::vector<std::pair<std::string, V>>& items, const std::string& name)
{
    for (auto& item : items)
        if (item.first == name)
            return &item.second;
    return nullptr;
}

// The text without leading and trailing blanks, tabs and carriage returns,
// as the INI reader trims.
inline std::string trimmed(const std::string& text)
{
    auto isTrimChar = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t first = 0, last = text.size();
    while (first < last && isTrimChar(text[first]))
        ++first;
    while (last > first && isTrimChar(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The text up to its first zero byte: what a C string of it holds.
inline std::string cString(const std::string& text)
{
    return std::string(text.c_str());
}

inline std::string str(const bqString& s)
{
    return std::string(s.c_str(), static_cast<size_t>(s.length()));
}

// A list whose links agree both ways and whose count matches the walk.
template <class T> bool listIsSound(const bqList<T>& list)
{
    int walked = 0;
    typename bqList<T>::iterator prev = nullptr;
    for (typename bqList<T>::iterator it = list.head(); it != list.endMarker(); it = it->next) {
        if (it == nullptr || it->prev != prev)
            return false;
        prev = it;
        if (++walked > 10000000)
            return false;
    }
    return list.endMarker()->next == nullptr && list.endMarker()->prev == prev && walked == list.count();
}

// A scratch file of this process, rewritten with the given bytes.
inline std::string scratchFile(const char* tag, const std::string& content)
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/lumetra_fuzz_" + tag + "_"
        + std::to_string(static_cast<long>(getpid()));
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(content.data(), 1, content.size(), file) == content.size());
    FUZZ_CHECK(std::fclose(file) == 0);
    return path;
}

inline std::string fileContents(const std::string& path)
{
    std::string contents;
    FILE* file = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(file != nullptr);
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, n);
    std::fclose(file);
    return contents;
}

// A bqString holding every byte of text, zero bytes included.
inline bqString bqBytes(const std::string& text)
{
    bqString s;
    if (!text.empty()) {
        s.growBy(static_cast<int>(text.size()));
        for (size_t i = 0; i < text.size(); ++i)
            s[static_cast<int>(i)] = text[i];
    }
    return s;
}

inline void removeFile(const std::string& path)
{
    unlink(path.c_str());
}

}  // namespace fuzz
