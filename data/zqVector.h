// zqVector: a typed data block for the operands of measured library calls.
// The block comes from the running test's allocator (aligned, shifted and
// registered like every test block) and is filled by the generators:
// constants, extremes, sequences, chirps and reproducible random numbers.
#pragma once
#include "support/bqList.h"
#include "support/bqString.h"
#include "tvkcore.h"
#include "data/zqFunc.h"
#include "data/zqType.h"

// Fill modes of setVector and setIndex.
enum SetMode : int {
    SET_DEFAULT = 0,  // the type's default constant
    SET_ZERO = 1,
    SET_ONE = 2,
    SET_MAX = 3,
    SET_MIN = 4,
    SET_CONST = 5,    // (a, b): b is the imaginary part
    SET_RANDOM = 6,   // uniform in [a, b); the type's range when a equals b
    SET_SEQUENCE = 7  // from a towards b
};

class zqVector : public bqObject {
public:
    zqVector();
    explicit zqVector(zqType t);
    zqVector(zqFunc name, zqArg operand);
    zqVector(zqFunc name, int index);
    zqVector(const zqVector&) = delete;
    zqVector& operator=(const zqVector&) = delete;

    // ---- virtual operations, in dispatch order ----
    int objectSize() const override;
    bqString objectInfo() const override;
    bool reserveCopy() override;
    bool setReservedCopy() override;
    void deleteReservedCopy() override;
    virtual ~zqVector();
    virtual void deleteVector();
    virtual void setConst();
    virtual void setConst(double re, double im);
    virtual void setConst_64s(long long re, long long im);
    virtual void setMinValue();
    virtual void setMaxValue();
    virtual void setJaehne();
    virtual void setJaehne(double magnitude);
    virtual void setSequence(double first, double last);
    virtual void setSequence(double first, double last, double step, bool wrap);
    virtual void setRandom();
    virtual void setRandom(double a, double b);
    virtual void setRandom(double a, double b, unsigned seed);
    virtual bqString getString() const;
    virtual int size() const;
    virtual void* getReservedData();
    virtual void setVector(SetMode mode, double a, double b);
    virtual void setIndex(int i, SetMode mode, double a, double b);
    virtual double getIndex(int i) const;
    virtual void getIndex(int i, double& re, double& im) const;
    virtual const void* getDataConst() const;

    // ---- type ----
    void init(zqType t);
    void init(zqFunc name, zqArg operand);
    void init(zqFunc name, int index);
    zqType elemType() const { return m_elemType; }
    const zqFunc& typeText() const { return m_typeText; }
    int length() const { return m_length; }
    void* data() { return m_pData; }

    // ---- allocation ----
    bool allocateVector(int bytes, int align, void* owner);
    bool createVector(int length, int align, void* owner);
    bool createVector(int length, int align);
    bool createVector(int length, SetMode mode, double a, double b);
    bool createVectorExt(int length, int align, SetMode mode, double a, double b);

    // ---- element access ----
    // Bytes per element of the type named by a type text ("_32f_").
    static int item(zqFunc text);
    void* getPointerAt(int i);
    const void* getPointerAt(int i) const;
    void getElement(const void* p, double& re, double& im) const;
    double getElement(const void* p) const;

    // ---- text ----
    static bqString getDataString(zqType t, const void* p, int n);
    bqString getDataString(const void* p, int n) const;
    static bqString getByteString(const void* p, int n);

    // ---- limits ----
    static double getMinValue(zqType t);
    static double getMaxValue(zqType t);
    static double getMinAbsValue(zqType t);
    double minValue() const;
    double maxValue() const;
    // Magnitude and offset of the chirp fill; false for a negative magnitude.
    bool updateJaehneMagn(double& magnitude, double& offset) const;

    // ---- fills of a given block of this vector's type ----
    void setDataConst(void* p, int n, double re, double im) const;
    void setDataConst_64s(void* p, int n, long long re, long long im) const;
    void setDataRandom(void* p, int n, double a, double b) const;
    void setDataSequence(void* p, int n, double first, double last, double step, double wrap) const;
    void setVectorJaehne(void* p, int n, double magnitude) const;

    // Seed of every random fill, shared by all vectors.
    static unsigned m_seed;

    // ---- fields ----
    void* m_pData;
    void* m_pReserved;
    int m_length;
    zqFunc m_typeText;
    zqType m_elemType;
    Tvk8u* m_p8u;
    Tvk16u* m_p16u;
    Tvk32u* m_p32u;
    Tvk64u* m_p64u;
    Tvk8s* m_p8s;
    Tvk16s* m_p16s;
    Tvk32s* m_p32s;
    Tvk64s* m_p64s;
    Tvk8sc* m_p8sc;
    Tvk16sc* m_p16sc;
    Tvk16uc* m_p16uc;
    Tvk32sc* m_p32sc;
    Tvk64sc* m_p64sc;
    Tvk32f* m_p32f;
    Tvk64f* m_p64f;
    Tvk32fc* m_p32fc;
    Tvk64fc* m_p64fc;

private:
    void setAliases(void* p);
    // Element size, kept in step with m_typeText.
    int m_itemSize;
};
