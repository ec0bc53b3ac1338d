#pragma once
// Helpers shared by the INI and parameter-input tests: whole-file reads and
// writes, and the scratch directory they use.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/tempDir.h"
#include "tests/common/fileText.h"

namespace inputtest {

using ::readWholeFile;

inline void writeWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace inputtest
