/* tvkm/graphics3d.h - 3D graphics on 4x4 single-precision matrices and 2-,
   3- and 4-element vectors, row-vector convention (v' = v x M, translation
   in the last row).  Fixed-size operands are packed, row by row: a matrix
   or vector is its data pointer alone (kind f), an array of vectors its
   data pointer and the byte distance between vectors (kind fa).  A scalar
   result is written to the first element of the destination. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

#define TVKM_F_IN(n) TVKM_IN(f, S, Tvk32f, n)
#define TVKM_F_OUT(n) TVKM_OUT(f, S, Tvk32f, n)

/* A 4x4 matrix built from scalars alone. */
#define TVKM_M4_DST_SIG(name, ...) \
    TvkStatus tvkm##name##_m4_32f(TVKM_OUT(f, S, Tvk32f, dst) __VA_OPT__(, ) __VA_ARGS__)

/* One, two, three or four fixed-size sources, then the destination, then
   the function's floating parameters. */
#define TVKM_3D_SRC1_SIG(name, descr, ...) \
    TvkStatus tvkm##name##_##descr##_32f(TVKM_F_IN(src), TVKM_F_OUT(dst) __VA_OPT__(, ) __VA_ARGS__)
#define TVKM_3D_SRC2_SIG(name, descr, ...) \
    TvkStatus tvkm##name##_##descr##_32f(  \
        TVKM_F_IN(src1), TVKM_F_IN(src2), TVKM_F_OUT(dst) __VA_OPT__(, ) __VA_ARGS__)
#define TVKM_3D_SRC3_SIG(name, descr, ...) \
    TvkStatus tvkm##name##_##descr##_32f(  \
        TVKM_F_IN(src1), TVKM_F_IN(src2), TVKM_F_IN(src3), TVKM_F_OUT(dst) __VA_OPT__(, ) __VA_ARGS__)
#define TVKM_3D_SRC4_SIG(name, descr, ...)                                                                   \
    TvkStatus tvkm##name##_##descr##_32f(TVKM_F_IN(src1), TVKM_F_IN(src2), TVKM_F_IN(src3), TVKM_F_IN(src4), \
        TVKM_F_OUT(dst) __VA_OPT__(, ) __VA_ARGS__)
/* One 4x4 matrix applied to an array of vectors. */
#define TVKM_3D_ARRAY_SIG(name, descr)    \
    TvkStatus tvkm##name##_##descr##_32f( \
        TVKM_F_IN(src1), TVKM_IN(fa, S, Tvk32f, src2), TVKM_OUT(fa, S, Tvk32f, dst) TVKM_COUNT_PARM(fa))
/* World, view and projection matrix, then a 3-element point (kind f) or an
   array of them (kind fa), and the viewport: width and height (origin at
   0, 0; y grows downwards) and the depth range zMin..zMax. */
#define TVKM_3D_PROJECT_SIG(name, descr, kind)                                                             \
    TvkStatus tvkm##name##_##descr##_32f(TVKM_F_IN(world), TVKM_F_IN(view), TVKM_F_IN(proj),               \
        TVKM_IN(kind, S, Tvk32f, src), TVKM_OUT(kind, S, Tvk32f, dst) TVKM_COUNT_PARM(kind), Tvk32f width, \
        Tvk32f height, Tvk32f zMin, Tvk32f zMax)
/* Whether a 4x4 matrix is the identity: *pResult 1 when it is, else 0. */
#define TVKM_3D_ISIDENTITY_SIG TvkStatus tvkmIsIdentity_m4_32f(TVKM_F_IN(src), int* pResult)
/* dst[k] = src2[k] x M for a general 4x4 matrix and 4-element vectors. */
#define TVKM_3D_AFFINE3DH_SIG                 \
    TvkStatus tvkmAffineTransform3DH_mva_32f( \
        TVKM_IN(m, S, Tvk32f, src1), TVKM_IN(va, S, Tvk32f, src2), TVKM_OUT(va, S, Tvk32f, dst), int count)

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_M4_DST(name, ...) TVK_API TVKM_M4_DST_SIG(name __VA_OPT__(, ) __VA_ARGS__);
#define TVKM_3D_SRC1(name, descr, ...) TVK_API TVKM_3D_SRC1_SIG(name, descr __VA_OPT__(, ) __VA_ARGS__);
#define TVKM_3D_SRC2(name, descr, ...) TVK_API TVKM_3D_SRC2_SIG(name, descr __VA_OPT__(, ) __VA_ARGS__);
#define TVKM_3D_SRC3(name, descr, ...) TVK_API TVKM_3D_SRC3_SIG(name, descr __VA_OPT__(, ) __VA_ARGS__);
#define TVKM_3D_SRC4(name, descr, ...) TVK_API TVKM_3D_SRC4_SIG(name, descr __VA_OPT__(, ) __VA_ARGS__);
#define TVKM_3D_ARRAY(name, descr) TVK_API TVKM_3D_ARRAY_SIG(name, descr);
#define TVKM_3D_PROJECT(name, descr, kind) TVK_API TVKM_3D_PROJECT_SIG(name, descr, kind);
#define TVKM_3D_SPECIAL(sig) TVK_API sig;
#include "tvkm/graphics3d.def"
#undef TVKM_M4_DST
#undef TVKM_3D_SRC1
#undef TVKM_3D_SRC2
#undef TVKM_3D_SRC3
#undef TVKM_3D_SRC4
#undef TVKM_3D_ARRAY
#undef TVKM_3D_PROJECT
#undef TVKM_3D_SPECIAL
#ifdef __cplusplus
}
#endif
