#include "bench/reference/eigenWork.h"

#include <Eigen/Dense>
#include <cmath>

// Out of line and opaque to the caller, like a call into a shared library.
#define EIGEN_WORK __attribute__((noinline, noipa))

namespace eigenWork {
namespace {

template <class T, int N> using Vec = Eigen::Map<Eigen::Matrix<T, N, 1>>;
template <class T, int N> using ConstVec = Eigen::Map<const Eigen::Matrix<T, N, 1>>;
template <class T, int N> using Square = Eigen::Matrix<T, N, N, Eigen::RowMajor>;
template <class T, int N> using Mat = Eigen::Map<Square<T, N>>;
template <class T, int N> using ConstMat = Eigen::Map<const Square<T, N>>;
// The same storage read column-major: the transposed matrix.
template <class T, int N> using ColMat = Eigen::Map<Eigen::Matrix<T, N, N, Eigen::ColMajor>>;
template <class T, int N> using ConstColMat = Eigen::Map<const Eigen::Matrix<T, N, N, Eigen::ColMajor>>;

}  // namespace

const char* productFormName(int form)
{
    static const char* const names[] = {"row-major maps", "right operand local", "transposed, column-major"};
    return form >= 0 && form < productForms() ? names[form] : "?";
}

template <class T, int N> EIGEN_WORK void addVectors(const T* a, const T* b, T* d, int count)
{
    for (int k = 0; k < count; ++k)
        Vec<T, N>(d + k * N) = ConstVec<T, N>(a + k * N) + ConstVec<T, N>(b + k * N);
}

template <class T, int N> EIGEN_WORK void addMatrices(const T* a, const T* b, T* d, int count)
{
    for (int k = 0; k < count; ++k)
        Mat<T, N>(d + k * N * N) = ConstMat<T, N>(a + k * N * N) + ConstMat<T, N>(b + k * N * N);
}

template <class T, int N> EIGEN_WORK void choleskyBackSubst(const T* factor, const T* b, T* x, int count)
{
    const ConstMat<T, N> l(factor);
    for (int k = 0; k < count; ++k) {
        Vec<T, N> v(x + k * N);
        v = ConstVec<T, N>(b + k * N);
        l.template triangularView<Eigen::Lower>().solveInPlace(v);
        l.transpose().template triangularView<Eigen::Upper>().solveInPlace(v);
    }
}

template <class T> EIGEN_WORK void crossProducts(const T* a, const T* b, T* d, int count)
{
    for (int k = 0; k < count; ++k)
        Vec<T, 3>(d + k * 3) = ConstVec<T, 3>(a + k * 3).cross(ConstVec<T, 3>(b));
}

template <class T, int N> EIGEN_WORK void dotProducts(const T* a, const T* b, T* d, int count)
{
    for (int k = 0; k < count; ++k)
        d[k] = ConstVec<T, N>(a + k * N).dot(ConstVec<T, N>(b + k * N));
}

template <class T, int N> EIGEN_WORK void invert(const T* a, T* d, int count)
{
    for (int k = 0; k < count; ++k)
        Mat<T, N>(d + k * N * N) = ConstMat<T, N>(a + k * N * N).inverse();
}

template <class T, int N> EIGEN_WORK void mulOneByVectors(const T* matrix, const T* x, T* y, int count)
{
    const ConstMat<T, N> m(matrix);
    for (int k = 0; k < count; ++k)
        Vec<T, N>(y + k * N).noalias() = m * ConstVec<T, N>(x + k * N);
}

// Form 1 evaluates the right operand into a local matrix, which no store
// through d can change; form 2 computes the transposed product, d^T =
// b^T a^T, on the column-major reading of the same storage.
template <class T, int N, int Form> EIGEN_WORK void mulMatricesByOne(const T* a, const T* b, T* d, int count)
{
    if constexpr (Form == 0) {
        const ConstMat<T, N> right(b);
        for (int k = 0; k < count; ++k)
            Mat<T, N>(d + k * N * N).noalias() = ConstMat<T, N>(a + k * N * N) * right;
    } else if constexpr (Form == 1) {
        const Square<T, N> right = ConstMat<T, N>(b);
        for (int k = 0; k < count; ++k)
            Mat<T, N>(d + k * N * N).noalias() = ConstMat<T, N>(a + k * N * N) * right;
    } else {
        const ConstColMat<T, N> right(b);
        for (int k = 0; k < count; ++k)
            ColMat<T, N>(d + k * N * N).noalias() = right * ConstColMat<T, N>(a + k * N * N);
    }
}

// d^T = b a^T in form 2.
template <class T, int N, int Form> EIGEN_WORK void mulByTransposed(const T* a, const T* b, T* d, int count)
{
    for (int k = 0; k < count; ++k) {
        if constexpr (Form == 0) {
            Mat<T, N>(d + k * N * N).noalias()
                = ConstMat<T, N>(a + k * N * N) * ConstMat<T, N>(b + k * N * N).transpose();
        } else if constexpr (Form == 1) {
            const Square<T, N> right = ConstMat<T, N>(b + k * N * N).transpose();
            Mat<T, N>(d + k * N * N).noalias() = ConstMat<T, N>(a + k * N * N) * right;
        } else {
            ColMat<T, N>(d + k * N * N).noalias()
                = ConstMat<T, N>(b + k * N * N) * ConstColMat<T, N>(a + k * N * N);
        }
    }
}

template <int Form> EIGEN_WORK void mul4x4(const float* a, const float* b, float* d)
{
    if constexpr (Form == 0) {
        Mat<float, 4>(d).noalias() = ConstMat<float, 4>(a) * ConstMat<float, 4>(b);
    } else if constexpr (Form == 1) {
        const Square<float, 4> right = ConstMat<float, 4>(b);
        Mat<float, 4>(d).noalias() = ConstMat<float, 4>(a) * right;
    } else {
        ColMat<float, 4>(d).noalias() = ConstColMat<float, 4>(b) * ConstColMat<float, 4>(a);
    }
}

EIGEN_WORK void rotationX(float* d, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    d[0] = 1, d[1] = 0, d[2] = 0, d[3] = 0;
    d[4] = 0, d[5] = c, d[6] = s, d[7] = 0;
    d[8] = 0, d[9] = -s, d[10] = c, d[11] = 0;
    d[12] = 0, d[13] = 0, d[14] = 0, d[15] = 1;
}

// The element types and orders the benchmark measures.
#define EIGEN_WORK_PRODUCTS(T, N, F)                                      \
    template void mulMatricesByOne<T, N, F>(const T*, const T*, T*, int); \
    template void mulByTransposed<T, N, F>(const T*, const T*, T*, int);
#define EIGEN_WORK_ORDER(T, N)                                          \
    template void addVectors<T, N>(const T*, const T*, T*, int);        \
    template void addMatrices<T, N>(const T*, const T*, T*, int);       \
    template void choleskyBackSubst<T, N>(const T*, const T*, T*, int); \
    template void dotProducts<T, N>(const T*, const T*, T*, int);       \
    template void invert<T, N>(const T*, T*, int);                      \
    template void mulOneByVectors<T, N>(const T*, const T*, T*, int);   \
    EIGEN_WORK_PRODUCTS(T, N, 0)                                        \
    EIGEN_WORK_PRODUCTS(T, N, 1)                                        \
    EIGEN_WORK_PRODUCTS(T, N, 2)
#define EIGEN_WORK_TYPE(T)                                       \
    template void crossProducts<T>(const T*, const T*, T*, int); \
    EIGEN_WORK_ORDER(T, 3)                                       \
    EIGEN_WORK_ORDER(T, 4)                                       \
    EIGEN_WORK_ORDER(T, 6)
EIGEN_WORK_TYPE(float)
EIGEN_WORK_TYPE(double)
template void mul4x4<0>(const float*, const float*, float*);
template void mul4x4<1>(const float*, const float*, float*);
template void mul4x4<2>(const float*, const float*, float*);

}  // namespace eigenWork
