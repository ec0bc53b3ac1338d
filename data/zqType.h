// Element type codes of test data: bits per element (or per component of a
// complex element) in the low byte, plus flags for signed, float and complex.
#pragma once
typedef int zqType;

enum : zqType {
    zqTypeUndef = 0,

    zqTypeBitsMask = 0xFF,
    zqTypeSigned = 0x100,
    zqTypeFloat = 0x200,
    zqTypeComplex = 0x400,

    zqType8u = 8,
    zqType16u = 16,
    zqType32u = 32,
    zqType64u = 64,
    zqType8s = zqTypeSigned | 8,
    zqType16s = zqTypeSigned | 16,
    zqType32s = zqTypeSigned | 32,
    zqType64s = zqTypeSigned | 64,
    zqType32f = zqTypeFloat | 32,
    zqType64f = zqTypeFloat | 64,
    zqType16uc = zqTypeComplex | 16,
    zqType8sc = zqTypeComplex | zqTypeSigned | 8,
    zqType16sc = zqTypeComplex | zqTypeSigned | 16,
    zqType32sc = zqTypeComplex | zqTypeSigned | 32,
    zqType64sc = zqTypeComplex | zqTypeSigned | 64,
    zqType32fc = zqTypeComplex | zqTypeFloat | 32,
    zqType64fc = zqTypeComplex | zqTypeFloat | 64
};

// One row of the element type table.
struct zqTypeInfo {
    const char* text;  // "32f", "16sc", ...
    zqType code;
    int tvkType;  // the core library's data-type number
};

// The seventeen element types, ended by a row with a null text.
extern const zqTypeInfo g_zqTypeTable[];

// The table row of a code, or null for a code that names no type.
const zqTypeInfo* zqFindType(zqType t);

inline bool zqIsComplex(zqType t)
{
    return (t & zqTypeComplex) != 0;
}
inline bool zqIsFloat(zqType t)
{
    return (t & zqTypeFloat) != 0;
}
inline bool zqIsSigned(zqType t)
{
    return (t & zqTypeSigned) != 0;
}
// The code of one component: a complex type without its complex bit.
inline zqType zqBaseType(zqType t)
{
    return t & ~zqTypeComplex;
}
// Bytes per element: component bits / 8, doubled for complex types.
inline int zqTypeBytes(zqType t)
{
    return ((t & zqTypeBitsMask) * (zqIsComplex(t) ? 2 : 1)) >> 3;
}
