// The table: each library function at the orders measured, in both element
// types, with the reference that does its work.  Operands are what a plain
// user has: elements in std::vector, elements packed, rows packed, operands
// one after another.
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/ratio/timedCalls.h"
#include "bench/reference/eigenWork.h"
#include "tvkm.h"

namespace eigenRatio {
namespace {

template <class T> using Inputs = Operands<T>;
using Cases = std::vector<std::unique_ptr<Case>>;

// The library's functions of one element type.
template <class T> struct Library;
#define EIGEN_RATIO_LIBRARY(T, sfx)                                                \
    template <> struct Library<T> {                                                \
        static constexpr const char* suffix = "_" #sfx;                            \
        static constexpr auto addVectors = tvkmAdd_vava_##sfx;                     \
        static constexpr auto addMatrices = tvkmAdd_mama_##sfx;                    \
        static constexpr auto choleskyDecomp = tvkmCholeskyDecomp_m_##sfx;         \
        static constexpr auto choleskyBackSubst = tvkmCholeskyBackSubst_mva_##sfx; \
        static constexpr auto crossProduct = tvkmCrossProduct_vav_##sfx;           \
        static constexpr auto dotProduct = tvkmDotProduct_vava_##sfx;              \
        static constexpr auto invert = tvkmInvert_ma_##sfx;                        \
        static constexpr auto mulByOne = tvkmMul_mam_##sfx;                        \
        static constexpr auto mulVectors = tvkmMul_mva_##sfx;                      \
        static constexpr auto mulByTransposed = tvkmMul_mata_##sfx;                \
    };
EIGEN_RATIO_LIBRARY(float, 32f)
EIGEN_RATIO_LIBRARY(double, 64f)
#undef EIGEN_RATIO_LIBRARY

template <class T> std::string named(const char* base)
{
    return std::string(base) + Library<T>::suffix;
}

template <class T, class Lib, class... Ref>
void add(Cases& cases, std::string function, int order, size_t outElements, Inputs<T> inputs,
    std::vector<std::string> formNames, Lib library, Ref... references)
{
    cases.push_back(std::make_unique<CallSet<T, Lib, Ref...>>(std::move(function), order, outElements,
        std::move(inputs), std::move(formNames), library, references...));
}

// The names of Eigen's product forms, in the order of the references.
std::vector<std::string> productFormNames()
{
    std::vector<std::string> names;
    for (int f = 0; f < eigenWork::productForms(); ++f)
        names.push_back(eigenWork::productFormName(f));
    return names;
}

// Fixed seed: every run measures the same values.
std::mt19937& generator()
{
    static std::mt19937 g(20261216);
    return g;
}

template <class T> std::vector<T> randomValues(size_t n)
{
    std::uniform_real_distribution<T> value(-1, 1);
    std::vector<T> v(n);
    for (T& x : v)
        x = value(generator());
    return v;
}

// Strictly diagonally dominant, so well conditioned and far from singular.
template <class T> std::vector<T> invertibleMatrices(int n, int count)
{
    std::vector<T> m = randomValues<T>(size_t(n) * n * count);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < n; ++i)
            m[(size_t(k) * n + i) * n + i] += T(n + 1);
    return m;
}

// Symmetric with a dominant positive diagonal: positive definite.
template <class T> std::vector<T> spdMatrix(int n)
{
    std::vector<T> m = randomValues<T>(size_t(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j)
            m[i * n + j] = m[j * n + i];
        m[i * n + i] = T(n + 1);
    }
    return m;
}

template <class T, int N> void addOrder(Cases& cases)
{
    using L = Library<T>;
    constexpr int kElem = sizeof(T);
    constexpr int vec = N * kElem;      // distance between vectors, and row stride
    constexpr int mat = N * N * kElem;  // distance between matrices
    using namespace eigenWork;

    {
        Inputs<T> in = {randomValues<T>(N * kCount), randomValues<T>(N * kCount)};
        const T *a = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmAdd_vava"), N, N * kCount, std::move(in), {},
            [=](T* d) { return L::addVectors(a, vec, kElem, b, vec, kElem, d, vec, kElem, N, kCount); },
            [=](T* d) { return addVectors<T, N>(a, b, d, kCount), 0; });
    }
    {
        Inputs<T> in = {randomValues<T>(N * N * kCount), randomValues<T>(N * N * kCount)};
        const T *a = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmAdd_mama"), N, N * N * kCount, std::move(in), {},
            [=](T* d) {
                return L::addMatrices(
                    a, mat, vec, kElem, b, mat, vec, kElem, d, mat, vec, kElem, N, N, kCount);
            },
            [=](T* d) { return addMatrices<T, N>(a, b, d, kCount), 0; });
    }
    {
        // The back-substitution takes a factor: decompose a real SPD matrix.
        Inputs<T> in = {std::vector<T>(N * N), randomValues<T>(N * kCount)};
        const std::vector<T> spd = spdMatrix<T>(N);
        const int status = L::choleskyDecomp(spd.data(), vec, kElem, in[0].data(), vec, kElem, N);
        if (status != 0)
            throw std::runtime_error("Cholesky decomposition of order " + std::to_string(N) + ": status "
                + std::to_string(status));
        const T *l = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmCholeskyBackSubst_mva"), N, N * kCount, std::move(in), {},
            [=](T* x) {
                return L::choleskyBackSubst(l, vec, kElem, b, vec, kElem, x, vec, kElem, N, kCount);
            },
            [=](T* x) { return choleskyBackSubst<T, N>(l, b, x, kCount), 0; });
    }
    if constexpr (N == 3) {
        // An array of vectors, each crossed with one vector.
        Inputs<T> in = {randomValues<T>(3 * kCount), randomValues<T>(3)};
        const T *a = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmCrossProduct_vav"), 3, 3 * kCount, std::move(in), {},
            [=](T* d) { return L::crossProduct(a, vec, kElem, b, kElem, d, vec, kElem, kCount); },
            [=](T* d) { return crossProducts<T>(a, b, d, kCount), 0; });
    }
    {
        Inputs<T> in = {randomValues<T>(N * kCount), randomValues<T>(N * kCount)};
        const T *a = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmDotProduct_vava"), N, kCount, std::move(in), {},
            [=](T* d) { return L::dotProduct(a, vec, kElem, b, vec, kElem, d, N, kCount); },
            [=](T* d) { return dotProducts<T, N>(a, b, d, kCount), 0; });
    }
    {
        // The work buffer: 2 n n elements per matrix.
        Inputs<T> in = {invertibleMatrices<T>(N, kCount), std::vector<T>(2 * N * N * kCount)};
        const T* a = in[0].data();
        T* work = in[1].data();
        add<T>(
            cases, named<T>("tvkmInvert_ma"), N, N * N * kCount, std::move(in), {},
            [=](T* d) { return L::invert(a, mat, vec, kElem, work, d, mat, vec, kElem, N, kCount); },
            [=](T* d) { return invert<T, N>(a, d, kCount), 0; });
    }
    {
        Inputs<T> in = {randomValues<T>(N * N * kCount), randomValues<T>(N * N)};
        const T *a = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmMul_mam"), N, N * N * kCount, std::move(in), productFormNames(),
            [=](T* d) {
                return L::mulByOne(a, mat, vec, kElem, N, N, b, vec, kElem, N, N, d, mat, vec, kElem, kCount);
            },
            [=](T* d) { return mulMatricesByOne<T, N, 0>(a, b, d, kCount), 0; },
            [=](T* d) { return mulMatricesByOne<T, N, 1>(a, b, d, kCount), 0; },
            [=](T* d) { return mulMatricesByOne<T, N, 2>(a, b, d, kCount), 0; });
    }
    {
        Inputs<T> in = {randomValues<T>(N * N), randomValues<T>(N * kCount)};
        const T *m = in[0].data(), *x = in[1].data();
        add<T>(
            cases, named<T>("tvkmMul_mva"), N, N * kCount, std::move(in), {},
            [=](T* y) { return L::mulVectors(m, vec, kElem, N, N, x, vec, kElem, N, y, vec, kElem, kCount); },
            [=](T* y) { return mulOneByVectors<T, N>(m, x, y, kCount), 0; });
    }
    if constexpr (N == 4) {
        Inputs<T> in = {randomValues<T>(16 * kCount), randomValues<T>(16 * kCount)};
        const T *a = in[0].data(), *b = in[1].data();
        add<T>(
            cases, named<T>("tvkmMul_mata"), 4, 16 * kCount, std::move(in), productFormNames(),
            [=](T* d) {
                return L::mulByTransposed(
                    a, mat, vec, kElem, 4, 4, b, mat, vec, kElem, 4, 4, d, mat, vec, kElem, kCount);
            },
            [=](T* d) { return mulByTransposed<T, 4, 0>(a, b, d, kCount), 0; },
            [=](T* d) { return mulByTransposed<T, 4, 1>(a, b, d, kCount), 0; },
            [=](T* d) { return mulByTransposed<T, 4, 2>(a, b, d, kCount), 0; });
    }
}

