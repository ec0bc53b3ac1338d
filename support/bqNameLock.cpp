#include "support/bqNameLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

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

// Whether an open directory other than fd holds the slot.
bool slotTakenBeyond(int fd, off_t slot)
{
    struct flock probe = slotLock(F_WRLCK, slot);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

int openDir(bqFileId const& id)
{
    return id.placed ? open(id.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
}

enum class Slot { taken, held, unheld };

// Locks the slot of name on the directory fd.  Set first, then looked for:
// of two runs reserving the same name at once, at least one sees the other.
Slot holdSlot(int fd, std::string const& name)
{
    off_t const slot = slotOf(name);
    struct flock lock = slotLock(F_RDLCK, slot);
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0)
        return Slot::unheld;
    if (!slotTakenBeyond(fd, slot))
        return Slot::held;
    lock.l_type = F_UNLCK;
    fcntl(fd, F_OFD_SETLK, &lock);
    return Slot::taken;
}

}  // namespace

bool bqHoldName(bqFileId const& id, int dirFd)
{
    // A copy shares the open directory, and so its locks.
    int const fd = dirFd >= 0 ? fcntl(dirFd, F_DUPFD_CLOEXEC, 0) : openDir(id);
    if (fd < 0)
        return true;
    struct stat info;
    Slot const slot = fstat(fd, &info) == 0 ? holdSlot(fd, id.name) : Slot::unheld;
    if (slot != Slot::held) {
        close(fd);
        return slot != Slot::taken;
    }
    heldNames().append(HeldName{fd, info.st_dev, info.st_ino, id.name});
    return true;  // fd stays open, and the lock with it
}

bool bqNameHeldElsewhere(bqFileId const& id)
{
    if (!id.placed || bqNameHeldHere(id))
        return false;
    int const fd = openDir(id);
    if (fd < 0)
        return false;
    bool const taken = slotTakenBeyond(fd, slotOf(id.name));
    close(fd);
    return taken;
}

bool bqNameHeldHere(bqFileId const& id)
{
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

bqNameHold::bqNameHold(int dirFd, bqFileId const& id) : m_fd(-1), m_slot(slotOf(id.name)), m_free(true)
{
    Slot const slot = id.placed ? holdSlot(dirFd, id.name) : Slot::unheld;
    m_free = slot != Slot::taken;
    if (slot == Slot::held)
        m_fd = dirFd;
}

bqNameHold::~bqNameHold()
{
    if (m_fd < 0)
        return;
    struct flock lock = slotLock(F_UNLCK, off_t(m_slot));
    fcntl(m_fd, F_OFD_SETLK, &lock);
}
