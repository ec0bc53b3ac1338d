// Square operands for the decomposition, inversion and eigen tests: the
// argument groups of each kind and layout built from TestArray, the
// harness's input shapes (symmetric positive definite, diagonally
// dominant) and residual norms computed in double.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "operandFixture.h"
#include "tvkm.h"

// Argument groups as the library's prototypes take them.
#define SQ_m_S(x) (x).p(), (x).s1, (x).s2
#define SQ_m_P(x) (x).ptrArray, 0
#define SQ_m_L SQ_m_S
#define SQ_ma_S(x) (x).p(), (x).s0, (x).s1, (x).s2
#define SQ_ma_P(x) (x).ptrArray, 0, (x).s0
#define SQ_ma_L(x) (x).ptrArray, 0, (x).s1, (x).s2
#define SQ_v_S(x) (x).p(), (x).s2
#define SQ_v_P(x) (x).ptrArray, 0
#define SQ_va_S(x) (x).p(), (x).s0, (x).s2
#define SQ_va_P(x) (x).ptrArray, 0, (x).s0
#define SQ_va_L(x) (x).ptrArray, 0, (x).s2
#define SQ_COUNT_m(c)
#define SQ_COUNT_v(c)
#define SQ_COUNT_ma(c) , c
#define SQ_COUNT_va(c) , c
#define SQ_SFX_S
#define SQ_SFX_P _P
#define SQ_SFX_L _L
#define SQ_CAT_(a, b) a##b
#define SQ_CAT(a, b) SQ_CAT_(a, b)
#define SQ_NAME(stem, descr, sfx, lay) SQ_CAT(stem##_##descr##_##sfx, SQ_SFX_##lay)
#define SQ_GROUP(kind, lay, x) SQ_##kind##_##lay(x)

using Layout = int;  // TestArray<T>::Layout: 0 standard, 1 per element, 2 per matrix
constexpr Layout kStd = 0, kPerElement = 1, kPerMatrix = 2;

// The storage of each operand of a form: P everywhere for _P; for _L the
// arrays per matrix, a single matrix standard.
inline Layout layoutOf(char form, bool array)
{
    if (form == 'P')
        return kPerElement;
    if (form == 'L')
        return array ? kPerMatrix : kStd;
    return kStd;
}

template <class T> TestArray<T> makeSquare(Layout l, int n, int count, int shift)
{
    // Strides above the element size, odd in the standard layouts.
    return TestArray<T>(typename TestArray<T>::Layout(l), n, n, count, int(sizeof(T)) + 1, shift);
}
template <class T> TestArray<T> makeVectors(Layout l, int n, int count, int shift)
{
    return TestArray<T>(typename TestArray<T>::Layout(l), n, 1, count, int(sizeof(T)) + 1, shift);
}

// Every matrix B B^T + n I with B random: symmetric positive definite.
template <class T> void fillSpd(TestArray<T>& a, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1, 1);
    const int n = a.width;
    std::vector<double> b(n * n);
    for (int k = 0; k < a.count; ++k) {
        for (double& v : b)
            v = d(g);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double s = i == j ? n : 0;
                for (int l = 0; l < n; ++l)
                    s += b[i * n + l] * b[j * n + l];
                a.set(k, i, j, T(s));
            }
    }
}

// As the inversion suite builds them: 1 on the diagonal, small elsewhere.
template <class T> void fillDominant(TestArray<T>& a, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(0.0001, 0.001);
    for (int k = 0; k < a.count; ++k)
        for (int i = 0; i < a.height; ++i)
            for (int j = 0; j < a.width; ++j)
                a.set(k, i, j, i == j ? T(1) : T(d(g)));
}

template <class T> void fillUniform(TestArray<T>& a, unsigned seed, double lo, double hi)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    for (int k = 0; k < a.count; ++k)
        for (int i = 0; i < a.height; ++i)
            for (int j = 0; j < a.width; ++j)
                a.set(k, i, j, T(d(g)));
}

// Relative accuracy a residual is held to.
template <class T> double tolerance()
{
    return sizeof(T) == 4 ? 2e-4 : 1e-11;
}

