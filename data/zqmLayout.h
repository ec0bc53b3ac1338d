// Storage layout of matrix operands.
#pragma once
typedef int zqmLayout;

enum : zqmLayout {
    zqmLayoutUndef = 0,
    zqmLayoutStd = 1,  // one block, "S" or no suffix
    zqmLayoutL = 2,    // standard block plus one pointer per matrix
    zqmLayoutP = 4     // standard block plus one pointer per element position
};
