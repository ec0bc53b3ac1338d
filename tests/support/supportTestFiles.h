// Helpers for the support tests: temporary files and capturing what a
// stream writes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/bqOStream.h"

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

// Attaches a temporary file to a message stream for the life of the object
// and detaches it again, so tests can read what the stream wrote.
template <class Stream>
class StreamCapture
{
public:
    explicit StreamCapture(Stream& stream) : m_stream(stream)
    {
        m_target = new o_stream(m_file.bqPath(), IO_WRITE | IO_PATH_AS_GIVEN, true);
        m_node = m_stream.append(m_target);
    }
    ~StreamCapture()
    {
        m_stream.erase(m_node);
        delete m_target;
    }
    StreamCapture(StreamCapture const&) = delete;
    StreamCapture& operator=(StreamCapture const&) = delete;

    std::string text()
    {
        std::fflush(m_target->getFile());
        return m_file.contents();
    }

private:
    Stream& m_stream;
    TempFile m_file;
    o_stream* m_target;
    typename Stream::iterator m_node;
};

} // namespace supporttext

using supporttext::StreamCapture;
using supporttext::TempFile;
