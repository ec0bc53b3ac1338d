/*
 * Holds the element type table, which maps each code to its text and core-library type number. A
 * lookup scans the table row by row until the null-text terminator and returns null for unlisted
 * codes.
 */
#include "data/zqType.h"

const zqTypeInfo g_zqTypeTable[] = {{"8u", zqType8u, 1}, {"16u", zqType16u, 5}, {"32u", zqType32u, 9},
    {"64u", zqType64u, 15}, {"8s", zqType8s, 3}, {"16s", zqType16s, 7}, {"32s", zqType32s, 11},
    {"64s", zqType64s, 17}, {"32f", zqType32f, 13}, {"64f", zqType64f, 19}, {"16uc", zqType16uc, 8},
    {"8sc", zqType8sc, 0}, {"16sc", zqType16sc, 8}, {"32sc", zqType32sc, 12}, {"64sc", zqType64sc, 18},
    {"32fc", zqType32fc, 14}, {"64fc", zqType64fc, 20}, {nullptr, zqTypeUndef, 0}};

const zqTypeInfo* zqFindType(zqType t)
{
    for (const zqTypeInfo* p = g_zqTypeTable; p->text; ++p)
        if (p->code == t)
            return p;
    return nullptr;
}
