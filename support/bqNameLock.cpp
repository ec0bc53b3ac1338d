#include "support/bqNameLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "support/bqFileId.h"
#include "support/bqList.h"

namespace {

struct HeldName {
    int fd;  // the directory, which carries the lock
    dev_t device;
    ino_t inode;
    std::string name;
};

// Never destroyed, like the descriptors that carry the locks.
bqList<HeldName>& heldNames()
{
    static bqList<HeldName>* const names = new bqList<HeldName>;
    return *names;
}

// The lock offset of a name: FNV-1a, kept below the largest file offset.
off_t slotOf(std::string const& name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return static_cast<off_t>(hash & 0x3fffffffffffffffull);
}

struct flock slotLock(short type, off_t slot)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = slot;
    lock.l_len = 1;
    return lock;
}

// Whether a process other than the owner of fd holds the slot.
bool slotTakenBeyond(int fd, off_t slot)
{
    struct flock probe = slotLock(F_WRLCK, slot);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

int openDir(std::string const& dir)
{
    return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

bool bqHoldName(bqString const& path)
{
    bqFileId const id = bqFileIdOf(path);
    if (!id.placed)
        return true;
    int const fd = openDir(id.dir);
    if (fd < 0)
        return true;
    off_t const slot = slotOf(id.name);
    struct flock lock = slotLock(F_RDLCK, slot);
    struct stat info;
    if (fstat(fd, &info) != 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        close(fd);
        return true;
    }
    // Set first, then looked for: of two runs reserving the same name at
    // once, at least one sees the other.
    if (slotTakenBeyond(fd, slot)) {
        close(fd);
        return false;
    }
    heldNames().append(HeldName{fd, info.st_dev, info.st_ino, id.name});
    return true;  // fd stays open, and the lock with it
}

bool bqNameHeldElsewhere(bqString const& path)
{
    bqFileId const id = bqFileIdOf(path);
    if (!id.placed || bqNameHeldHere(path))
        return false;
    int const fd = openDir(id.dir);
    if (fd < 0)
        return false;
    bool const taken = slotTakenBeyond(fd, slotOf(id.name));
    close(fd);
    return taken;
}

bool bqNameHeldHere(bqString const& path)
{
    bqFileId const id = bqFileIdOf(path);
    for (HeldName const& held : heldNames())
        if (bqSamePlace(id, held.device, held.inode, held.name))
            return true;
    return false;
}

void bqReleaseNames()
{
    for (HeldName const& held : heldNames())
        close(held.fd);
    heldNames().clear();
}
