// The table: each library function at the orders measured, with the
// reference that does its work.  Operands are what a plain user has: floats
// in std::vector, elements packed, rows packed, operands one after another.
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/ratio/timedCalls.h"
#include "bench/reference/eigenWork.h"
#include "tvkm.h"

namespace eigenRatio {
namespace {

using Inputs = std::vector<std::vector<float>>;
using Cases = std::vector<std::unique_ptr<Case>>;

constexpr int kElem = sizeof(float);

template <class Library, class Reference>
void add(Cases& cases, const char* function, int order, size_t outElements, Inputs inputs, Library library,
    Reference reference)
{
    cases.push_back(std::make_unique<CallPair<Library, Reference>>(
        function, order, outElements, std::move(inputs), library, reference));
}

// Fixed seed: every run measures the same values.
std::mt19937& generator()
{
    static std::mt19937 g(20261216);
    return g;
}

std::vector<float> randomValues(size_t n)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = value(generator());
    return v;
}

// Strictly diagonally dominant, so well conditioned and far from singular.
std::vector<float> invertibleMatrices(int n, int count)
{
    std::vector<float> m = randomValues(size_t(n) * n * count);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < n; ++i)
            m[(size_t(k) * n + i) * n + i] += float(n + 1);
    return m;
}

// Symmetric with a dominant positive diagonal: positive definite.
std::vector<float> spdMatrix(int n)
{
    std::vector<float> m = randomValues(size_t(n) * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j)
            m[i * n + j] = m[j * n + i];
        m[i * n + i] = float(n + 1);
    }
    return m;
}

template <int N> void addOrder(Cases& cases)
{
    constexpr int vec = N * kElem;      // distance between vectors, and row stride
    constexpr int mat = N * N * kElem;  // distance between matrices
    using namespace eigenWork;

    {
        Inputs in = {randomValues(N * kCount), randomValues(N * kCount)};
        const float *a = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmAdd_vava_32f", N, N * kCount, std::move(in),
            [=](float* d) {
                return tvkmAdd_vava_32f(a, vec, kElem, b, vec, kElem, d, vec, kElem, N, kCount);
            },
            [=](float* d) { return addVectors<N>(a, b, d, kCount), 0; });
    }
    {
        // The back-substitution takes a factor: decompose a real SPD matrix.
        Inputs in = {std::vector<float>(N * N), randomValues(N * kCount)};
        const std::vector<float> spd = spdMatrix(N);
        const int status = tvkmCholeskyDecomp_m_32f(spd.data(), vec, kElem, in[0].data(), vec, kElem, N);
        if (status != 0)
            throw std::runtime_error("Cholesky decomposition of order " + std::to_string(N) + ": status "
                + std::to_string(status));
        const float *l = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmCholeskyBackSubst_mva_32f", N, N * kCount, std::move(in),
            [=](float* x) {
                return tvkmCholeskyBackSubst_mva_32f(l, vec, kElem, b, vec, kElem, x, vec, kElem, N, kCount);
            },
            [=](float* x) { return choleskyBackSubst<N>(l, b, x, kCount), 0; });
    }
    if constexpr (N == 3) {
        // An array of vectors, each crossed with one vector.
        Inputs in = {randomValues(3 * kCount), randomValues(3)};
        const float *a = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmCrossProduct_vav_32f", 3, 3 * kCount, std::move(in),
            [=](float* d) {
                return tvkmCrossProduct_vav_32f(a, vec, kElem, b, kElem, d, vec, kElem, kCount);
            },
            [=](float* d) { return crossProducts(a, b, d, kCount), 0; });
    }
    {
        Inputs in = {randomValues(N * kCount), randomValues(N * kCount)};
        const float *a = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmDotProduct_vava_32f", N, kCount, std::move(in),
            [=](float* d) { return tvkmDotProduct_vava_32f(a, vec, kElem, b, vec, kElem, d, N, kCount); },
            [=](float* d) { return dotProducts<N>(a, b, d, kCount), 0; });
    }
    {
        // The work buffer: 2 n n elements per matrix.
        Inputs in = {invertibleMatrices(N, kCount), std::vector<float>(2 * N * N * kCount)};
        const float* a = in[0].data();
        float* work = in[1].data();
        add(
            cases, "tvkmInvert_ma_32f", N, N * N * kCount, std::move(in),
            [=](float* d) {
                return tvkmInvert_ma_32f(a, mat, vec, kElem, work, d, mat, vec, kElem, N, kCount);
            },
            [=](float* d) { return invert<N>(a, d, kCount), 0; });
    }
    {
        Inputs in = {randomValues(N * N * kCount), randomValues(N * N)};
        const float *a = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmMul_mam_32f", N, N * N * kCount, std::move(in),
            [=](float* d) {
                return tvkmMul_mam_32f(
                    a, mat, vec, kElem, N, N, b, vec, kElem, N, N, d, mat, vec, kElem, kCount);
            },
            [=](float* d) { return mulMatricesByOne<N>(a, b, d, kCount), 0; });
    }
    {
        Inputs in = {randomValues(N * N), randomValues(N * kCount)};
        const float *m = in[0].data(), *x = in[1].data();
        add(
            cases, "tvkmMul_mva_32f", N, N * kCount, std::move(in),
            [=](float* y) {
                return tvkmMul_mva_32f(m, vec, kElem, N, N, x, vec, kElem, N, y, vec, kElem, kCount);
            },
            [=](float* y) { return mulOneByVectors<N>(m, x, y, kCount), 0; });
    }
}

void addFourByFour(Cases& cases)
{
    constexpr int row = 4 * kElem, mat = 16 * kElem;
    using namespace eigenWork;
    {
        Inputs in = {randomValues(16), randomValues(16)};
        const float *a = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmMul_mm4x4_32f", 4, 16, std::move(in),
            [=](float* d) { return tvkmMul_mm4x4_32f(a, b, d); },
            [=](float* d) { return mul4x4(a, b, d), 0; });
    }
    {
        Inputs in = {randomValues(16 * kCount), randomValues(16 * kCount)};
        const float *a = in[0].data(), *b = in[1].data();
        add(
            cases, "tvkmMul_mata_32f", 4, 16 * kCount, std::move(in),
            [=](float* d) {
                return tvkmMul_mata_32f(
                    a, mat, row, kElem, 4, 4, b, mat, row, kElem, 4, 4, d, mat, row, kElem, kCount);
            },
            [=](float* d) { return mulByTransposed<4>(a, b, d, kCount), 0; });
    }
    {
        const float angle = 0.7f;
        add(
            cases, "tvkmRotationX_m4_32f", 4, 16, Inputs{},
            [=](float* d) { return tvkmRotationX_m4_32f(d, angle); },
            [=](float* d) { return rotationX(d, angle), 0; });
    }
}

}  // namespace

std::vector<std::unique_ptr<Case>> allCases()
{
    Cases cases;
    addOrder<3>(cases);
    addOrder<4>(cases);
    addOrder<6>(cases);
    addFourByFour(cases);
    // One function's orders next to each other.
    std::stable_sort(cases.begin(), cases.end(),
        [](const auto& a, const auto& b) { return a->function() < b->function(); });
    return cases;
}

}  // namespace eigenRatio
