#include "support/bqOutputFile.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "support/bqFileId.h"
#include "support/bqFileSeam.h"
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

// Devices and pipes (/dev/null, /dev/full, a FIFO) are shared by nature:
// nobody holds them or their names.
bool sharedByNature(bqFileId const& id)
{
    return id.exists && !S_ISREG(id.mode);
}

// Why this run may not write the file that id names, or empty: an input of
// the run, a file or name this run holds already, or (with askOthers) a name
// that another run holds.  The write-back replaces its own INI file on
// purpose, and no other input.
bqString refusalOf(bqFileId const& id, char key, bool askOthers)
{
    bqString const input = bqRunInputNamedBy(id);
    bool const writeBack = key == 'I' && input == bqString("-I");
    if (!input.isEmpty() && !writeBack) {
        bqString reason;
        if (key != 0)
            reason << " of -" << key;
        reason << " is an input of this run (" << input << ")";
        return reason;
    }
    if (sharedByNature(id))
        return bqString();
    if ((id.exists && heldAlready(id.device, id.inode)) || bqNameHeldHere(id))
        return kTwice;
    if (askOthers && bqNameHeldElsewhere(id))
        return kInUse;
    return bqString();
}

// The gate for the file that path names, id being what it names now.
bool admit(bqString const& path, bqFileId const& id, char key)
{
    bqString const reason = refusalOf(id, key, true);
    if (reason.isEmpty())
        return true;
    refuse(path, reason);
    return false;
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

// The gate again, on what fd is now that it is open: the name may have led
// somewhere else by the time it was opened.  Refused (and fd closed) as by
// admit and claim.
bool claimOpened(int fd, struct stat const& info, bqString const& path, char key)
{
    bqString const reason = refusalOf(bqFileIdOfOpen(fd), key, false);
    if (reason.isEmpty())
        return claim(fd, info, path);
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

// Takes the open file fd, the one that was checked, for the whole run.
bool hold(int fd, bqString const& path, char key)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return true;
    }
    if (!claimOpened(fd, info, path, key))
        return false;
    // The descriptor stays open, and the lock with it, until the run ends.
    heldFiles().append(HeldFile{nullptr, info.st_dev, info.st_ino, fd});
    return true;
}

// The file that path names, when there is one, stays locked by this run
// (keep) or is only checked for another run's lock.  With entry, the last
// name is not followed: a link there is only a name.
bool claimExisting(bqString const& path, bool keep, char key, bool entry = false)
{
    // Read only and without waiting: nothing is created or truncated here.
    int const fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (entry ? O_NOFOLLOW : 0));
    if (fd < 0)
        return true;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return true;
    }
    if (!keep) {
        bool const free = claimOpened(fd, info, path, key);
        if (free)
            close(fd);  // and with it the lock
        return free;
    }
    return hold(fd, path, key);
}

// What the end-of-run file's name held when it was reserved.
struct EndFile {
    bqString path;  // as the option gave it, for messages
    std::string target;  // where it is made
    std::string name;    // its last name in dir
    int dir;             // the directory it is made in, or -1: by target
    bool existed;
    struct stat info;  // when it existed
};

std::optional<EndFile>& endFile()
{
    static std::optional<EndFile> file;
    return file;
}

void forgetEndFile()
{
    if (endFile() && endFile()->dir >= 0)
        close(endFile()->dir);
    endFile().reset();
}

void reportForeign(bqString const& path)
{
    g_ostrm << msgError << "-- Kept file " << path
            << ": it appeared or changed during the run, so the end-of-run file was not written\n"
            << msgEnd;
}

int openAt(EndFile const& end, int flags)
{
    // Made in the directory reserved, not wherever its path leads by now; a
    // link put at the name is not followed.
    if (end.dir >= 0)
        return openat(end.dir, end.name.c_str(), flags | O_NOFOLLOW, 0666);
    return open(end.target.c_str(), flags, 0666);
}

