#pragma once
// The whole content of a file as the tests compare it, byte for byte, and
// which file it is.

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Which file is at path and when it was last written (inode and
// modification time in nanoseconds), zeros for nothing: a file written
// again or replaced tells otherwise.
inline std::pair<ino_t, long long> fileIdentity(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return {0, 0};
    return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
