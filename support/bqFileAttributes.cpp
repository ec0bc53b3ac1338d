#include "support/bqFileAttributes.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A list or a value of a size the kernel tells first: asked for its size,
// then fetched; asked again when it grew in between (ERANGE).  False when
// it cannot be had.
template <class Ask>
bool fetchSized(std::vector<char>& out, Ask ask)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t const size = ask(nullptr, 0);
        if (size < 0)
            return false;
        out.resize(static_cast<size_t>(size));
        ssize_t const got = ask(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

// The names of fd's extended attributes, each ended by a NUL; empty when it
// has none or the file system keeps none.
std::vector<char> attributeNames(int fd)
{
    std::vector<char> names;
    if (!fetchSized(names, [fd](char* list, size_t size) { return ::flistxattr(fd, list, size); }))
        names.clear();
    return names;
}

template <class Each>
void forEachName(std::vector<char> const& names, Each each)
{
    for (size_t at = 0; at < names.size();) {
        char const* const name = names.data() + at;
        each(name);
        at += std::strlen(name) + 1;
    }
}

bool readAttribute(int fd, char const* name, std::vector<char>& value)
{
    return fetchSized(value, [fd, name](char* data, size_t size) { return ::fgetxattr(fd, name, data, size); });
}

// Whether an attribute describes the file rather than its contents: the
// user's own, the access control list, the security label.  A file
// capability or an integrity hash vouches for contents that are replaced,
// and trusted.* is the system's own business.
bool describesTheFile(char const* name)
{
    return std::strncmp(name, "user.", 5) == 0 || std::strcmp(name, "system.posix_acl_access") == 0
           || std::strcmp(name, "security.selinux") == 0;
}

void copyAttributes(int from, int to)
{
    // A new file may have been given attributes of its own (an access
    // control list inherited from its directory): only from's are wanted.
    // What a file system or a namespace refuses is left as it is.
    forEachName(attributeNames(to), [to](char const* name) {
        if (describesTheFile(name))
            ::fremovexattr(to, name);
    });
    std::vector<char> value;
    forEachName(attributeNames(from), [&](char const* name) {
        if (describesTheFile(name) && readAttribute(from, name, value))
            ::fsetxattr(to, name, value.data(), value.size(), 0);
    });
}

}  // namespace

bool bqGiveFileAttributes(int from, struct stat const& info, int to)
{
    // Only root may give a file away; anybody may give their own file a
    // group they are in.  Where neither is permitted the file stays the
    // runner's, as with any rewrite by rename.
    if (::fchown(to, info.st_uid, info.st_gid) != 0)
        ::fchown(to, static_cast<uid_t>(-1), info.st_gid);
    copyAttributes(from, to);
    // Set-user-ID and set-group-ID are another's rights on a file now owned
    // by somebody else, as a copy that cannot keep its owner drops them.
    mode_t mode = info.st_mode & 07777;
    struct stat now;
    bool const known = ::fstat(to, &now) == 0;
    if (!known || now.st_uid != info.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (!known || now.st_gid != info.st_gid)
        mode &= ~mode_t(S_ISGID);
    return ::fchmod(to, mode) == 0;
}
