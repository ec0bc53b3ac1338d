/*
 * Splits a function name into base, descriptor, type and layout words. It then reads the
 * descriptor's objects and the layout letters, and orders names by these parts.
 * zqmNameShape::parse runs the parsers in that order and derives its flags from their results. The
 * index order of objlist is also the order of objects in zqmCompareFunc.
 */
#include "data/zqmGrammar.h"

#include <cstring>
#include <vector>

#include "data/zqFunc.h"

// Index 0 is the empty object, which objectToInt also gives for unknown text; within each group a
// longer form sits after its prefix, which the backward scan of getThreeObjects relies on.
const char* const objlist[ZQM_OBJECT_COUNT] = {"", "c", "m", "t", "v", "m2", "m2x2", "m3", "m3x3", "m4",
    "m4x4", "v2", "v3", "v4", "ca", "ma", "ta", "va", "m2a", "m3a", "m4a", "v2a", "v3a", "v4a"};

namespace {

bool allOf(const bqString& text, int from, const char* set)
{
    // A start at or past the end yields true.
    for (int i = from; i < text.length(); ++i)
        if (!std::strchr(set, text[i]))
            return false;
    return true;
}

bool isLayoutPart(const bqString& part)
{
    return allOf(part, 0, "SLP");
}

bool isTypePart(const bqString& part)
{
    return part == bqString("32f") || part == bqString("64f");
}

bool isDescrPart(const bqString& part)
{
    // The first letter must be an object letter; the rest may also hold array, size and x letters,
    // as in "mava" or "m4x4".
    return part.length() > 0 && std::strchr("cmtv", part[0]) && allOf(part, 1, "mtvac234x");
}

// Words between underscores; runs of underscores give no empty words.
std::vector<bqString> splitAtUnderscores(const bqString& name)
{
    std::vector<bqString> parts;
    int start = 0;
    // Running to i == length closes the last word without a trailing underscore; e.g. "a__b_"
    // gives a and b.
    for (int i = 0; i <= name.length(); ++i) {
        if (i == name.length() || name[i] == '_') {
            if (i > start)
                parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool has(const bqString& text, const char* what)
{
    return text.find(what, 0) != bqString::npos;
}

}  // namespace

void zqmParseFunction(bqString name, bqString& base, bqString& descr, bqString& type, bqString& layout)
{
    base = "";
    descr = "";
    type = "";
    layout = "";
    std::vector<bqString> parts = splitAtUnderscores(name);
    // Words are taken from the end, and a word that fails the current state is tried against the
    // lower ones, so a missing layout or type is skipped. E.g. "tvkmLUBackSubst_mava_64f_L" gives
    // layout L, type 64f, descriptor mava and base tvkmLUBackSubst.
    int state = 3;  // 3 layout, 2 type, 1 descriptor, 0 base
    for (int i = (int)parts.size() - 1; i >= 0; --i) {
        const bqString& part = parts[i];
        while (state > 0) {
            bool ok = state == 3 ? isLayoutPart(part) : state == 2 ? isTypePart(part) : isDescrPart(part);
            if (ok)
                break;
            --state;
        }
        switch (state) {
        case 3:
            layout = part;
            break;
        case 2:
            type = part;
            break;
        case 1:
            descr = part;
            break;
        default:
            // Prepending keeps the base words in their order and joins them with single
            // underscores.
            base = base.isEmpty() ? part : part + bqString("_") + base;
            break;
        }
        // Each state takes at most one word; once the descriptor is taken, every earlier word
        // joins the base.
        if (state > 0)
            --state;
    }
}

zqmLayout charToLayout(char c)
{
    switch (c) {
    case 'S':
        return zqmLayoutStd;
    case 'L':
        return zqmLayoutL;
    case 'P':
        return zqmLayoutP;
    }
    return zqmLayoutUndef;
}

void zqmParseDescr(bqString layout, zqmLayout& src, zqmLayout& dst)
{
    // No letter means standard for both, one letter serves both, and two letters give source then
    // destination; longer text or an unknown letter gives zqmLayoutUndef.
    switch (layout.length()) {
    case 0:
        src = dst = zqmLayoutStd;
        break;
    case 1:
        src = dst = charToLayout(layout[0]);
        break;
    case 2:
        src = charToLayout(layout[0]);
        dst = charToLayout(layout[1]);
        break;
    default:
        src = dst = zqmLayoutUndef;
        break;
    }
}

void getThreeObjects(bqString descr, bqString* objects)
{
    int pos = 0;
    for (int i = 0; i < 3; ++i) {
        // With no matching entry the object stays empty and pos does not move, so every later
        // object stays empty too.
        objects[i] = "";
        // Longest and array forms first: "m4a" before "m4x4" before "m4".
        for (int k = ZQM_OBJECT_COUNT - 1; k >= 1; --k) {
            bqString entry(objlist[k]);
            if (descr.substr(pos, entry.length()) == entry) {
                objects[i] = entry;
                pos += entry.length();
                break;
            }
        }
    }
}

int objectToInt(bqString object)
{
    for (int k = 0; k < ZQM_OBJECT_COUNT; ++k)
        if (object == bqString(objlist[k]))
            return k;
    // Unknown text maps to 0, the same as the empty object.
    return 0;
}

void zqmParseObject(
    bqString descr, bool* isConst, bool* isVectorObj, bool* isArray, bool* isTransposed, unsigned* size)
{
    bqString obj[3];
    getThreeObjects(descr, obj);
    // A missing object repeats the one before, so "m" describes three matrices and "mv" describes
    // a matrix and two vectors.
    if (obj[1].isEmpty())
        obj[1] = obj[0];
    if (obj[2].isEmpty())
        obj[2] = obj[1];
    for (int i = 0; i < 3; ++i) {
        isConst[i] = has(obj[i], "c");
        // Only an m or t makes a matrix, so "c" and the empty object count as vectors.
        isVectorObj[i] = !has(obj[i], "m") && !has(obj[i], "t");
        isArray[i] = has(obj[i], "a");
        isTransposed[i] = has(obj[i], "t");
        // Both "m4x4" and "m4a" give 4; 0 means no fixed size.
        size[i] = has(obj[i], "2") ? 2 : has(obj[i], "3") ? 3 : has(obj[i], "4") ? 4 : 0;
    }
}

int compareTypes(bqString a, bqString b)
{
    return zqFunc::compareTypes(a, b);
}

int zqmCompareFunc(bqString a, bqString b)
{
    bqString baseA, descrA, typeA, layoutA;
    bqString baseB, descrB, typeB, layoutB;
    zqmParseFunction(a, baseA, descrA, typeA, layoutA);
    zqmParseFunction(b, baseB, descrB, typeB, layoutB);
    int r = baseA.compare(baseB);
    if (r != 0)
        return r;
    bqString objA[3], objB[3];
    getThreeObjects(descrA, objA);
    getThreeObjects(descrB, objB);
    for (int i = 0; i < 3; ++i) {
        // Objects order by their index in objlist, not alphabetically.
        r = objectToInt(objA[i]) - objectToInt(objB[i]);
        if (r != 0)
            return r;
    }
    r = compareTypes(typeA, typeB);
    if (r != 0)
        return r;
    return layoutA.compare(layoutB);
}

void zqmNameShape::parse(bqString name)
{
    zqmParseFunction(name, m_base, m_descr, m_typeStr, m_layoutStr);
    zqmParseDescr(m_layoutStr, m_srcLayout, m_dstLayout);
    zqmParseObject(m_descr, m_isConst, m_isVectorObj, m_isArray, m_isTransposed, m_objSize);
    deriveFlags();
}

void zqmNameShape::deriveFlags()
{
    m_isVector = m_isVectorObj[0] && m_isVectorObj[1] && m_isVectorObj[2];
    m_useCount = m_isArray[0] || m_isArray[1] || m_isArray[2];
    m_fixedSize = 0;
    // The largest fixed size of the three objects wins; the result is 0 only when none names a
    // size.
    for (unsigned s : m_objSize)
        if (s > m_fixedSize)
            m_fixedSize = s;
    m_type = zqFunc::stringToType(m_typeStr);
    m_isPointer = m_srcLayout == zqmLayoutP;
    // A P-layout function iterates strides only for arrays (the stride then
    // separates the matrices); every other one unless its size is fixed.
    m_useStride = m_isPointer ? m_useCount : (m_fixedSize == 0);
    // Quad requires a fixed size and at least one matrix object.
    m_isQuad = m_fixedSize != 0 && !m_isVector;
}
