// A shell command that a test runs at the moment between the check of one
// file's name and the step that acts on it (support/bqFileSeam.h), once,
// for the tests of every folder.  The hook is set while the object lives.
#pragma once

#include <cstdlib>
#include <deque>
#include <string>

#include "support/bqFileSeam.h"

class SeamCommand {
public:
    SeamCommand() { bqSetFileSeam(run); }
    ~SeamCommand()
    {
        bqSetFileSeam(nullptr);
        texts().clear();
    }
    SeamCommand(SeamCommand const&) = delete;
    SeamCommand& operator=(SeamCommand const&) = delete;

    // Runs command (by the shell) when the code under test reaches the seam
    // for path.
    void at(std::string const& file, std::string const& command) { at(file, std::deque<std::string>{command}); }
    // Runs the commands one after the other, one at each seam for path.
    void at(std::string const& file, std::deque<std::string> const& commands)
    {
        path() = file;
        texts() = commands;
    }
    // Whether they all ran.
    bool reached() const { return texts().empty(); }

private:
    static std::string& path()
    {
        static std::string value;
        return value;
    }
    static std::deque<std::string>& texts()
    {
        static std::deque<std::string> value;
        return value;
    }
    static void run(bqString const& at)
    {
        if (texts().empty() || !(at == bqString(path().c_str())))
            return;
        std::string const command = texts().front();
        texts().pop_front();
        (void)!std::system(command.c_str());
    }
};
