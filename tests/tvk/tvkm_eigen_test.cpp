// Eigenvalues and eigenvectors in every family, form and layout, checked
// by residuals: || A v - lambda v || for right vectors, || u^T A - lambda
// u^T || for left ones (complex pairs as real and imaginary columns),
// orthonormal vectors of the symmetric solver; on random, symmetric and
// 10 I matrices.
#include <gtest/gtest.h>

#include <cfenv>
#include <complex>
#include <vector>

#include "squareFixture.h"

namespace {

// Picks what a row's output is checked against: Values and ValuesSym give only eigenvalues,
// Vectors gives left and right vectors, Left and Right one side each, and VectorsSym orthonormal
// right vectors; the two Sym families are never fed Random input.
enum Family { Values, ValuesSym, Vectors, Left, Right, VectorsSym };

// Holds every output of one call; the value and buffer vectors carry one extra byte, and every
// pointer handed out starts at offset 1, so the tested functions get pointers that need not be
// aligned to T.
template <class T> struct EigOut {
    TestArray<T> right, left;  // the symmetric vectors go to `right`
    // values and valuesIm hold count * n elements, matrix k's values starting at index k * n;
    // buffer holds 2 * count * n * n elements.
    std::vector<unsigned char> values, valuesIm, buffer;
    EigOut(Layout l, int n, int count)
            : right(makeSquare<T>(l, n, count, 2)), left(makeSquare<T>(l, n, count, 3)),
              values(count * n * sizeof(T) + 1), valuesIm(count * n * sizeof(T) + 1),
              buffer(size_t(2) * count * n * n * sizeof(T) + 1)
    {
    }
    T* re() { return reinterpret_cast<T*>(values.data() + 1); }
    T* im() { return reinterpret_cast<T*>(valuesIm.data() + 1); }
    T* typedBuffer() { return reinterpret_cast<T*>(buffer.data() + 1); }
    Tvk8u* bytes() { return buffer.data() + 1; }
    // Reads through memcpy because the storage starts one byte past the vector's data and may be
    // misaligned for T.
    std::complex<double> value(int k, int n, int i) const
    {
        T r, m = 0;
        std::memcpy(&r, values.data() + 1 + (k * n + i) * sizeof(T), sizeof r);
        std::memcpy(&m, valuesIm.data() + 1 + (k * n + i) * sizeof(T), sizeof m);
        return {double(r), double(m)};
    }
};

template <class T> struct EigRow {
    const char* name;
    Family family;
    bool array;
    char form;
    // A uniform signature over all six families; c is only consumed through SQ_COUNT_##a, so the
    // (void)c lines keep the single-matrix forms free of unused-parameter warnings.
    TvkStatus (*call)(TestArray<T>& s, EigOut<T>& o, int n, int c);
};

// Builds the entry-point name from stem, descriptor, suffix and layout, then passes the source
// matrix group followed by the family's own arguments.
#define EIG_CALL(stem, a, sfx, lay, ...) SQ_NAME(stem, a, sfx, lay)(SQ_GROUP(a, lay, s), __VA_ARGS__)
// Shared tail of the general solvers: real parts, imaginary parts, order, then SQ_COUNT_##a, which
// supplies the count together with its own comma for the forms that take one, and the work buffer.
#define EIG_TAIL(a) o.re(), o.im(), n SQ_COUNT_##a(c), o.bytes()
// Expands to exactly six rows, one per Family, for one descriptor and layout; #lay[0] stores the
// layout letter that layoutOf later turns back into a Layout.
#define EIG_ROWS_OF(T, sfx, a, lay, arr)                                                               \
    EigRow<T>{"Values_" #a "_" #lay, Values, arr, #lay[0],                                             \
        [](TestArray<T>& s, EigOut<T>& o, int n, int c) {                                              \
            (void)c;                                                                                   \
            return EIG_CALL(tvkmEigenValues, a, sfx, lay, EIG_TAIL(a));                                \
        }},                                                                                            \
        EigRow<T>{"ValuesSym_" #a "_" #lay, ValuesSym, arr, #lay[0],                                   \
            [](TestArray<T>& s, EigOut<T>& o, int n, int c) {                                          \
                (void)c;                                                                               \
                return EIG_CALL(                                                                       \
                    tvkmEigenValuesSym, a, sfx, lay, o.typedBuffer(), o.re(), n SQ_COUNT_##a(c));      \
            }},                                                                                        \
        EigRow<T>{"Vectors_" #a "_" #lay, Vectors, arr, #lay[0],                                       \
            [](TestArray<T>& s, EigOut<T>& o, int n, int c) {                                          \
                (void)c;                                                                               \
                return EIG_CALL(tvkmEigenValuesVectors, a, sfx, lay, SQ_GROUP(a, lay, o.right),        \
                    SQ_GROUP(a, lay, o.left), EIG_TAIL(a));                                            \
            }},                                                                                        \
        EigRow<T>{"Left_" #a "_" #lay, Left, arr, #lay[0],                                             \
            [](TestArray<T>& s, EigOut<T>& o, int n, int c) {                                          \
                (void)c;                                                                               \
                return EIG_CALL(                                                                       \
                    tvkmEigenValuesVectorsLeft, a, sfx, lay, SQ_GROUP(a, lay, o.left), EIG_TAIL(a));   \
            }},                                                                                        \
        EigRow<T>{"Right_" #a "_" #lay, Right, arr, #lay[0],                                           \
            [](TestArray<T>& s, EigOut<T>& o, int n, int c) {                                          \
                (void)c;                                                                               \
                return EIG_CALL(                                                                       \
                    tvkmEigenValuesVectorsRight, a, sfx, lay, SQ_GROUP(a, lay, o.right), EIG_TAIL(a)); \
            }},                                                                                        \
        EigRow<T>                                                                                      \
    {                                                                                                  \
        "VectorsSym_" #a "_" #lay, VectorsSym, arr, #lay[0],                                           \
            [](TestArray<T>& s, EigOut<T>& o, int n, int c) {                                          \
                (void)c;                                                                               \
                return EIG_CALL(tvkmEigenValuesVectorsSym, a, sfx, lay, o.typedBuffer(),               \
                    SQ_GROUP(a, lay, o.right), o.re(), n SQ_COUNT_##a(c));                             \
            }                                                                                          \
    }

template <class T> std::vector<EigRow<T>> eigRows();
// Five descriptor and layout combinations times six families gives 30 rows per element type: m in
// S and P, ma in S, P and L.
#define EIG_TABLE(T, sfx)                                                           \
    template <> std::vector<EigRow<T>> eigRows<T>()                                 \
    {                                                                               \
        return {EIG_ROWS_OF(T, sfx, m, S, false), EIG_ROWS_OF(T, sfx, m, P, false), \
            EIG_ROWS_OF(T, sfx, ma, S, true), EIG_ROWS_OF(T, sfx, ma, P, true),     \
            EIG_ROWS_OF(T, sfx, ma, L, true)};                                      \
    }
EIG_TABLE(Tvk32f, 32f)
EIG_TABLE(Tvk64f, 64f)

// Column j of an eigenvector matrix as a complex vector: a complex pair's
// first column is the real part, its second the imaginary part.
template <class T>
std::vector<std::complex<double>> vectorOf(
    const TestArray<T>& v, int k, int j, std::complex<double> lambda, bool secondOfPair)
{
    // For a complex value, columns re and re + 1 are the real and imaginary parts; the second
    // value of a pair reuses the same columns with the imaginary part negated, e.g. a pair stored
    // in columns 2 and 3, asked for j = 3, gives re = 2 and x = col2 - i col3.
    const int n = v.width;
    std::vector<std::complex<double>> x(n);
    const int re = secondOfPair ? j - 1 : j;
    for (int i = 0; i < n; ++i) {
        // A real value reads only column re, so column re + 1 is never touched for the last column
        // of the matrix.
        const double im = lambda.imag() != 0 ? double(v.get(k, i, re + 1)) : 0.0;
        x[i] = {double(v.get(k, i, re)), secondOfPair ? -im : im};
    }
    return x;
}

// || M x - lambda x || / (||M|| ||x||), M = A or A^T.
template <class T>
double eigenResidual(const TestArray<T>& a, int k, bool transposed,
    const std::vector<std::complex<double>>& x, std::complex<double> lambda)
{
    const int n = a.width;
    double r = 0, nx = 0;
    for (int i = 0; i < n; ++i) {
        std::complex<double> s = -lambda * x[i];
        for (int j = 0; j < n; ++j)
            s += double(transposed ? a.get(k, j, i) : a.get(k, i, j)) * x[j];
        r += std::norm(s);
        nx += std::norm(x[i]);
    }
    // The 1e-300 keeps the quotient finite when A or x is entirely zero.
    return std::sqrt(r) / (frobenius(a, k) * std::sqrt(nx) + 1e-300);
}

enum Input { Random, Symmetric, TenI };

template <class T> void fillInput(TestArray<T>& a, Input input)
{
    // Every matrix is filled first, then TenI overwrites each element, Symmetric copies the upper
    // triangle into the lower, and Random keeps the uniform values.
    fillUniform(a, 21, -10, 10);
    for (int k = 0; k < a.count; ++k)
        for (int i = 0; i < a.width; ++i)
            for (int j = 0; j < a.width; ++j) {
                if (input == TenI)
                    a.set(k, i, j, T(i == j ? 10 : 0));
                if (input == Symmetric && j < i)
                    a.set(k, i, j, a.get(k, j, i));
            }
}

template <class T> class Eigen : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(Eigen, ElementTypes);

TYPED_TEST(Eigen, VectorsSatisfyTheirEigenEquations)
{
    using T = TypeParam;
    const double tol = sizeof(T) == 4 ? 1e-4 : 1e-10;
    for (const EigRow<T>& row : eigRows<T>())
        for (Input input : {Random, Symmetric, TenI})
            for (int n : {3, 5, 20}) {
                const bool sym = row.family == ValuesSym || row.family == VectorsSym;
                if (sym && input == Random)
                    continue;  // the Sym solvers take symmetric input
                SCOPED_TRACE(::testing::Message() << row.name << " input " << input << " n " << n);
                // Array forms are run on three matrices at once so that each matrix's results are
                // checked separately.
                const int count = row.array ? 3 : 1;
                const Layout l = layoutOf(row.form, row.array);
                TestArray<T> a = makeSquare<T>(l, n, count, 1);
                fillInput(a, input);
                EigOut<T> o(l, n, count);
                ASSERT_EQ(row.call(a, o, n, count), tvkStsNoErr);
                for (int k = 0; k < count; ++k) {
                    std::complex<double> sum = 0;
                    for (int j = 0; j < n; ++j) {
                        const std::complex<double> lambda
                            = sym ? std::complex<double>(o.value(k, n, j).real(), 0) : o.value(k, n, j);
                        sum += lambda;
                        if (input == TenI) {
                            EXPECT_NEAR(std::abs(lambda - 10.0), 0, 10 * tol);
                        }
                        // A value at j > 0 with a negative imaginary part is taken as the second
                        // of a conjugate pair, whose vector lies in columns j - 1 and j.
                        const bool second = j > 0 && lambda.imag() < 0 && !sym;
                        if (row.family == Right || row.family == Vectors || row.family == VectorsSym) {
                            EXPECT_LT(
                                eigenResidual(a, k, false, vectorOf(o.right, k, j, lambda, second), lambda),
                                tol)
                                << "right " << j << " of matrix " << k;
                        }
                        if (row.family == Left || row.family == Vectors) {
                            EXPECT_LT(
                                eigenResidual(a, k, true, vectorOf(o.left, k, j, lambda, second), lambda),
                                tol)
                                << "left " << j << " of matrix " << k;
                        }
                    }
                    double trace = 0;
                    for (int i = 0; i < n; ++i)
                        trace += a.get(k, i, i);
                    // The eigenvalues sum to the trace, and conjugate pairs cancel in the
                    // imaginary part. The bound grows with n and the trace: for Tvk64f, n = 20 and
                    // trace 30 it is 1e-10 * 10 * 20 * 31 = 6.2e-8.
                    EXPECT_NEAR(sum.real(), trace, tol * 10 * n * (1 + std::fabs(trace)));
                    EXPECT_NEAR(sum.imag(), 0, tol * 10 * n);
                    if (row.family != VectorsSym)
                        continue;
                    for (int i = 0; i < n; ++i)
                        for (int j = 0; j < n; ++j) {
                            double dot = 0;
                            for (int m = 0; m < n; ++m)
                                dot += double(o.right.get(k, m, i)) * o.right.get(k, m, j);
                            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, tol * n);
                        }
                }
            }
}

// A rank-one matrix has a double eigenvalue 0, which rounding may split
// into a complex pair in one of the two solves of the Vectors family and
// not in the other: the left vectors are still paired with the values,
// each a nonzero solution of its equation, with at most a warning.
TYPED_TEST(Eigen, RankOneLeftVectorsArePairedWithTheValues)
{
    using T = TypeParam;
    const double tol = sizeof(T) == 4 ? 1e-4 : 1e-10;
    for (const EigRow<T>& row : eigRows<T>()) {
        if (row.family != Vectors)
            continue;
        SCOPED_TRACE(row.name);
        const int n = 3, count = row.array ? 2 : 1;
        const Layout l = layoutOf(row.form, row.array);
        TestArray<T> a = makeSquare<T>(l, n, count, 1);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    a.set(k, i, j, T(i + 1) * T(2 * j - 3));
        EigOut<T> o(l, n, count);
        const TvkStatus status = row.call(a, o, n, count);
        // A not-converged warning is accepted, since rounding may split the double zero
        // differently in the two solves.
        EXPECT_TRUE(status == tvkStsNoErr || status == tvkStsNotConvergedWrn) << "status " << status;
        for (int k = 0; k < count; ++k)
            for (int j = 0; j < n; ++j) {
                const std::complex<double> lambda = o.value(k, n, j);
                const std::vector<std::complex<double>> x
                    = vectorOf(o.left, k, j, lambda, j > 0 && lambda.imag() < 0);
                double norm = 0;
                for (const std::complex<double>& e : x)
                    norm += std::norm(e);
                // The zero vector satisfies every residual trivially, so each left vector must
                // also have a norm above 0.1.
                EXPECT_GT(std::sqrt(norm), 0.1) << "left " << j << " of matrix " << k;
                EXPECT_LT(eigenResidual(a, k, true, x, lambda), tol) << "left " << j << " of matrix " << k;
            }
    }
}

TEST(EigenStatus, SizesAndRefusals)
{
    // Starts at -1 so that the first EXPECT_GT fails if the call leaves size unwritten; later
    // iterations only see values already written.
    int size = -1;
    // Orders from 1 up to 32 are accepted by both size queries; 0 and 33 are refused below.
    for (int n : {1, 3, 20, 32}) {
        EXPECT_EQ(tvkmEigenValuesGetBufSize_32f(n, &size), tvkStsNoErr);
        EXPECT_GT(size, 0);
        EXPECT_EQ(tvkmEigenValuesVectorsGetBufSize_64f(n, &size), tvkStsNoErr);
        EXPECT_GT(size, 0);
    }
    EXPECT_EQ(tvkmEigenValuesGetBufSize_64f(0, &size), tvkStsSizeErr);
    EXPECT_EQ(tvkmEigenValuesVectorsGetBufSize_32f(33, &size), tvkStsSizeErr);
    EXPECT_EQ(tvkmEigenValuesGetBufSize_32f(3, nullptr), tvkStsNullPtrErr);
    TestArray<Tvk64f> a = makeSquare<Tvk64f>(kStd, 3, 1, 0);
    EigOut<Tvk64f> o(kStd, 3, 1);
    fillInput(a, TenI);
    // A null work buffer is refused even though every other argument is valid.
    EXPECT_EQ(tvkmEigenValues_m_64f(SQ_m_S(a), o.re(), o.im(), 3, nullptr), tvkStsNullPtrErr);
    EXPECT_EQ(tvkmEigenValues_m_64f(SQ_m_S(a), o.re(), o.im(), 33, o.bytes()), tvkStsSizeErr);
    EXPECT_EQ(tvkmEigenValuesSym_ma_64f(SQ_ma_S(a), o.typedBuffer(), o.re(), 3, 0), tvkStsCountErr);
}

// On the harness's input (10 I) every function returns 0 and raises no
// flag but inexact.
TYPED_TEST(Eigen, TenTimesIdentityRaisesNoFloatingPointFlag)
{
    using T = TypeParam;
    for (int n : {3, 6, 20}) {
        // Flags are cleared once per order, so a flag raised by any of the 30 rows fails the check
        // for that n.
        std::feclearexcept(FE_ALL_EXCEPT);
        for (const EigRow<T>& row : eigRows<T>()) {
            const Layout l = layoutOf(row.form, row.array);
            // Two matrices are always allocated; the single-matrix rows are told count 1 and use
            // only the first.
            TestArray<T> a = makeSquare<T>(l, n, 2, 1);
            fillInput(a, TenI);
            EigOut<T> o(l, n, 2);
            ASSERT_EQ(row.call(a, o, n, row.array ? 2 : 1), tvkStsNoErr) << row.name;
        }
        // Only FE_INEXACT is masked out, so an invalid, overflow, underflow or divide-by-zero flag
        // from any row fails the check.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0) << "n " << n;
    }
}

}  // namespace
