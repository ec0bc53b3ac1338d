// Aligned allocator with the process-wide block registry.
#include "support/bqMalloc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/bqList.h"
#include "support/bqOStream.h"

// Initialised from a constant, not from each other: suites' static objects may
// allocate before this file's dynamic initialisers would have run.
constexpr int kAlignMaxDefault = 64;
// Kept in step by bqSetAlignMax: for a power of two n, a mask of -n clears the low bits, so -64
// rounds an address down to a multiple of 64.
int BQ_ALIGN_MAX = kAlignMaxDefault;
int ALIGN_BYTES = kAlignMaxDefault;
int ALIGN_MASK = -kAlignMaxDefault;
const int BQ_ALIGN_DEF = 16;

namespace {

int VectorShift = 512;
int VectorAlign = 0;
bool AlignSrc = true;
bool AlignByByte = true;

// Bytes between the raw pointer's slot and the base.
const int kHeadSlot = 128;
const size_t kSpare = 256;

// One registry record: base is the aligned start whose kHeadSlot bytes before it hold the pointer
// from malloc, aligned is the pointer handed out, and size is the requested length.
struct Address {
    void* base = nullptr;
    void* aligned = nullptr;
    int size = 0;
    bqObject* owner = nullptr;
};

class AddressList : public bqList<Address> {
public:
    AddressList() : m_cursor(endMarker()) { }
    // bqFree moves this past a record it erases, so a walk can go on after a free.
    iterator m_cursor;  // next record of the walk
};

AddressList* pAddressList = nullptr;

// Misalignment as a byte offset 0 .. BQ_ALIGN_MAX-1.
int normaliseMisalign(int misalign)
{
    // Example: -3 with BQ_ALIGN_MAX 64 gives -3 % 64 = -3, then 61.
    int m = misalign % BQ_ALIGN_MAX;
    return m < 0 ? m + BQ_ALIGN_MAX : m;
}

bqString recordText(Address const& a)
{
    bqString s;
    s << "size:" << a.size << "  address:" << a.base << "  alignedPointer:" << a.aligned;
    return s;
}

void* memoryError(int len)
{
    g_ostrm << msgError << "-- Memory error: can't allocate " << len << " bytes\n" << msgEnd;
    return nullptr;
}

// Gives null, not the end marker, when no record matches, so callers test for null.
AddressList::iterator findRecord(void* p)
{
    for (AddressList::iterator it = pAddressList->head(); it != pAddressList->endMarker(); it = it->next)
        if (it->value.aligned == p)
            return it;
    return nullptr;
}

// The cursor moves on before the record is read out, so each call gives the next record in
// allocation order.
void* walkStep(int* size, void** owner)
{
    if (!pAddressList || pAddressList->m_cursor == pAddressList->endMarker())
        return nullptr;
    Address const& a = pAddressList->m_cursor->value;
    pAddressList->m_cursor = pAddressList->m_cursor->next;
    if (size)
        *size = a.size;
    if (owner)
        *owner = a.owner;
    return a.aligned;
}

}  // namespace

