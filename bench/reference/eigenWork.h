// What a user would write instead of the library: Eigen 3.4 fixed-size code
// on packed row-major elements (float or double), operands one after the
// other.  Compiled in a translation unit of its own and never inlined, so
// that a timed call is a real call, as a library call is.  The templates
// exist for both element types and the orders 3, 4 and 6.
#pragma once

namespace eigenWork {

// d[k] = a[k] + b[k] for count vectors of N elements.
template <class T, int N> void addVectors(const T* a, const T* b, T* d, int count);
// d[k] = a[k] + b[k] for count N x N matrices.
template <class T, int N> void addMatrices(const T* a, const T* b, T* d, int count);
// Solves L L^T x[k] = b[k] with the lower factor L (N x N).
template <class T, int N> void choleskyBackSubst(const T* factor, const T* b, T* x, int count);
// d[k] = a[k] x b for count 3-element vectors a[k] and one vector b.
template <class T> void crossProducts(const T* a, const T* b, T* d, int count);
// d[k] = a[k] . b[k], one scalar per pair.
template <class T, int N> void dotProducts(const T* a, const T* b, T* d, int count);
// d[k] = a[k]^-1 for count N x N matrices.
template <class T, int N> void invert(const T* a, T* d, int count);
// y[k] = A x[k] for one N x N matrix A.
template <class T, int N> void mulOneByVectors(const T* matrix, const T* x, T* y, int count);
// The rotation about the x axis for row vectors, written element by element.
void rotationX(float* d, float angle);

// The matrix products come in the forms Eigen offers for the same result;
// the benchmark takes the fastest.  Form 0 is the plain expression on the
// row-major maps; productForms() is their number, productFormName(f) says
// what form f does.
constexpr int productForms()
{
    return 3;
}
const char* productFormName(int form);

// d[k] = a[k] b for count N x N matrices a[k] and one b.
template <class T, int N, int Form> void mulMatricesByOne(const T* a, const T* b, T* d, int count);
// d[k] = a[k] b[k]^T.
template <class T, int N, int Form> void mulByTransposed(const T* a, const T* b, T* d, int count);
// d = a b for one pair of 4 x 4 float matrices.
template <int Form> void mul4x4(const float* a, const float* b, float* d);

}  // namespace eigenWork
