// Matrix products dst[k] = op(A[k]) x op(B[k]): one kernel over every
// operand view; the exported functions only build the views.
#include <initializer_list>

#include "operand.h"
#include "tvkm.h"

namespace tvkm {
namespace {

// Logical shape of a stored width x height operand after op().
struct Shape {
    int rows, cols;
};
inline Shape opShape(int width, int height, bool transposed) {
    return transposed ? Shape{width, height} : Shape{height, width};
}

template <class T, class A, class B, class D>
TvkStatus mulKernel(const A& a, Shape sa, const B& b, Shape sb, const D& d, int count) {
    if (!a.valid() || !b.valid() || !d.valid()) return tvkStsNullPtrErr;
    if (sa.rows <= 0 || sa.cols <= 0 || sb.rows <= 0 || sb.cols <= 0) return tvkStsSizeErr;
    if (sa.cols != sb.rows) return tvkStsSizeErr;
    if (count <= 0) return tvkStsCountErr;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < sa.rows; ++i)
            for (int j = 0; j < sb.cols; ++j) {
                T sum = 0;
                for (int l = 0; l < sa.cols; ++l) sum += get<T>(a, k, i, l) * get<T>(b, k, l, j);
                put<T>(d, k, i, j, sum);
            }
    return tvkStsNoErr;
}

// The destination of a product is square, as wide as the largest side.
inline int largest(int a, int b, int c, int d) {
    int m = a > b ? a : b;
    m = m > c ? m : c;
    return m > d ? m : d;
}

template <class T>
bool stridesOk(std::initializer_list<int> strides) {
    for (int s : strides)
        if (!strideOk<T>(s)) return false;
    return true;
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

#define TVKM_DEFINE_MUL_MATA(T, sfx)                                                                 \
    extern "C" TVK_API TvkStatus tvkmMul_mata_##sfx(                                                 \
        const T* p1, int s10, int s11, int s12, int w1, int h1, const T* p2, int s20, int s21,       \
        int s22, int w2, int h2, T* pd, int sd0, int sd1, int sd2, int count) {                      \
        if (!stridesOk<T>({s10, s11, s12, s20, s21, s22, sd0, sd1, sd2})) return tvkStsStrideErr;    \
        return mulKernel<T>(strided(p1, s10, s11, s12), opShape(w1, h1, false),                      \
                            transposed(strided(p2, s20, s21, s22)), opShape(w2, h2, true),           \
                            strided(pd, sd0, sd1, sd2), count);                                      \
    }                                                                                                \
    extern "C" TVK_API TvkStatus tvkmMul_mata_##sfx##_P(const T** pp1, int o1, int s10, int w1,      \
                                                        int h1, const T** pp2, int o2, int s20,      \
                                                        int w2, int h2, T** ppd, int od, int sd0,    \
                                                        int count) {                                 \
        if (!stridesOk<T>({s10, s20, sd0})) return tvkStsStrideErr;                                  \
        const int dw = largest(w1, h1, w2, h2); /* destination is N x N */             \
        return mulKernel<T>(perElement(pp1, o1, w1, s10), opShape(w1, h1, false),                    \
                            transposed(perElement(pp2, o2, w2, s20)), opShape(w2, h2, true),         \
                            perElement<T>(ppd, od, dw, sd0), count);                                 \
    }                                                                                                \
    extern "C" TVK_API TvkStatus tvkmMul_mata_##sfx##_L(                                             \
        const T** pp1, int o1, int s11, int s12, int w1, int h1, const T** pp2, int o2, int s21,     \
        int s22, int w2, int h2, T** ppd, int od, int sd1, int sd2, int count) {                     \
        if (!stridesOk<T>({s11, s12, s21, s22, sd1, sd2})) return tvkStsStrideErr;                   \
        return mulKernel<T>(perMatrix(pp1, o1, s11, s12), opShape(w1, h1, false),                    \
                            transposed(perMatrix(pp2, o2, s21, s22)), opShape(w2, h2, true),         \
                            perMatrix<T>(ppd, od, sd1, sd2), count);                                 \
    }

TVKM_DEFINE_MUL_MATA(Tvk32f, 32f)
TVKM_DEFINE_MUL_MATA(Tvk64f, 64f)
