/* tvkm/elementwise.h - element-wise addition and subtraction.

   dst[k] = op(src1[k]) + op(src2[k]) or op(src1[k]) - op(src2[k]), src1
   and src2 being the first and second operand of the name: "vca" adds an
   array of constants to a vector, "cav" subtracts a vector from each
   constant of an array.  A "t" operand is read transposed; a single
   operand (m, t, v, c) serves every k of an array call; a constant is
   passed by value, a constant array by pointer.

   Matrix shapes take the result's width and height, vector shapes its
   length; functions with an array operand take the count.  In the _P
   layout a matrix destination is square, as wide as the larger of width
   and height; a constant or constant array keeps its standard group.

   The operands' groups stand in name order, except in the constant-first
   shapes (cv, cva, cava, cav), where the vector operand's group comes
   first and the constant's after it. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

/* The two source groups: N in name order, C the second operand first. */
#define TVKM_EW_SOURCES_N(a, b, L, T) TVKM_IN(a, L, T, src1), TVKM_IN(b, L, T, src2)
#define TVKM_EW_SOURCES_C(a, b, L, T) TVKM_IN(b, L, T, src2), TVKM_IN(a, L, T, src1)
/* The sizes, by the kind of the destination. */
#define TVKM_EW_SIZES_m int width, int height
#define TVKM_EW_SIZES_ma int width, int height
#define TVKM_EW_SIZES_v int length
#define TVKM_EW_SIZES_va int length

#define TVKM_ELEMENTWISE_SIG(T, sfx, op, descr, a, b, d, order, lay)                                 \
    TvkStatus TVKM_NAME(op, descr, sfx, lay)(TVKM_EW_SOURCES_##order(a, b, TVKM_SRC_LAYOUT(lay), T), \
        TVKM_OUT(d, TVKM_DST_LAYOUT(lay), T, dst), TVKM_EW_SIZES_##d TVKM_COUNT_PARM(d))

/* A row of tvkm/elementwise.def stands for the shape's functions in the
   layouts it lists (SP: standard and _P; SPL: also _L), each in both
   element types; the includer defines TVKM_EW_FUNCTION(T, sfx, op, descr,
   a, b, d, order, lay). */
#define TVKM_EW_LAYOUT(op, descr, a, b, d, order, lay) \
    TVKM_FOR_TYPES(TVKM_EW_FUNCTION, op, descr, a, b, d, order, lay)
#define TVKM_EW_LAYOUTS_SP(...) TVKM_EW_LAYOUT(__VA_ARGS__, S) TVKM_EW_LAYOUT(__VA_ARGS__, P)
#define TVKM_EW_LAYOUTS_SPL(...) TVKM_EW_LAYOUTS_SP(__VA_ARGS__) TVKM_EW_LAYOUT(__VA_ARGS__, L)
#define TVKM_ELEMENTWISE(op, descr, a, b, d, order, layouts) \
    TVKM_EW_LAYOUTS_##layouts(op, descr, a, b, d, order)

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_EW_FUNCTION(T, sfx, op, descr, a, b, d, order, lay) \
    TVK_API TVKM_ELEMENTWISE_SIG(T, sfx, op, descr, a, b, d, order, lay);
#include "tvkm/elementwise.def"
#undef TVKM_EW_FUNCTION
#ifdef __cplusplus
}
#endif
