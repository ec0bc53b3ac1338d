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
#include <vector>

#include <unistd.h>

#include "support/bqList.h"
#include "support/bqString.h"

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                 \
        }                                                                                 \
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
template <class T>
bool listIsSound(const bqList<T>& list)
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
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/lumetra_fuzz_" + tag + "_" +
                       std::to_string(static_cast<long>(getpid()));
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(content.data(), 1, content.size(), file) == content.size());
    FUZZ_CHECK(std::fclose(file) == 0);
    return path;
}

inline void removeFile(const std::string& path)
{
    unlink(path.c_str());
}

}  // namespace fuzz
