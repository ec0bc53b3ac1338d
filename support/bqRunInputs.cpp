#include "support/bqRunInputs.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>

#include "support/bqList.h"

namespace {

struct RunInput {
    bqFileId id;
    bqString role;
};

bqList<RunInput>& runInputs()
{
    static bqList<RunInput> inputs;
    return inputs;
}

// Devices and pipes are read once and written by nobody's mistake.
bool worthNoting(bqFileId const& id)
{
    return id.exists ? S_ISREG(id.mode) : id.placed;
}

void note(bqFileId const& id, bqString const& role)
{
    if (worthNoting(id))
        runInputs().append(RunInput{id, role});
}

// The path of a line of /proc/self/maps, or empty for an anonymous mapping
// or one whose file is gone.
std::string mappedPath(std::string const& line)
{
    std::string::size_type const slash = line.find('/');
    if (slash == std::string::npos)
        return std::string();
    std::string path = line.substr(slash);
    char const* const gone = " (deleted)";
    if (path.size() > std::strlen(gone) && path.compare(path.size() - std::strlen(gone), std::string::npos, gone) == 0)
        return std::string();
    return path;
}

}  // namespace

void bqNoteRunInput(FILE* file, bqString const& role)
{
    struct stat info;
    if (!file || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    bqFileId id;
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.mode = info.st_mode;
    runInputs().append(RunInput{id, role});
}

void bqNoteRunInput(bqString const& path, bqString const& role)
{
    note(bqFileIdOf(path), role);
}

void bqNoteProgramFiles()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::string last;
    while (std::getline(maps, line)) {
        std::string const path = mappedPath(line);
        // A file is mapped in several pieces, one line each, in a row.
        if (path.empty() || path == last)
            continue;
        last = path;
        note(bqFileIdOf(path.c_str()), "program");
    }
}

bqString bqRunInputNamedBy(bqFileId const& id)
{
    for (RunInput const& input : runInputs())
        if (bqSameFile(input.id, id))
            return input.role;
    return bqString();
}

void bqForgetRunInputs()
{
    runInputs().clear();
}
