#include "support/bqFileReplace.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string directoryOf(std::string const& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file size limit (ulimit -f) must come back as a failed write, not as a
// signal that ends the run with the file half written.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal() { m_old = std::signal(SIGXFSZ, SIG_IGN); }
    ~IgnoreFileSizeSignal() { std::signal(SIGXFSZ, m_old); }

private:
    void (*m_old)(int);
};

bool writeAll(int fd, char const* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Mode of the new file: that of the file it replaces, else what a newly
// created file gets.
mode_t modeFor(std::string const& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t const mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool readWhole(std::string const& path, std::string& contents)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, n);
    bool const ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// The file that a write to path changes: a symbolic link's target, so that
// the link stays and the replacement is made in the target's directory.
// False for a link whose target is missing.
bool writeTarget(std::string const& path, std::string& target)
{
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        target = path;
        return true;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return false;
    target = resolved;
    return true;
}

// Removes the temporary file and keeps the error of the step that failed.
bool failWith(std::string const& temp, int error)
{
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

bool replaceWith(std::string const& path, char const* data, size_t size)
{
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, modeFor(path)) == 0;
    {
        IgnoreFileSizeSignal quiet;
        ok = ok && writeAll(fd, data, size) && ::fsync(fd) == 0;
    }
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        return failWith(temp, error);
    // The rename itself reaches the disk with the directory.
    int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool bqReplaceFile(bqString const& path, bqString const& text, bool backup)
{
    std::string target;
    if (!writeTarget(path.c_str(), target)) {
        errno = ENOENT;
        return false;
    }
    if (backup) {
        std::string old;
        if (readWhole(target, old) && !replaceWith(bqBackupPath(path).c_str(), old.data(), old.size()))
            return false;
    }
    return replaceWith(target, text.c_str(), static_cast<size_t>(text.length()));
}

bqString bqBackupPath(bqString const& path)
{
    std::string target;
    if (!writeTarget(path.c_str(), target))
        target = path.c_str();
    return bqString((target + ".bak").c_str());
}

bool bqCanReplaceFile(bqString const& path)
{
    std::string target;
    if (!writeTarget(path.c_str(), target)) {
        errno = ENOENT;
        return false;
    }
    std::string temp = target + ".XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

bqString bqWhyNotReplaceable(bqString const& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        struct stat link;
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return bqString("a symbolic link to a missing file");
        return bqString();
    }
    if (S_ISREG(info.st_mode))
        return bqString();
    if (S_ISDIR(info.st_mode))
        return bqString(std::strerror(EISDIR));
    return bqString("not a regular file");
}
