// What a user would write instead of the library: Eigen 3.4 fixed-size code
// on packed row-major floats, operands one after the other.  Compiled in a
// translation unit of its own and never inlined, so that a timed call is a
// real call, as a library call is.  The templates exist for the orders 3,
// 4 and 6.
#pragma once

namespace eigenWork {

// d[k] = a[k] + b[k] for count vectors of N elements.
template <int N> void addVectors(const float* a, const float* b, float* d, int count);
// Solves L L^T x[k] = b[k] with the lower factor L (N x N).
template <int N> void choleskyBackSubst(const float* factor, const float* b, float* x, int count);
// d[k] = a[k] x b for count 3-element vectors a[k] and one vector b.
void crossProducts(const float* a, const float* b, float* d, int count);
// d[k] = a[k] . b[k], one scalar per pair.
template <int N> void dotProducts(const float* a, const float* b, float* d, int count);
// d[k] = a[k]^-1 for count N x N matrices.
template <int N> void invert(const float* a, float* d, int count);
// d[k] = a[k] b for count N x N matrices a[k] and one b.
template <int N> void mulMatricesByOne(const float* a, const float* b, float* d, int count);
// d[k] = a[k] b[k]^T.
template <int N> void mulByTransposed(const float* a, const float* b, float* d, int count);
// y[k] = A x[k] for one N x N matrix A.
template <int N> void mulOneByVectors(const float* matrix, const float* x, float* y, int count);
// d = a b for one pair of 4 x 4 matrices.
void mul4x4(const float* a, const float* b, float* d);
// The rotation about the x axis for row vectors, written element by element.
void rotationX(float* d, float angle);

}  // namespace eigenWork
