#include "bench/reference/eigenWork.h"

#include <Eigen/Dense>
#include <cmath>

// Out of line and opaque to the caller, like a call into a shared library.
#define EIGEN_WORK __attribute__((noinline, noipa))

namespace eigenWork {
namespace {

template <int N> using Vec = Eigen::Map<Eigen::Matrix<float, N, 1>>;
template <int N> using ConstVec = Eigen::Map<const Eigen::Matrix<float, N, 1>>;
template <int N> using Mat = Eigen::Map<Eigen::Matrix<float, N, N, Eigen::RowMajor>>;
template <int N> using ConstMat = Eigen::Map<const Eigen::Matrix<float, N, N, Eigen::RowMajor>>;

}  // namespace

template <int N> EIGEN_WORK void addVectors(const float* a, const float* b, float* d, int count)
{
    for (int k = 0; k < count; ++k)
        Vec<N>(d + k * N) = ConstVec<N>(a + k * N) + ConstVec<N>(b + k * N);
}

template <int N> EIGEN_WORK void choleskyBackSubst(const float* factor, const float* b, float* x, int count)
{
    const ConstMat<N> l(factor);
    for (int k = 0; k < count; ++k) {
        Vec<N> v(x + k * N);
        v = ConstVec<N>(b + k * N);
        l.template triangularView<Eigen::Lower>().solveInPlace(v);
        l.transpose().template triangularView<Eigen::Upper>().solveInPlace(v);
    }
}

EIGEN_WORK void crossProducts(const float* a, const float* b, float* d, int count)
{
    for (int k = 0; k < count; ++k)
        Vec<3>(d + k * 3) = ConstVec<3>(a + k * 3).cross(ConstVec<3>(b));
}

template <int N> EIGEN_WORK void dotProducts(const float* a, const float* b, float* d, int count)
{
    for (int k = 0; k < count; ++k)
        d[k] = ConstVec<N>(a + k * N).dot(ConstVec<N>(b + k * N));
}

template <int N> EIGEN_WORK void invert(const float* a, float* d, int count)
{
    for (int k = 0; k < count; ++k)
        Mat<N>(d + k * N * N) = ConstMat<N>(a + k * N * N).inverse();
}

template <int N> EIGEN_WORK void mulMatricesByOne(const float* a, const float* b, float* d, int count)
{
    const ConstMat<N> right(b);
    for (int k = 0; k < count; ++k)
        Mat<N>(d + k * N * N).noalias() = ConstMat<N>(a + k * N * N) * right;
}

template <int N> EIGEN_WORK void mulByTransposed(const float* a, const float* b, float* d, int count)
{
    for (int k = 0; k < count; ++k)
        Mat<N>(d + k * N * N).noalias() = ConstMat<N>(a + k * N * N) * ConstMat<N>(b + k * N * N).transpose();
}

template <int N> EIGEN_WORK void mulOneByVectors(const float* matrix, const float* x, float* y, int count)
{
    const ConstMat<N> m(matrix);
    for (int k = 0; k < count; ++k)
        Vec<N>(y + k * N).noalias() = m * ConstVec<N>(x + k * N);
}

EIGEN_WORK void mul4x4(const float* a, const float* b, float* d)
{
    Mat<4>(d).noalias() = ConstMat<4>(a) * ConstMat<4>(b);
}

EIGEN_WORK void rotationX(float* d, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    d[0] = 1, d[1] = 0, d[2] = 0, d[3] = 0;
    d[4] = 0, d[5] = c, d[6] = s, d[7] = 0;
    d[8] = 0, d[9] = -s, d[10] = c, d[11] = 0;
    d[12] = 0, d[13] = 0, d[14] = 0, d[15] = 1;
}

// The orders the benchmark measures.
#define EIGEN_WORK_ORDER(N)                                                      \
    template void addVectors<N>(const float*, const float*, float*, int);        \
    template void choleskyBackSubst<N>(const float*, const float*, float*, int); \
    template void dotProducts<N>(const float*, const float*, float*, int);       \
    template void invert<N>(const float*, float*, int);                          \
    template void mulMatricesByOne<N>(const float*, const float*, float*, int);  \
    template void mulByTransposed<N>(const float*, const float*, float*, int);   \
    template void mulOneByVectors<N>(const float*, const float*, float*, int);
EIGEN_WORK_ORDER(3)
EIGEN_WORK_ORDER(4)
EIGEN_WORK_ORDER(6)

}  // namespace eigenWork
