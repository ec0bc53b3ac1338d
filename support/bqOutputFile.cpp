#include "support/bqOutputFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "support/bqFileId.h"
#include "support/bqList.h"
#include "support/bqNameLock.h"
#include "support/bqOStream.h"
#include "support/bqRunInputs.h"

namespace {

struct HeldFile {
    FILE* file;  // null for a file reserved for later
    dev_t device;
    ino_t inode;
    int reserved;  // the descriptor that holds a reserved file's lock, else -1
};

// The output files this process holds open.  Never destroyed: the global
// streams close their files at exit, after function statics are gone.
bqList<HeldFile>& heldFiles()
{
    static bqList<HeldFile>* const files = new bqList<HeldFile>;
    return *files;
}

bool heldAlready(dev_t device, ino_t inode)
{
    for (HeldFile const& held : heldFiles())
        if (held.device == device && held.inode == inode)
            return true;
    return false;
}

void refuse(bqString const& path, bqString const& reason)
{
    g_ostrm << msgError << "FATAL ERROR: output file " << path << reason << "\n" << msgEnd;
}

char const* const kTwice = " is named twice in this run";
char const* const kInUse = " is in use by another run";

// Closes a descriptor that failed a step and reports that step's error.
FILE* failOpen(int fd, bqString const& path)
{
    int const error = errno;
    close(fd);
    errno = error;
    reportOpenFailure(path, false);
    return nullptr;
}

// Takes an open regular file for this run: refused (and fd closed) when this
// run already holds it or another run has it locked.
bool claim(int fd, struct stat const& info, bqString const& path)
{
    char const* reason = nullptr;
    if (heldAlready(info.st_dev, info.st_ino))
        reason = kTwice;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        reason = kInUse;
    if (reason == nullptr)
        return true;
    close(fd);
    refuse(path, reason);
    return false;
}

// Why the file at id cannot be made or written, or empty: asked without
// making anything, for a file that is made only later.
bqString whyNotMade(bqFileId const& id)
{
    if (id.exists) {
        if (S_ISDIR(id.mode))
            return std::strerror(EISDIR);
        // Opening a FIFO waits for a reader; a socket does not open at all.
        if (S_ISFIFO(id.mode) || S_ISSOCK(id.mode))
            return "not a regular file";
        if (faccessat(AT_FDCWD, id.target.c_str(), W_OK, AT_EACCESS) != 0)
            return std::strerror(errno);
        return bqString();
    }
    // A name that leads nowhere (a loop of links, a file where a directory
    // should be) is no place to make a file either.
    struct stat at;
    if (stat(id.target.c_str(), &at) != 0 && errno != ENOENT)
        return std::strerror(errno);
    if (!id.placed) {
        struct stat dir;
        std::string::size_type const slash = id.target.rfind('/');
        std::string const parent = slash == std::string::npos ? "." : id.target.substr(0, slash + 1);
        return std::strerror(stat(parent.c_str(), &dir) != 0 ? errno : S_ISDIR(dir.st_mode) ? EISDIR : ENOTDIR);
    }
    if (faccessat(AT_FDCWD, id.dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return std::strerror(errno);
    return bqString();
}

// The file that path names, when there is one, stays locked by this run
// (hold) or is only checked for another run's lock.
bool claimExisting(bqString const& path, bool hold)
{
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
    // The descriptor stays open, and the lock with it, until the run ends.
    heldFiles().append(HeldFile{nullptr, info.st_dev, info.st_ino, fd});
    return true;
}

// What the end-of-run file's name held when it was reserved.
struct EndFile {
    bqString path;    // as the option gave it, for messages
    bqString target;  // where it is made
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
    char const* const target = end.target.c_str();
    int fd = created ? open(target, create, 0666) : open(target, O_WRONLY | O_CLOEXEC);
    // Deleted during the run: the name is free again, and only for this run.
    if (fd < 0 && !created && errno == ENOENT) {
        created = true;
        fd = open(target, create, 0666);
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

// Devices and pipes (/dev/null, /dev/full, a FIFO) are shared by nature:
// nobody holds them or their names.
bool sharedByNature(bqFileId const& id)
{
    return id.exists && !S_ISREG(id.mode);
}

// The gate for the file that path names, id being what it names now.
bool admit(bqString const& path, bqFileId const& id, char key)
{
    bqString const input = bqRunInputNamedBy(id);
    // The write-back replaces its own INI file on purpose, and no other input.
    bool const writeBack = key == 'I' && input == bqString("-I");
    if (!input.isEmpty() && !writeBack) {
        bqString reason;
        if (key != 0)
            reason << " of -" << key;
        reason << " is an input of this run (" << input << ")";
        refuse(path, reason);
        return false;
    }
    if (sharedByNature(id))
        return true;
    char const* reason = nullptr;
    if ((id.exists && heldAlready(id.device, id.inode)) || bqNameHeldHere(path))
        reason = kTwice;
    else if (bqNameHeldElsewhere(path))
        reason = kInUse;
    if (reason == nullptr)
        return true;
    refuse(path, reason);
    return false;
}

bool reserveLate(bqString const& path, bqFileId const& id, char key)
{
    if (!admit(path, id, key) || !claimExisting(path, true))
        return false;
    if (!sharedByNature(id) && !bqHoldName(path)) {
        refuse(path, kInUse);
        return false;
    }
    return true;
}

}  // namespace

bool bqOutputAdmitted(bqString const& path, char key)
{
    return admit(path, bqFileIdOf(path), key);
}

FILE* bqOpenOutputFile(bqString const& path, bool append, char key)
{
    if (!bqOutputAdmitted(path, key))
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
        heldFiles().append(HeldFile{file, info.st_dev, info.st_ino, -1});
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

bool bqReserveOutputFile(bqString const& path, bool hold, char key)
{
    return bqOutputAdmitted(path, key) && claimExisting(path, hold);
}

bool bqReserveLateFile(bqString const& path, char key)
{
    return reserveLate(path, bqFileIdOf(path), key);
}

bool bqReserveEndFile(bqString const& path)
{
    // Written only when the run is over: one that no run could make is
    // found now, not after every test.
    bqFileId const id = bqFileIdOf(path);
    bqString const cannot = whyNotMade(id);
    if (!cannot.isEmpty()) {
        refuse(path, " can't be written: " + cannot);
        return false;
    }
    if (!reserveLate(path, id, 'g'))
        return false;
    EndFile end{path, id.target.c_str(), false, {}};
    end.existed = stat(end.target.c_str(), &end.info) == 0;
    endFile() = end;
    return true;
}

FILE* bqOpenEndFile(bqString const& path)
{
    std::optional<EndFile> const& end = endFile();
    if (!end || !(end->path == path))
        return bqOpenOutputFile(path, false, 'g');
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
    bqList<HeldFile>& files = heldFiles();
    for (auto it = files.head(); it != files.endMarker();) {
        if (it->value.reserved < 0) {
            it = it->next;
            continue;
        }
        close(it->value.reserved);
        it = files.erase(it);
    }
}
