#include "support/bqOutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "support/bqList.h"
#include "support/bqNameLock.h"
#include "support/bqOStream.h"

namespace {

struct HeldFile {
    FILE* file;
    dev_t device;
    ino_t inode;
};

// The output files this process holds open.  Never destroyed: the global
// streams close their files at exit, after function statics are gone.
bqList<HeldFile>& heldFiles()
{
    static bqList<HeldFile>* const files = new bqList<HeldFile>;
    return *files;
}

bool heldAlready(struct stat const& info)
{
    for (HeldFile const& held : heldFiles())
        if (held.device == info.st_dev && held.inode == info.st_ino)
            return true;
    return false;
}

void refuse(bqString const& path, char const* reason)
{
    g_ostrm << msgError << "FATAL ERROR: output file " << path << reason << "\n" << msgEnd;
}

// Closes a descriptor that failed a step and reports that step's error.
FILE* failOpen(int fd, bqString const& path)
{
    int const error = errno;
    close(fd);
    errno = error;
    reportOpenFailure(path, false);
    return nullptr;
}

// Takes a regular file for this run: refused (and fd closed) when this run
// already holds it or another run has it locked.
bool claim(int fd, struct stat const& info, bqString const& path)
{
    char const* reason = nullptr;
    if (heldAlready(info))
        reason = " is named twice in this run";
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        reason = " is in use by another run";
    if (reason == nullptr)
        return true;
    close(fd);
    refuse(path, reason);
    return false;
}

// A name reserved for a file that does not exist yet counts as that file.
bool nameFree(bqString const& path)
{
    char const* reason = nullptr;
    if (bqNameHeldHere(path))
        reason = " is named twice in this run";
    else if (bqNameHeldElsewhere(path))
        reason = " is in use by another run";
    if (reason == nullptr)
        return true;
    refuse(path, reason);
    return false;
}

// What the end-of-run file's name held when it was reserved.
struct EndFile {
    bqString path;
    bool existed;
    struct stat info;  // when it existed
};

std::optional<EndFile>& endFile()
{
    static std::optional<EndFile> file;
    return file;
}

bool sameContents(struct stat const& a, struct stat const& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void reportForeign(bqString const& path)
{
    g_ostrm << msgError << "-- Kept file " << path
            << ": it appeared or changed during the run, so the end-of-run file was not written\n"
            << msgEnd;
}

// Opens the reserved end-of-run file for writing; -1 (reported) when the
// name now holds a file this run did not find there.
int openEndFile(EndFile const& end)
{
    int const create = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    bool created = !end.existed;
    int fd = created ? open(end.path.c_str(), create, 0666) : open(end.path.c_str(), O_WRONLY | O_CLOEXEC);
    // Deleted during the run: the name is free again, and only for this run.
    if (fd < 0 && !created && errno == ENOENT) {
        created = true;
        fd = open(end.path.c_str(), create, 0666);
    }
    if (fd < 0) {
        if (errno == EEXIST)
            reportForeign(end.path);
        else
            reportOpenFailure(end.path, false);
        return -1;
    }
    struct stat now;
    if (fstat(fd, &now) != 0) {
        failOpen(fd, end.path);
        return -1;
    }
    if (!created && S_ISREG(end.info.st_mode) && !sameContents(now, end.info)) {
        close(fd);
        reportForeign(end.path);
        return -1;
    }
    if (S_ISREG(now.st_mode) && ftruncate(fd, 0) != 0) {
        failOpen(fd, end.path);
        return -1;
    }
    return fd;
}

}  // namespace

FILE* bqOpenOutputFile(bqString const& path, bool append)
{
    if (!nameFree(path))
        return nullptr;
    // Never O_TRUNC here: the file may belong to another run or to another
    // option of this one.
    int const fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    if (fd < 0) {
        reportOpenFailure(path, false);
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0)
        return failOpen(fd, path);
    // Devices and pipes (/dev/null, /dev/full, a FIFO) are shared by nature.
    bool const regular = S_ISREG(info.st_mode);
    if (regular && !claim(fd, info, path))
        return nullptr;
    if (regular && !append && ftruncate(fd, 0) != 0)
        return failOpen(fd, path);
    FILE* const file = fdopen(fd, append ? "a" : "w");
    if (!file)
        return failOpen(fd, path);
    if (regular)
        heldFiles().append(HeldFile{file, info.st_dev, info.st_ino});
    return file;
}

void bqReleaseOutputFile(FILE* file)
{
    bqList<HeldFile>& files = heldFiles();
    for (auto it = files.head(); it != files.endMarker(); it = it->next) {
        if (it->value.file == file) {
            files.erase(it);
            return;
        }
    }
}

bool bqOutputFileLost(FILE* file, bqString const& path)
{
    struct stat open;
    if (!file || fstat(fileno(file), &open) != 0 || !S_ISREG(open.st_mode))
        return false;
    struct stat named;
    if (stat(path.c_str(), &named) != 0)
        return true;
    return named.st_dev != open.st_dev || named.st_ino != open.st_ino;
}

bool bqReserveOutputFile(bqString const& path, bool hold)
{
    if (!nameFree(path))
        return false;
    // Read only and without waiting: nothing is created or truncated here.
    int const fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return true;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return true;
    }
    if (!claim(fd, info, path))
        return false;
    if (!hold) {
        close(fd);  // and with it the lock
        return true;
    }
    // The descriptor stays open, and the lock with it, until the process ends.
    heldFiles().append(HeldFile{nullptr, info.st_dev, info.st_ino});
    return true;
}

bool bqReserveEndFile(bqString const& path)
{
    if (!bqReserveOutputFile(path, true))
        return false;
    if (!bqHoldName(path)) {
        refuse(path, " is in use by another run");
        return false;
    }
    EndFile end{path, false, {}};
    end.existed = stat(path.c_str(), &end.info) == 0;
    endFile() = end;
    return true;
}

FILE* bqOpenEndFile(bqString const& path)
{
    std::optional<EndFile> const& end = endFile();
    if (!end || !(end->path == path))
        return bqOpenOutputFile(path, false);
    int const fd = openEndFile(*end);
    if (fd < 0)
        return nullptr;
    FILE* const file = fdopen(fd, "w");
    if (!file)
        failOpen(fd, path);
    return file;
}

void bqForgetEndFile()
{
    bqReleaseNames();
    endFile().reset();
}
