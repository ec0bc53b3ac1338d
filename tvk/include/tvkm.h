/* tvkm.h - small-matrix and vector library.

   Operands are passed by layout:
     standard  data pointer and byte strides (stride0 between the matrices
               of an array, stride1 between rows, stride2 between elements);
     _P        a pointer per element position, an int byte offset added to
               every pointer, and stride0 between the matrices of an array;
     _L        a pointer per matrix (or vector), the int byte offset, and
               stride1/stride2 inside each matrix.
   Every function returns a TvkStatus: 0 no error, negative errors, positive
   warnings (tvkGetStatusString names each). */
#ifndef TVKM_H
#define TVKM_H

#include "tvkcore.h"

#ifdef __cplusplus
extern "C" {
#endif

TVK_API const TvkLibraryVersion* tvkmGetLibVersion(void);

/* ---- 3D graphics: 4x4 matrices built from scalars (row-vector convention) */
TVK_API TvkStatus tvkmIdentity_m4_32f(Tvk32f* pDst);
TVK_API TvkStatus tvkmScaling_m4_32f(Tvk32f* pDst, Tvk32f sx, Tvk32f sy, Tvk32f sz);
TVK_API TvkStatus tvkmTranslation_m4_32f(Tvk32f* pDst, Tvk32f tx, Tvk32f ty, Tvk32f tz);
TVK_API TvkStatus tvkmRotationX_m4_32f(Tvk32f* pDst, Tvk32f angle);
TVK_API TvkStatus tvkmRotationY_m4_32f(Tvk32f* pDst, Tvk32f angle);
TVK_API TvkStatus tvkmRotationZ_m4_32f(Tvk32f* pDst, Tvk32f angle);
TVK_API TvkStatus tvkmRotationYawPitchRoll_m4_32f(Tvk32f* pDst, Tvk32f yaw, Tvk32f pitch, Tvk32f roll);
TVK_API TvkStatus tvkmPerspectiveRH_m4_32f(Tvk32f* pDst, Tvk32f width, Tvk32f height, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmPerspectiveLH_m4_32f(Tvk32f* pDst, Tvk32f width, Tvk32f height, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmPerspectiveFovRH_m4_32f(Tvk32f* pDst, Tvk32f fovY, Tvk32f aspect, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmPerspectiveFovLH_m4_32f(Tvk32f* pDst, Tvk32f fovY, Tvk32f aspect, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmPerspectiveOffCenterRH_m4_32f(Tvk32f* pDst, Tvk32f left, Tvk32f right, Tvk32f bottom, Tvk32f top, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmPerspectiveOffCenterLH_m4_32f(Tvk32f* pDst, Tvk32f left, Tvk32f right, Tvk32f bottom, Tvk32f top, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmOrthoRH_m4_32f(Tvk32f* pDst, Tvk32f width, Tvk32f height, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmOrthoLH_m4_32f(Tvk32f* pDst, Tvk32f width, Tvk32f height, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmOrthoOffCenterRH_m4_32f(Tvk32f* pDst, Tvk32f left, Tvk32f right, Tvk32f bottom, Tvk32f top, Tvk32f zNear, Tvk32f zFar);
TVK_API TvkStatus tvkmOrthoOffCenterLH_m4_32f(Tvk32f* pDst, Tvk32f left, Tvk32f right, Tvk32f bottom, Tvk32f top, Tvk32f zNear, Tvk32f zFar);

/* ---- matrix products: dst[k] = op(src1[k]) x op(src2[k]) ----------------
   Each source group is followed by the stored width and height of its
   matrices; "t" operands are read transposed. */
#define TVKM_DECLARE_MUL_MATA(T, sfx)                                                        \
    TVK_API TvkStatus tvkmMul_mata_##sfx(                                                    \
        const T* pSrc1, int src1Stride0, int src1Stride1, int src1Stride2, int src1Width,    \
        int src1Height, const T* pSrc2, int src2Stride0, int src2Stride1, int src2Stride2,   \
        int src2Width, int src2Height, T* pDst, int dstStride0, int dstStride1,              \
        int dstStride2, int count);                                                          \
    TVK_API TvkStatus tvkmMul_mata_##sfx##_P(                                                \
        const T** ppSrc1, int src1RoiShift, int src1Stride0, int src1Width, int src1Height,  \
        const T** ppSrc2, int src2RoiShift, int src2Stride0, int src2Width, int src2Height,  \
        T** ppDst, int dstRoiShift, int dstStride0, int count);                              \
    TVK_API TvkStatus tvkmMul_mata_##sfx##_L(                                                \
        const T** ppSrc1, int src1RoiShift, int src1Stride1, int src1Stride2, int src1Width, \
        int src1Height, const T** ppSrc2, int src2RoiShift, int src2Stride1,                 \
        int src2Stride2, int src2Width, int src2Height, T** ppDst, int dstRoiShift,          \
        int dstStride1, int dstStride2, int count);
TVKM_DECLARE_MUL_MATA(Tvk32f, 32f)
TVKM_DECLARE_MUL_MATA(Tvk64f, 64f)
#undef TVKM_DECLARE_MUL_MATA

#ifdef __cplusplus
}
#endif

#endif /* TVKM_H */