// Opens the reserved end-of-run file for writing; -1 (reported) when the
// name now holds a file this run did not find there.
int openEndFile(EndFile const& end)
{
    int const create = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    bool created = !end.existed;
    int fd = openAt(end, created ? create : O_WRONLY | O_CLOEXEC);
    // Deleted during the run: the name is free again, and only for this run.
    if (fd < 0 && !created && errno == ENOENT) {
        created = true;
        fd = openAt(end, create);
    }
    if (fd < 0) {
        if (errno == EEXIST || errno == ELOOP)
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
    if (!created && S_ISREG(end.info.st_mode) && !bqSameFileUnchanged(now, end.info)) {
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

// The name of id for the whole run, held on dir when it is open.
bool holdName(bqString const& path, bqFileId const& id, int dir)
{
    if (sharedByNature(id) || bqHoldName(id, dir))
        return true;
    refuse(path, kInUse);
    return false;
}

// Checks fd again as it was opened and only then empties it (with empty):
// fd, or -1 when refused or failed (reported, fd closed).
int checkOpened(int fd, bqString const& path, char key, bool empty)
{
    struct stat info;
    if (fstat(fd, &info) != 0) {
        failOpen(fd, path);
        return -1;
    }
    // Devices and pipes are shared by nature.
    if (!S_ISREG(info.st_mode))
        return fd;
    if (!claimOpened(fd, info, path, key))
        return -1;
    if (empty && ftruncate(fd, 0) != 0) {
        failOpen(fd, path);
        return -1;
    }
    return fd;
}

// openOnce with the directory of id's place open as dir (-1 for none).
int openPlaced(bqString const& path, bqFileId const& id, int dir, bool append, char key)
{
    std::optional<bqNameHold> held;
    if (dir >= 0)
        held.emplace(dir, id);
    bqString reason = refusalOf(id, key, dir < 0);
    if (reason.isEmpty() && held && !held->free())
        reason = kInUse;
    if (!reason.isEmpty()) {
        refuse(path, reason);
        return -1;
    }
    bqAtFileSeam(path);
    // Never O_TRUNC: the file may belong to another run, to another option
    // of this one or be an input, which shows only once open.
    int const flags = O_WRONLY | O_CLOEXEC | (append ? O_APPEND : 0);
    int fd = open(path.c_str(), flags);
    bool const made = fd < 0 && errno == ENOENT && dir >= 0;
    if (made)
        fd = openat(dir, id.name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0 && made && errno == EEXIST)
        return -2;
    if (fd < 0) {
        reportOpenFailure(path, false);
        return -1;
    }
    // The file's own lock holds from here on.
    return checkOpened(fd, path, key, !append && !made);
}

// Opens the file at path for writing, or makes it where there is none, and
// checks it again as it was opened before emptying it.  The name is held
// from its check to the open, so that no other run takes a name not made
// yet in between, and a missing file is made in the directory that was
// checked.  fd, or -1 when refused or failed (reported), or -2 when a file
// appeared at the name while it was being made.
int openOnce(bqString const& path, bool append, char key)
{
    bqFileId id = bqFileIdOf(path);
    int const dir = sharedByNature(id) ? -1 : bqOpenPlaceDir(id);
    int const fd = openPlaced(path, id, dir, append, key);
    if (dir >= 0)
        close(dir);
    return fd;
}

// openOnce, again when a file appeared while it was being made; a name that
// keeps coming and going is given up.
int openChecked(bqString const& path, bool append, char key)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        int const fd = openOnce(path, append, key);
        if (fd != -2)
            return fd;
    }
    errno = EEXIST;
    reportOpenFailure(path, false);
    return -1;
}

bool reserveLate(bqString const& path, bqFileId const& id, char key, int dir)
{
    return admit(path, id, key) && claimExisting(path, true, key) && holdName(path, id, dir);
}

// Whether id, as this process sees it, is mapped into its user namespace
// by the map file (/proc/self/uid_map or gid_map).
bool mappedHere(char const* mapFile, unsigned long id)
{
    FILE* const map = std::fopen(mapFile, "re");
    if (map == nullptr)
        return true;  // a kernel without user namespaces: every id is
    unsigned long inside = 0, outside = 0, count = 0;
    bool mapped = false;
    while (!mapped && std::fscanf(map, "%lu %lu %lu", &inside, &outside, &count) == 3)
        mapped = id >= inside && id - inside < count;
    std::fclose(map);
    return mapped;
}

// Whether this process may remove or replace the file in a sticky directory
// whoever owns it: CAP_FOWNER, which covers only a file whose owner and
// group are mapped into its user namespace (in a container, another's file
// shows as the overflow id).
bool ownsEveryFile(struct stat const& file)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0
        || (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) == 0)
        return false;
    return mappedHere("/proc/self/uid_map", file.st_uid) && mappedHere("/proc/self/gid_map", file.st_gid);
}

