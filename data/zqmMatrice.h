// zqmMatrice: the operand data of one matrix-library call: a matrix, a
// vector or an array of them in the standard, L or P layout, with byte
// strides and the pointer arrays the L and P layouts need.
#pragma once
#include "data/zqVector.h"
#include "data/zqmLayout.h"

class bqOStream;

// Kind of setConditionalMatrice: 1 and 3 take single rotations for U and V,
// other values products of rotations; 2 and 3 take U transposed for V.
typedef int zqmDataType;

class zqmMatrice : public zqVector {
public:
    zqmMatrice(zqType type, zqmLayout layout);
    ~zqmMatrice() override;

    bqString objectInfo() const override;
    bqString getString() const override;

    // ---- added virtual operations ----
    // Frees the data and the pointer array; the geometry stays.
    virtual void deleteMatrice();
    // The structured generators of data/zqmGenerators.h on this object;
    // false, nothing changed, for a shape or state they cannot fill.
    virtual bool setOrthogonalMatrice();
    virtual bool setGeneralOrthogonalMatrice();
    virtual bool setCondDiagonalMatrice(double a, double b, double det);
    virtual bool setConditionalMatrice(double a, double b, double det, zqmDataType kind);
    virtual void setData(SetMode mode, double a, double b);
    virtual void setValue(int col, int row, int index, double value);
    virtual void setValue(int col, int index, double value);
    virtual double getValue(int col, int row, int index) const;
    virtual double getValue(int col, int index) const;

    // Empties the object and gives it a new type and layout.
    void init(zqType type, zqmLayout layout);
    // Strides from the element size (or minStride when not 0), then creation.
    bool createMatrice(int width, int height, int count, int minStride, int align);
    bool createMatrice(int width, int height, int count, int stride0, int stride1, int stride2, int align);

    using zqVector::getPointerAt;
    void* getPointerAt(int col, int row, int index);
    const void* getPointerAt(int col, int row, int index) const;

    // ---- fields ----
    zqmLayout m_layout;
    int m_width;
    int m_height;
    int m_count;
    int m_stride0;
    int m_stride1;
    int m_stride2;
    void** m_ptrArray;
    Tvk32f* m_pData32f;
    Tvk64f* m_pData64f;
    Tvk32f** m_ptrArray32f;
    Tvk64f** m_ptrArray64f;

private:
    void resetGeometry(zqmLayout layout);
    void releasePtrArray();
};

// Writes the data text when the stream writes its current message level.
bqOStream& operator<<(bqOStream& out, const zqmMatrice& m);

// The leading square of every matrix of dst becomes the transpose of src's,
// limited to the sides and matrices both objects have; src and dst may be
// the same object.
void TransposeMatrix(zqmMatrice& src, zqmMatrice& dst);
