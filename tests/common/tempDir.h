// A scratch directory of one test's own, for the tests of every folder.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A fresh, empty directory, removed with everything in it when the object
// ends, also when the test ends early by a failed assertion.  The path is
// empty when no directory could be made.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "lumetra")
    {
        const std::string pattern = testing::TempDir() + prefix + "_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr)
            m_path = name.data();
    }
    ~TempDir()
    {
        std::error_code ignored;  // a test may have removed it already
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The path of an entry of the directory.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
