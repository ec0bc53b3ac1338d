// Function-name grammar of matrix tests: a name such as tvkmAdd_vava_32f_P
// gives base, descriptor, type and layout, and from them the operand shapes
// and the flags that choose a test's parameters.
#pragma once
#include "support/bqString.h"
#include "data/zqType.h"
#include "data/zqmLayout.h"

// The operand objects a descriptor is made of; entry 0 is "no object".
constexpr int ZQM_OBJECT_COUNT = 24;
extern const char* const objlist[ZQM_OBJECT_COUNT];

// Splits a name into base, descriptor, type and layout texts.
void zqmParseFunction(bqString name, bqString& base, bqString& descr, bqString& type, bqString& layout);
// Source and destination layout of a layout text.
void zqmParseDescr(bqString layout, zqmLayout& src, zqmLayout& dst);
// Per-object flags of the three objects of a descriptor; missing objects
// repeat the one before them.
void zqmParseObject(
    bqString descr, bool* isConst, bool* isVectorObj, bool* isArray, bool* isTransposed, unsigned* size);

// The three object texts of a descriptor, without repetition.
void getThreeObjects(bqString descr, bqString* objects);
int objectToInt(bqString object);
zqmLayout charToLayout(char c);
// Type order of the sort: by code, a real type before its complex form.
int compareTypes(bqString a, bqString b);
// Sort order of matrix test names: base, objects, type, layout.
int zqmCompareFunc(bqString a, bqString b);

// Everything the grammar derives from one function name.
struct zqmNameShape {
    bqString m_base;
    bqString m_descr;
    bqString m_typeStr;
    bqString m_layoutStr;
    zqmLayout m_srcLayout = zqmLayoutUndef;
    zqmLayout m_dstLayout = zqmLayoutUndef;
    zqType m_type = zqTypeUndef;
    bool m_isConst[3] = {};
    bool m_isVectorObj[3] = {};
    bool m_isArray[3] = {};
    bool m_isTransposed[3] = {};
    unsigned m_objSize[3] = {};
    bool m_isVector = false;   // every descriptor object is a vector
    bool m_useCount = false;   // some descriptor object is an array
    unsigned m_fixedSize = 0;  // largest size the descriptor fixes, 0 when none
    bool m_isPointer = false;  // source layout P
    bool m_useStride = false;  // iterates a stride parameter
    bool m_isQuad = false;     // iterates "widthHeight" instead of "size"

    void parse(bqString name);
    // The test-wide flags from the texts and per-object fields parsed.
    void deriveFlags();
};