// || A x - b || / (||A|| ||x|| + ||b||) for matrix ka of a, vector kx of x
// and of b (vectors are one-row arrays).
template <class T>
double solveResidual(const TestArray<T>& a, int ka, const TestArray<T>& x, const TestArray<T>& b, int kx)
{
    const int n = a.width;
    double r = 0, na = 0, nx = 0, nb = 0;
    for (int i = 0; i < n; ++i) {
        double s = -double(b.get(kx, 0, i));
        for (int j = 0; j < n; ++j) {
            s += double(a.get(ka, i, j)) * x.get(kx, 0, j);
            na += double(a.get(ka, i, j)) * a.get(ka, i, j);
        }
        r += s * s;
        nx += double(x.get(kx, 0, i)) * x.get(kx, 0, i);
        nb += double(b.get(kx, 0, i)) * b.get(kx, 0, i);
    }
    return std::sqrt(r) / (std::sqrt(na) * std::sqrt(nx) + std::sqrt(nb));
}

// Frobenius norm of matrix k of a.
template <class T> double frobenius(const TestArray<T>& a, int k)
{
    double s = 0;
    for (int i = 0; i < a.height; ++i)
        for (int j = 0; j < a.width; ++j)
            s += double(a.get(k, i, j)) * a.get(k, i, j);
    return std::sqrt(s);
}

// ---- the fast path against the generic one --------------------------------
// The standard layout with packed rows (element stride = element size)
// takes the library's fast path; the padded element stride of makeSquare
// takes the generic one.  The same values in both must give the same
// results.  Rows are padded unless `contiguous`.
template <class T> TestArray<T> makePacked(int width, int height, int count, int shift, bool contiguous)
{
    TestArray<T> a(TestArray<T>::Standard, width, height, count, int(sizeof(T)), shift);
    if (contiguous) {  // the padded storage holds the tighter strides as well
        a.s1 = height == 1 ? 0 : width * int(sizeof(T));
        a.s0 = height * width * int(sizeof(T));
    }
    return a;
}

template <class T> void copyValues(const TestArray<T>& from, TestArray<T>& to)
{
    for (int k = 0; k < from.count; ++k)
        for (int r = 0; r < from.height; ++r)
            for (int c = 0; c < from.width; ++c)
                to.set(k, r, c, from.get(k, r, c));
}

// Largest difference of two arrays, relative to the largest magnitude of b.
template <class T> double relativeDifference(const TestArray<T>& a, const TestArray<T>& b)
{
    double d = 0, m = 0;
    for (int k = 0; k < b.count; ++k)
        for (int r = 0; r < b.height; ++r)
            for (int c = 0; c < b.width; ++c) {
                d = std::max(d, std::fabs(double(a.get(k, r, c)) - b.get(k, r, c)));
                m = std::max(m, std::fabs(double(b.get(k, r, c))));
            }
    return m > 0 ? d / m : d;
}

// How far the two paths may drift apart: fixed-size Eigen code sums in
// another order than the dynamic one.
template <class T> double pathTolerance()
{
    return sizeof(T) == 4 ? 2e-5 : 1e-13;
}

// Orders 2 to 6 (compile-time orders), 7 and 9 (packed, runtime order).
struct PathCase {
    int n, count;
    bool contiguous;
};
inline const std::vector<PathCase>& pathCases()
{
    static const std::vector<PathCase> cases = {{2, 3, false}, {3, 3, true}, {4, 3, false}, {4, 1, true},
        {5, 2, true}, {6, 3, false}, {7, 2, false}, {9, 2, true}};
    return cases;
}

// One operand in both layouts with the same values, misaligned by a byte.
template <class T> struct BothLayouts {
    TestArray<T> packed, generic;
    BothLayouts(int width, int height, int count, bool contiguous)
            : packed(makePacked<T>(width, height, count, 1, contiguous)),
              generic(TestArray<T>::Standard, width, height, count, int(sizeof(T)) + 1, 3)
    {
    }
    template <class Fill> BothLayouts& fill(Fill f)
    {
        f(generic);
        copyValues(generic, packed);
        return *this;
    }
};