// Why no rename by this runner can put a file at path, or empty.
bqString whyNoRenameTakes(std::string const& path)
{
    struct stat at;
    if (lstat(path.c_str(), &at) != 0)
        return errno == ENAMETOOLONG ? bqString(std::strerror(errno)) : bqString();
    if (S_ISDIR(at.st_mode))
        return std::strerror(EISDIR);
    // The sticky bit lets only the file's owner, the directory's owner and
    // CAP_FOWNER remove or replace a file there.
    std::string::size_type const slash = path.rfind('/');
    std::string const parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat dir;
    uid_t const runner = geteuid();
    if (stat(parent.c_str(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0 || at.st_uid == runner
        || dir.st_uid == runner || ownsEveryFile(at))
        return bqString();
    return "another user's file in a sticky directory";
}

}  // namespace

bool bqOutputAdmitted(bqString const& path, char key)
{
    return admit(path, bqFileIdOf(path), key);
}

FILE* bqOpenOutputFile(bqString const& path, bool append, char key)
{
    int const fd = openChecked(path, append, key);
    if (fd < 0)
        return nullptr;
    struct stat info;
    bool const regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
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
    return !bqSameInode(named, open);
}

bool bqReserveOutputFile(bqString const& path, char key)
{
    // The name is held from here on: a missing file is made only later, and
    // no other run may take its name meanwhile.
    bqFileId const id = bqFileIdOf(path);
    return admit(path, id, key) && claimExisting(path, false, key) && holdName(path, id, -1);
}

bool bqHoldOpenedFile(int fd, bqString const& path, char key)
{
    // The name was checked and is held (bqReserveOutputFile); what counts
    // now is what fd is.
    int const own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        reportOpenFailure(path, false);
        return false;
    }
    return hold(own, path, key);
}

bool bqReserveBackupFile(bqString const& path, bqString const& iniPath)
{
    // What the rename replaces is the entry at the name: a link there is
    // replaced, not what it leads to, and the INI file itself there (a hard
    // link) is held by the write-back already.
    bqFileId const id = bqEntryIdOf(path);
    bqFileId const ini = bqFileIdOf(iniPath);
    bool const iniItself = id.exists && ini.exists && id.device == ini.device && id.inode == ini.inode;
    if (!admit(path, id, 'I'))
        return false;
    return (iniItself || claimExisting(path, true, 'I', true)) && holdName(path, id, -1);
}

bool bqRenameCanTake(bqString const& path)
{
    // The directory is the INI file's, which takes a temporary file already:
    // only the name and what is at it can stop the rename.
    bqString const reason = whyNoRenameTakes(path.c_str());
    if (reason.isEmpty())
        return true;
    refuse(path, " can't be written: " + reason);
    return false;
}

bool bqReserveEndFile(bqString const& path)
{
    // Written only when the run is over: one that no run could make is
    // found now, not after every test.
    bqFileId id = bqFileIdOf(path);
    bqString const cannot = whyNotMade(id);
    if (!cannot.isEmpty()) {
        refuse(path, " can't be written: " + cannot);
        return false;
    }
    // The directory checked is the one it is made in.
    int const dir = bqOpenPlaceDir(id);
    if (!reserveLate(path, id, 'g', dir)) {
        if (dir >= 0)
            close(dir);
        return false;
    }
    EndFile end{path, id.target, id.name, dir, false, {}};
    end.existed = dir >= 0 ? fstatat(dir, id.name.c_str(), &end.info, AT_SYMLINK_NOFOLLOW) == 0
                           : stat(end.target.c_str(), &end.info) == 0;
    forgetEndFile();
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
    forgetEndFile();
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
