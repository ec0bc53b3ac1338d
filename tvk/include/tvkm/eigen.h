/* tvkm/eigen.h - eigenvalues and eigenvectors of square matrices.

   Eigenvalues of matrix k are written at values + k n (real parts) and
   valuesIm + k n (imaginary parts); a complex pair a +- bi comes as two
   consecutive entries, +b first.  Eigenvectors are the columns of the
   destination matrix, in the order of the values: for a complex pair the
   real part in the pair's first column and the imaginary part in its
   second (the vector of a + bi is column j + i column j+1).  Right vectors
   satisfy A v = lambda v, left vectors u^T A = lambda u^T.  The Sym
   families read the lower triangle of a symmetric matrix; their values are
   ascending and their vectors orthonormal.  The work buffers (the byte
   buffer of the size the GetBufSize functions report, and the typed one of
   the Sym families, 2 n n elements per matrix) must be given; this
   implementation needs no work space in them.  Orders 1 to 32. */
#pragma once
#include "tvkcore.h"
#include "tvkm/operands.h"

#define TVKM_EIG_TAIL(T, a) T *values, T *valuesIm, int widthHeight TVKM_COUNT_PARM(a), Tvk8u *buffer
/* Rows: TVKM_EIGEN(kind, layout). */
#define TVKM_EIG_VALUES_SIG(T, sfx, a, lay) \
    TvkStatus TVKM_NAME(EigenValues, a, sfx, lay)(TVKM_IN(a, lay, T, src), TVKM_EIG_TAIL(T, a))
#define TVKM_EIG_VALUES_SYM_SIG(T, sfx, a, lay)       \
    TvkStatus TVKM_NAME(EigenValuesSym, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), T * buffer, T * values, int widthHeight TVKM_COUNT_PARM(a))
#define TVKM_EIG_VECTORS_SIG(T, sfx, a, lay)              \
    TvkStatus TVKM_NAME(EigenValuesVectors, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), TVKM_OUT(a, lay, T, right), TVKM_OUT(a, lay, T, left), TVKM_EIG_TAIL(T, a))
#define TVKM_EIG_VECTORS_LEFT_SIG(T, sfx, a, lay)             \
    TvkStatus TVKM_NAME(EigenValuesVectorsLeft, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), TVKM_OUT(a, lay, T, left), TVKM_EIG_TAIL(T, a))
#define TVKM_EIG_VECTORS_RIGHT_SIG(T, sfx, a, lay)             \
    TvkStatus TVKM_NAME(EigenValuesVectorsRight, a, sfx, lay)( \
        TVKM_IN(a, lay, T, src), TVKM_OUT(a, lay, T, right), TVKM_EIG_TAIL(T, a))
#define TVKM_EIG_VECTORS_SYM_SIG(T, sfx, a, lay)                                                 \
    TvkStatus TVKM_NAME(EigenValuesVectorsSym, a, sfx, lay)(TVKM_IN(a, lay, T, src), T * buffer, \
        TVKM_OUT(a, lay, T, dst), T * values, int widthHeight TVKM_COUNT_PARM(a))

#ifdef __cplusplus
extern "C" {
#endif
#define TVKM_DECLARE_EIGEN(T, sfx, a, lay)              \
    TVK_API TVKM_EIG_VALUES_SIG(T, sfx, a, lay);        \
    TVK_API TVKM_EIG_VALUES_SYM_SIG(T, sfx, a, lay);    \
    TVK_API TVKM_EIG_VECTORS_SIG(T, sfx, a, lay);       \
    TVK_API TVKM_EIG_VECTORS_LEFT_SIG(T, sfx, a, lay);  \
    TVK_API TVKM_EIG_VECTORS_RIGHT_SIG(T, sfx, a, lay); \
    TVK_API TVKM_EIG_VECTORS_SYM_SIG(T, sfx, a, lay);
#define TVKM_EIGEN(a, lay) TVKM_FOR_TYPES(TVKM_DECLARE_EIGEN, a, lay)
#include "tvkm/eigen.def"
#undef TVKM_EIGEN
#undef TVKM_DECLARE_EIGEN

/* The byte count of the buffer of one call of order n (1 to 32), whatever
   the count. */
TVK_API TvkStatus tvkmEigenValuesGetBufSize_32f(int n, int* pSize);
TVK_API TvkStatus tvkmEigenValuesGetBufSize_64f(int n, int* pSize);
TVK_API TvkStatus tvkmEigenValuesVectorsGetBufSize_32f(int n, int* pSize);
TVK_API TvkStatus tvkmEigenValuesVectorsGetBufSize_64f(int n, int* pSize);
#ifdef __cplusplus
}
#endif
