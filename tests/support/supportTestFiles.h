// Helpers for the support tests: temporary files.
#pragma once

#include <fstream>
#include <string>

#include "support/bqString.h"
#include "tests/common/fileText.h"
#include "tests/common/streamCapture.h"
#include "tests/common/tempDir.h"

namespace supporttext {

// A fresh, empty temporary file, alone in a scratch directory that goes
// with the object.
class TempFile {
public:
    TempFile() : m_path(m_dir.file("file")) { std::ofstream(m_path, std::ios::binary); }

    std::string path() const { return m_path; }
    bqString bqPath() const { return bqString(m_path.c_str()); }

    std::string contents() const { return readWholeFile(path()); }
    void write(std::string const& text) const
    {
        std::ofstream out(path(), std::ios::binary);
        out << text;
    }

private:
    TempDir m_dir;
    std::string m_path;
};

}  // namespace supporttext

using supporttext::TempFile;
