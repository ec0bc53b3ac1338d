// Helpers for the support tests: temporary files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/bqString.h"
#include "tests/common/streamCapture.h"

namespace supporttext {

// A fresh, empty temporary file, removed with the object.
class TempFile
{
public:
    TempFile()
    {
        std::string pattern = testing::TempDir() + "lumetra_support_XXXXXX";
        m_path.assign(pattern.begin(), pattern.end());
        m_path.push_back('\0');
        int fd = mkstemp(m_path.data());
        if (fd >= 0)
            close(fd);
        m_path.pop_back();
    }
    ~TempFile() { std::remove(path().c_str()); }
    TempFile(TempFile const&) = delete;
    TempFile& operator=(TempFile const&) = delete;

    std::string path() const { return std::string(m_path.begin(), m_path.end()); }
    bqString bqPath() const { return bqString(path().c_str()); }

    std::string contents() const
    {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(std::string const& text) const
    {
        std::ofstream out(path(), std::ios::binary);
        out << text;
    }

private:
    std::vector<char> m_path;
};

} // namespace supporttext

using supporttext::TempFile;
