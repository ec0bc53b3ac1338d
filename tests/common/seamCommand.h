// A shell command that a test runs at the moment between the check of one
// file's name and the step that acts on it (support/bqFileSeam.h), once,
// for the tests of every folder.  The hook is set while the object lives.
#pragma once

#include <cstdlib>
#include <string>

#include "support/bqFileSeam.h"

class SeamCommand {
public:
    SeamCommand() { bqSetFileSeam(run); }
    ~SeamCommand()
    {
        bqSetFileSeam(nullptr);
        path().clear();
    }
    SeamCommand(SeamCommand const&) = delete;
    SeamCommand& operator=(SeamCommand const&) = delete;

    // Runs command (by the shell) when the code under test reaches the seam
    // for path.
    void at(std::string const& file, std::string const& command)
    {
        path() = file;
        text() = command;
    }
    // Whether it ran.
    bool reached() const { return path().empty(); }

private:
    static std::string& path()
    {
        static std::string value;
        return value;
    }
    static std::string& text()
    {
        static std::string value;
        return value;
    }
    static void run(bqString const& at)
    {
        if (path().empty() || !(at == bqString(path().c_str())))
            return;
        path().clear();
        (void)!std::system(text().c_str());
    }
};
