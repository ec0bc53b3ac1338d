#include "support/bqRunInputs.h"

#include <sys/stat.h>

#include "support/bqList.h"

namespace {

struct RunInput {
    dev_t device;
    ino_t inode;
    bqString role;
};

bqList<RunInput>& runInputs()
{
    static bqList<RunInput> inputs;
    return inputs;
}

void note(struct stat const& info, bqString const& role)
{
    // Devices and pipes are read once and written by nobody's mistake.
    if (S_ISREG(info.st_mode))
        runInputs().append(RunInput{info.st_dev, info.st_ino, role});
}

}  // namespace

void bqNoteRunInput(FILE* file, bqString const& role)
{
    struct stat info;
    if (file && fstat(fileno(file), &info) == 0)
        note(info, role);
}

void bqNoteRunInput(bqString const& path, bqString const& role)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        note(info, role);
}

bqString bqRunInputNamedBy(bqString const& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return bqString();
    for (RunInput const& input : runInputs())
        if (input.device == info.st_dev && input.inode == info.st_ino)
            return input.role;
    return bqString();
}

void bqForgetRunInputs()
{
    runInputs().clear();
}
