#pragma once
// Helpers shared by the session tests.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/streamCapture.h"
#include "tests/common/tempDir.h"
#include "tests/common/fileText.h"
#include "tests/common/programRun.h"

// A fixture whose scratch directory holds bin/lumetra, a link to the built
// program: the program's directory, where it looks for its ".cfg" file and
// puts its default files, is the test's own too, and parallel runs keep
// apart.
class LinkedProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = m_tmp.path();
        ASSERT_FALSE(m_dir.empty());
        m_bin = m_dir + "/bin/";
        ASSERT_EQ(mkdir(m_bin.c_str(), 0700), 0);
        ASSERT_EQ(symlink(LUMETRA_BINARY_DIR "/lumetra", (m_bin + "lumetra").c_str()), 0);
    }
    // Runs bin/lumetra from the scratch directory with the arguments alone;
    // call adds a console input, a response file or a bound.
    ProgramOutput runLinked(const std::string& args, ProgramCall call = {})
    {
        call.program = m_bin + "lumetra";
        call.args = args;
        call.dir = m_dir;
        call.ownFiles = false;
        return runProgram(call);
    }
    std::string file(const std::string& name) { return readWholeFile(m_dir + "/" + name); }
    bool exists(const std::string& name) { return access((m_dir + "/" + name).c_str(), F_OK) == 0; }
    // The names in bin/, the program's among them.
    std::set<std::string> binFiles() const
    {
        std::set<std::string> names;
        if (DIR* dir = opendir(m_bin.c_str())) {
            while (dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.insert(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    TempDir m_tmp;
    std::string m_dir;
    std::string m_bin;  // the program's directory, with its "/"
};

// The method question of an interactive run, and the answer that makes the
// run quick (the manual method, one loop).
const char* const kQuestion = "Method {Auto|Manual|Statistic|Iterative} [Auto] = ";
const char* const kAnswer = "Manual\n1\n";
