// bqObject: root of the data objects that own test memory (zqVector and its
// kin).  The memory registry keeps an owner per block and asks it to take or
// restore a reserve copy of its data.
#pragma once

#include "support/bqString.h"

class bqObject {
public:
    constexpr bqObject() = default;

    virtual int objectSize() const { return 0; }
    virtual bqString objectInfo() const { return bqString(); }
    virtual bool reserveCopy() { return false; }
    virtual bool setReservedCopy() { return false; }
    virtual void deleteReservedCopy() { }
};

// Owners of memory blocks that belong to no data object: a plain buffer, or
// a part of another object.  Two distinct plain objects that live for the
// whole process.
extern bqObject* const MEM_OBJECT_IS_BUFFER;
extern bqObject* const MEM_OBJECT_IS_SUBOBJECT;
