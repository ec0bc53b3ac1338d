#include "support/bqFileId.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// As many links as the kernel itself follows.
constexpr int kMaxLinks = 40;

std::string directoryOf(std::string const& path)
{
    std::string::size_type const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastNameOf(std::string const& path)
{
    std::string::size_type const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with its last component's links followed, as far as they lead.
std::string followLinks(std::string path)
{
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat link;
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        char buffer[PATH_MAX];
        ssize_t const n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n <= 0 || n >= ssize_t(sizeof buffer))
            break;
        std::string const to(buffer, size_t(n));
        path = to[0] == '/' ? to : directoryOf(path) + "/" + to;
    }
    return path;
}

// Where the last name of end lies: its directory, links resolved.
void place(bqFileId& id, std::string const& end)
{
    id.name = lastNameOf(end);
    id.target = end;
    // A name that is a directory's own ("x/", "x/.") has no place of its own.
    if (id.name.empty() || id.name == "." || id.name == "..")
        return;
    char resolved[PATH_MAX];
    struct stat dir;
    if (realpath(directoryOf(end).c_str(), resolved) == nullptr || stat(resolved, &dir) != 0)
        return;
    id.placed = true;
    id.dirDevice = dir.st_dev;
    id.dirInode = dir.st_ino;
    id.dir = resolved;
    id.target = (id.dir == "/" ? "" : id.dir) + "/" + id.name;
}

void identify(bqFileId& id, struct stat const& info)
{
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.mode = info.st_mode;
}

}  // namespace

bqFileId bqFileIdOf(bqString const& path)
{
    bqFileId id;
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        identify(id, info);
    place(id, followLinks(path.c_str()));
    return id;
}

bqFileId bqEntryIdOf(bqString const& path)
{
    bqFileId id;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        identify(id, info);
    place(id, path.c_str());
    return id;
}

bqFileId bqFileIdOfOpen(int fd)
{
    bqFileId id;
    struct stat info;
    if (fstat(fd, &info) == 0)
        identify(id, info);
    return id;
}

int bqOpenPlaceDir(bqFileId& id)
{
    if (!id.placed) {
        errno = ENOENT;
        return -1;
    }
    int fd = open(id.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = open(id.dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat dir;
    if (fd < 0 || fstat(fd, &dir) != 0) {
        int const error = errno;
        if (fd >= 0)
            close(fd);
        errno = error;
        return -1;
    }
    id.dirDevice = dir.st_dev;
    id.dirInode = dir.st_ino;
    return fd;
}

bool bqSameInode(struct stat const& a, struct stat const& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool bqSameFileUnchanged(struct stat const& a, struct stat const& b)
{
    return bqSameInode(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool bqSamePlace(bqFileId const& id, dev_t dirDevice, ino_t dirInode, std::string const& name)
{
    return id.placed && id.dirDevice == dirDevice && id.dirInode == dirInode && id.name == name;
}

bool bqSameFile(bqFileId const& a, bqFileId const& b)
{
    if (a.exists && b.exists && a.device == b.device && a.inode == b.inode)
        return true;
    return b.placed && bqSamePlace(a, b.dirDevice, b.dirInode, b.name);
}