// The 3D functions exist for floats only.
void addFourByFour(Cases& cases)
{
    using namespace eigenWork;
    {
        Inputs<float> in = {randomValues<float>(16), randomValues<float>(16)};
        const float *a = in[0].data(), *b = in[1].data();
        add<float>(
            cases, "tvkmMul_mm4x4_32f", 4, 16, std::move(in), productFormNames(),
            [=](float* d) { return tvkmMul_mm4x4_32f(a, b, d); },
            [=](float* d) { return mul4x4<0>(a, b, d), 0; }, [=](float* d) { return mul4x4<1>(a, b, d), 0; },
            [=](float* d) { return mul4x4<2>(a, b, d), 0; });
    }
    {
        const float angle = 0.7f;
        add<float>(
            cases, "tvkmRotationX_m4_32f", 4, 16, Inputs<float>{}, {},
            [=](float* d) { return tvkmRotationX_m4_32f(d, angle); },
            [=](float* d) { return rotationX(d, angle), 0; });
    }
}

template <class T> void addType(Cases& cases)
{
    addOrder<T, 3>(cases);
    addOrder<T, 4>(cases);
    addOrder<T, 6>(cases);
}

}  // namespace

std::vector<std::unique_ptr<Case>> allCases()
{
    Cases cases;
    addType<float>(cases);
    addType<double>(cases);
    addFourByFour(cases);
    // One function's orders next to each other, its two types apart.
    std::stable_sort(cases.begin(), cases.end(),
        [](const auto& a, const auto& b) { return a->function() < b->function(); });
    return cases;
}

}  // namespace eigenRatio
