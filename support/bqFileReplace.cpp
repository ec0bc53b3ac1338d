#include "support/bqFileReplace.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "support/bqFileAttributes.h"
#include "support/bqFileId.h"
#include "support/bqFileSeam.h"

namespace {

// The backup of a file is this name beside it.
constexpr char kBackupSuffix[] = ".bak";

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

bool readAll(int fd, std::string& contents)
{
    char buffer[1 << 16];
    off_t at = 0;
    for (;;) {
        ssize_t const n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        contents.append(buffer, size_t(n));
        at += n;
    }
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

// A name for a temporary file that nobody else picks at the same moment:
// the file's own name and a suffix, the name cut short (at a character's
// start) where both would not fit in maxLength, so that a temporary file
// can be made wherever the file itself can.
std::string temporaryName(std::string const& base, size_t maxLength, unsigned attempt)
{
    static char const digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    size_t constexpr suffix = 7;  // a dot and six digits
    size_t cut = base.size();
    if (cut + suffix > maxLength) {
        cut = maxLength > suffix ? maxLength - suffix : 0;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u;
    seed ^= static_cast<unsigned long long>(getpid()) << 20;
    seed ^= attempt;
    std::string name = base.substr(0, cut) + ".";
    for (int i = 0; i < 6; ++i, seed /= 36)
        name += digits[seed % 36];
    return name;
}

// The longest name that the directory takes.
size_t longestName(int dir)
{
    long const max = fpathconf(dir, _PC_NAME_MAX);
    return max > 0 ? size_t(max) : size_t(NAME_MAX);
}

bool keepError(int error)
{
    errno = error;
    return false;
}

// Whether a file system cannot swap or guard names in a rename.
bool cannotRenameSo(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

}  // namespace

bqRewritableFile::~bqRewritableFile()
{
    close();
}

bool bqRewritableFile::open(bqString const& path)
{
    close();
    m_path = path;
    bqFileId id = bqFileIdOf(path);
    m_dir = bqOpenPlaceDir(id);
    if (m_dir < 0)
        return false;
    m_name = id.name;
    // The directory's path with its slash: the place less its name.
    m_dirPath = id.target.substr(0, id.target.size() - id.name.size());
    // The name's links were followed already: one put there now is not.
    for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
        m_fd = ::openat(m_dir, m_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (m_fd >= 0 || errno != ENOENT)
            break;
        bqAtFileSeam(m_path);
        m_fd = ::openat(m_dir, m_name.c_str(), O_RDONLY | O_CLOEXEC | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        m_made = m_fd >= 0;
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0 || ::fstat(m_fd, &m_read) != 0) {
        int const error = errno;
        close();
        return keepError(error);
    }
    if (!S_ISREG(m_read.st_mode)) {
        close();
        return keepError(EINVAL);
    }
    return true;
}

bool bqRewritableFile::canRewrite(bool& opened) const
{
    int const fd = ::openat(m_dir, m_name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    opened = fd >= 0;
    if (fd < 0)
        return false;
    ::close(fd);
    std::string temp;
    if (!writeTemporary("", 0, temp))
        return false;
    ::unlinkat(m_dir, temp.c_str(), 0);
    return true;
}

void bqRewritableFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_dir >= 0)
        ::close(m_dir);
    m_fd = -1;
    m_dir = -1;
    m_made = false;
}

bqRewritableFile::State bqRewritableFile::now() const
{
    // Both the name as given and the place read from must lead to the file
    // read: a link or another file put at either is not that file.
    struct stat named;
    struct stat placed;
    bool const nameThere = ::stat(m_path.c_str(), &named) == 0;
    bool const nameGone = !nameThere && errno == ENOENT;
    bool const placeThere = ::fstatat(m_dir, m_name.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0;
    bool const placeGone = !placeThere && errno == ENOENT;
    if (nameGone && placeGone)
        return State::gone;
    if (nameThere && placeThere && bqSameFileUnchanged(named, m_read) && bqSameFileUnchanged(placed, m_read))
        return State::same;
    return State::changed;
}

bool bqRewritableFile::writeTemporary(char const* data, size_t size, std::string& temp, struct stat* made) const
{
    int fd = -1;
    size_t const longest = longestName(m_dir);
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(m_name, longest, attempt);
        fd = ::openat(m_dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok;
    {
        IgnoreFileSizeSignal quiet;
        ok = writeAll(fd, data, size);
    }
    // Whose file it is and its mode, from the file it replaces as it is
    // now (a chmod during the run counts): after the text, since a write
    // without root's rights clears the set-ID bits.
    struct stat current = m_read;
    ::fstat(m_fd, &current);
    ok = ok && bqGiveFileAttributes(m_fd, current, fd) && ::fsync(fd) == 0;
    // What it is, so that only this very file is ever removed by that name.
    ok = ok && (made == nullptr || ::fstat(fd, made) == 0);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok)
        return true;
    ::unlinkat(m_dir, temp.c_str(), 0);
    return keepError(error);
}

bool bqRewritableFile::holds(bqString const& text) const
{
    // Sizes that differ need no reading.
    std::string contents;
    return m_read.st_size == off_t(text.length()) && readAll(m_fd, contents) && contents == text.c_str();
}

bqRewritableFile::Outcome bqRewritableFile::replace(bqString const& text, bool backup)
{
    m_strayed.clear();
    m_backedUp = false;
    State const state = now();
    if (state == State::changed)
        return Outcome::changed;
    if (state == State::same && holds(text))
        return Outcome::unchanged;
    std::string temp;
    if (!writeTemporary(text.c_str(), static_cast<size_t>(text.length()), temp, &m_written))
        return Outcome::failed;
    bqAtFileSeam(m_path);
    Outcome const outcome = state == State::gone ? putInPlace(temp) : swapIn(temp, backup);
    if (outcome == Outcome::written)
        syncDirectory();
    return outcome;
}

void bqRewritableFile::removeIfStill(std::string const& temp, struct stat const& file)
{
    // Somebody may have renamed a file of theirs to that name meanwhile: it
    // stays, and is named.
    int const error = errno;
    struct stat at;
    if (::fstatat(m_dir, temp.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0) {
        if (bqSameInode(at, file))
            ::unlinkat(m_dir, temp.c_str(), 0);
        else
            m_strayed = m_dirPath + temp;
    }
    errno = error;
}

bqRewritableFile::Outcome bqRewritableFile::swapBack(std::string const& temp, Outcome outcome)
{
    // Puts back at the name what the exchange took from it, and drops the
    // new text that comes out.
    if (::renameat2(m_dir, temp.c_str(), m_dir, m_name.c_str(), RENAME_EXCHANGE) == 0) {
        removeIfStill(temp, m_written);
        return outcome;
    }
    // Should even that fail, the name keeps the new text and the other file
    // stays whole under the temporary name rather than be removed.
    m_strayed = m_dirPath + temp;
    return Outcome::written;
}

bqRewritableFile::Outcome bqRewritableFile::swapIn(std::string const& temp, bool backup)
{
    char const* const name = m_name.c_str();
    if (::renameat2(m_dir, temp.c_str(), m_dir, name, RENAME_EXCHANGE) == 0) {
        // What the swap took out must be the file read; anything else goes
        // back where it was.
        struct stat out;
        if (::fstatat(m_dir, temp.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 && bqSameFileUnchanged(out, m_read))
            return keepOld(temp, backup);
        bqAtFileSeam(m_path);
        return swapBack(temp, Outcome::changed);
    }
    int const error = errno;
    State const state = now();
    // Deleted at the last moment: made anew, as when deleted earlier.
    if (state == State::gone)
        return putInPlace(temp);
    if (state == State::changed || !cannotRenameSo(error)) {
        removeIfStill(temp, m_written);
        keepError(error);
        return state == State::changed ? Outcome::changed : Outcome::failed;
    }
    // A file system that cannot swap two names: the file was looked at once
    // more just now, the backup is copied, then the new text renamed over it.
    std::string old;
    std::string copy;
    bool const copied = backup && readAll(m_fd, old) && writeTemporary(old.data(), old.size(), copy);
    bool const kept =
        !backup || (copied && ::renameat(m_dir, copy.c_str(), m_dir, (m_name + kBackupSuffix).c_str()) == 0);
    if (kept && ::renameat(m_dir, temp.c_str(), m_dir, name) == 0) {
        m_backedUp = backup;
        return Outcome::written;
    }
    int const failure = errno;
    // A copy that failed to be written is gone already.
    if (copied && !kept)
        ::unlinkat(m_dir, copy.c_str(), 0);
    ::unlinkat(m_dir, temp.c_str(), 0);
    keepError(failure);
    return kept ? Outcome::failed : Outcome::backupFailed;
}

bqRewritableFile::Outcome bqRewritableFile::keepOld(std::string const& old, bool backup)
{
    std::string const backupName = m_name + kBackupSuffix;
    struct stat at;
    // The old file itself becomes the backup, unless it is that already (a
    // hard link at the backup's name).
    bool const there = ::fstatat(m_dir, backupName.c_str(), &at, AT_SYMLINK_NOFOLLOW) == 0 && bqSameInode(at, m_read);
    if (!backup || there) {
        m_backedUp = backup;
        removeIfStill(old, m_read);
        return Outcome::written;
    }
    if (::renameat(m_dir, old.c_str(), m_dir, backupName.c_str()) == 0) {
        m_backedUp = true;
        return Outcome::written;
    }
    // Without its backup the old file is not given up: it goes back.
    int const error = errno;
    Outcome const outcome = swapBack(old, Outcome::backupFailed);
    keepError(error);
    return outcome;
}

bqRewritableFile::Outcome bqRewritableFile::putInPlace(std::string const& temp)
{
    // Deleted during the run: made anew, but not over one that appeared.
    char const* const name = m_name.c_str();
    int result = ::renameat2(m_dir, temp.c_str(), m_dir, name, RENAME_NOREPLACE);
    int error = errno;
    if (result != 0 && cannotRenameSo(error)) {
        error = EEXIST;
        if (now() == State::gone) {
            result = ::renameat(m_dir, temp.c_str(), m_dir, name);
            error = errno;
        }
    }
    if (result == 0)
        return Outcome::written;
    ::unlinkat(m_dir, temp.c_str(), 0);
    if (error == EEXIST)
        return Outcome::changed;
    keepError(error);
    return Outcome::failed;
}

void bqRewritableFile::syncDirectory() const
{
    // The rename itself reaches the disk with the directory; a directory
    // open only as a path is synced through a descriptor of its own.
    if (::fsync(m_dir) == 0)
        return;
    int const dir = ::openat(m_dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bqString bqRewrittenPath(bqString const& path)
{
    std::string target;
    if (!writeTarget(path.c_str(), target))
        target = path.c_str();
    return bqString(target.c_str());
}

bqString bqBackupPath(bqString const& path)
{
    return bqRewrittenPath(path) + kBackupSuffix;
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