void* bqMalloc(int len, int misalign, int shift, void* owner)
{
    // A negative length or shift would put the data before the base or past
    // the end of the block.
    if (len < 0 || shift < 0)
        return memoryError(len);
    misalign = normaliseMisalign(misalign);

    size_t total = size_t(misalign) + 2 * size_t(BQ_ALIGN_MAX) + size_t(len) + size_t(shift) + kSpare;
    unsigned char* raw = static_cast<unsigned char*>(std::malloc(total));
    if (!raw)
        return memoryError(len);

    uintptr_t rawAddr = reinterpret_cast<uintptr_t>(raw);
    // Adding ALIGN_BYTES + kHeadSlot and rounding down leaves base at least kHeadSlot + 1 bytes
    // past raw. With raw 1000: (1000 + 64 + 128) & -64 = 1152, which is 152 bytes in.
    uintptr_t baseAddr = (rawAddr + uintptr_t(ALIGN_BYTES) + kHeadSlot) & uintptr_t(intptr_t(ALIGN_MASK));
    // With misalign 0 the mask is -64, so the result is base + shift rounded up: with base 1152
    // and shift 10, (1152 + 10 + 63) & -64 = 1216.
    uintptr_t resultAddr = (baseAddr + uintptr_t(shift) + uintptr_t(BQ_ALIGN_MAX) - 1)
        & uintptr_t(intptr_t(misalign - BQ_ALIGN_MAX));
    // A result before base or running past the block is refused; the block is freed and the
    // failure is reported.
    if (resultAddr < baseAddr || resultAddr + size_t(len) > rawAddr + total) {
        std::free(raw);
        return memoryError(len);
    }
    unsigned char* base = raw + (baseAddr - rawAddr);
    // Storing raw just before base lets bqFree find the malloc pointer from the record alone.
    std::memcpy(base - kHeadSlot, &raw, sizeof raw);

    if (!pAddressList)
        pAddressList = new AddressList;
    Address rec;
    rec.base = base;
    rec.aligned = raw + (resultAddr - rawAddr);
    rec.size = len;
    rec.owner = static_cast<bqObject*>(owner);
    pAddressList->append(rec);

    g_ostrm << msgMemory << " - bqMalloc: " << recordText(rec) << "\n" << msgEndFlush;
    return rec.aligned;
}

void* bqMalloc(void*& out, int len, int misalign, int shift)
{
    out = bqMalloc(len, misalign, shift, nullptr);
    return out;
}

// An unregistered non-null pointer is logged with empty record text and then left alone, as is a
// null pointer, which is not logged.
void bqFree(void* p)
{
    if (!pAddressList)
        return;
    AddressList::iterator it = findRecord(p);
    if (p) {
        bqString text;
        if (it)
            text = recordText(it->value);
        g_ostrm << msgMemory << " - bqFree: " << text << "\n" << msgEndFlush;
    }
    if (!it)
        return;
    unsigned char* raw;
    std::memcpy(&raw, static_cast<unsigned char*>(it->value.base) - kHeadSlot, sizeof raw);
    // This keeps a walk from being left on the node that is deleted next.
    if (pAddressList->m_cursor == it)
        pAddressList->m_cursor = it->next;
    pAddressList->erase(it);
    std::free(raw);
}

bool bqMallocInfo(void* p, int* size, void** owner)
{
    if (!pAddressList)
        return false;
    AddressList::iterator it = findRecord(p);
    if (!it)
        return false;
    if (size)
        *size = it->value.size;
    if (owner)
        *owner = it->value.owner;
    return true;
}

// Restarts the walk at the oldest record; gives null when nothing is registered.
void* bqMallocFirst(int* size, void** owner)
{
    if (!pAddressList)
        return nullptr;
    pAddressList->m_cursor = pAddressList->head();
    return walkStep(size, owner);
}

void* bqMallocNext(int* size, void** owner)
{
    return walkStep(size, owner);
}

// Only the records are deleted; a later bqMalloc starts a new registry.
int bqFreeAll()
{
    delete pAddressList;
    pAddressList = nullptr;
    return 0;
}

// Example: 32 & 31 = 0 is accepted, while 48 & 47 = 32 is ignored.
void bqSetAlignMax(int n)
{
    // The rounding masks only work for a power of two.
    if (n <= 0 || (n & (n - 1)) != 0)
        return;
    BQ_ALIGN_MAX = n;
    ALIGN_BYTES = n;
    ALIGN_MASK = -n;
}

int bqGetVectorShift()
{
    return VectorShift;
}
void bqSetVectorShift(int shift)
{
    VectorShift = shift;
}
int bqGetVectorAlign()
{
    return VectorAlign;
}
void bqSetVectorAlign(int v)
{
    // Normalised against the BQ_ALIGN_MAX in force at the time of the call.
    VectorAlign = normaliseMisalign(v);
}
bool bqGetAlignSrc()
{
    return AlignSrc;
}
void bqSetAlignSrc(bool firstOnly)
{
    AlignSrc = firstOnly;
}
bool bqGetAlignByByte()
{
    return AlignByByte;
}
void bqSetAlignByByte(bool byByte)
{
    AlignByByte = byByte;
}
