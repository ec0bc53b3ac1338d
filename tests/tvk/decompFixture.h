// What the tests of the three decomposition families share: rows that call
// a decomposition or a back-substitution in one form, the pairing of a
// back-substitution with the decomposition that prepares its factor, the
// solve residual check and the floating-point flag sweep.  The work
// argument is the family's extra operand (LU pivots, QR buffer, none for
// Cholesky), sized as the harness sizes it and misaligned by one byte.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "squareFixture.h"

template <class T> struct DecompRow {
    const char* name;
    bool array;
    char form;
    TvkStatus (*call)(TestArray<T>& src, void* work, TestArray<T>& dst, int n, int count);
};
template <class T> struct BackRow {
    const char* name;
    bool matrixArray;
    bool vectorArray;
    char form;
    TvkStatus (*call)(TestArray<T>& factor, void* work, TestArray<T>& b, TestArray<T>& x, int n, int count);
};

// Work space of 2 x count x n x n elements (the QR buffer; the LU pivots
// need less), one byte off alignment.
struct Work {
    std::vector<unsigned char> bytes;
    Work(int n, int count) : bytes(size_t(2) * count * n * n * sizeof(double) + 1) { }
    void* p() { return bytes.data() + 1; }
};

// The decomposition that prepares a back-substitution's factor: the array
// form in the same layout for an array of matrices, else the single form.
template <class T>
const DecompRow<T>& preparing(const std::vector<DecompRow<T>>& decomps, const BackRow<T>& back)
{
    const char form = back.form == 'L' && !back.matrixArray ? 'S' : back.form;
    for (const DecompRow<T>& d : decomps)
        if (d.array == back.matrixArray && d.form == form)
            return d;
    return decomps.front();
}

struct SquareSize {
    int n, count, shift;
};
inline const std::vector<SquareSize>& squareSizes()
{
    static const std::vector<SquareSize> sizes = {{3, 1, 1}, {5, 3, 2}, {20, 2, 3}};
    return sizes;
}

// One decomposition of `fill` matrices into a destination filled with
// random values (the harness never clears it).
template <class T> struct DecompRun {
    TestArray<T> a, f;
    Work work;
    int count;
    TvkStatus status;
    template <class Fill>
    DecompRun(const DecompRow<T>& row, const SquareSize& s, Fill fill)
            : a(makeSquare<T>(layoutOf(row.form, row.array), s.n, row.array ? s.count : 1, s.shift)),
              f(makeSquare<T>(layoutOf(row.form, row.array), s.n, row.array ? s.count : 1, s.shift + 1)),
              work(s.n, s.count), count(a.count), status()
    {
        fill(a);
        fillUniform(f, 8, -1000, 1000);
        status = row.call(a, work.p(), f, s.n, count);
    }
};

// Runs check(run, k) for every matrix k of every decomposition form and size.
template <class T, class Fill, class Check>
void forEachDecomposition(const std::vector<DecompRow<T>>& decomps, Fill fill, Check check)
{
    for (const DecompRow<T>& row : decomps)
        for (const SquareSize& s : squareSizes()) {
            SCOPED_TRACE(::testing::Message() << row.name << " n " << s.n << " count " << s.count);
            DecompRun<T> run(row, s, fill);
            ASSERT_EQ(run.status, tvkStsNoErr);
            for (int k = 0; k < run.count; ++k) {
                SCOPED_TRACE(::testing::Message() << "matrix " << k);
                check(run, k);
            }
        }
}

// One back-substitution on freshly prepared factors of `fill` matrices
// with random right-hand sides; the operands stay for the checks.
template <class T> struct BackRun {
    TestArray<T> a, f, b, x;
    Work work;
    TvkStatus prepared, solved;
    int matrices, count;
    template <class Fill>
    BackRun(const std::vector<DecompRow<T>>& decomps, const BackRow<T>& row, const SquareSize& s, Fill fill)
            : a(makeSquare<T>(
                layoutOf(row.form, row.matrixArray), s.n, row.matrixArray ? s.count : 1, s.shift)),
              f(makeSquare<T>(
                  layoutOf(row.form, row.matrixArray), s.n, row.matrixArray ? s.count : 1, s.shift + 1)),
              b(makeVectors<T>(
                  layoutOf(row.form, row.vectorArray), s.n, row.vectorArray ? s.count : 1, s.shift + 2)),
              x(makeVectors<T>(
                  layoutOf(row.form, row.vectorArray), s.n, row.vectorArray ? s.count : 1, s.shift + 3)),
              work(s.n, s.count), prepared(), solved(), matrices(a.count), count(b.count)
    {
        fill(a);
        fillUniform(b, 12, -1000, 1000);
        prepared = preparing(decomps, row).call(a, work.p(), f, s.n, matrices);
        solved = prepared == tvkStsNoErr ? row.call(f, work.p(), b, x, s.n, count) : prepared;
    }
};

// || A x - b || small for every right-hand side of every form and size.
template <class T, class Fill>
void expectBackSubstSolves(
    const std::vector<DecompRow<T>>& decomps, const std::vector<BackRow<T>>& backs, Fill fill)
{
    for (const BackRow<T>& row : backs)
        for (const SquareSize& s : squareSizes()) {
            SCOPED_TRACE(::testing::Message() << row.name << " n " << s.n << " count " << s.count);
            BackRun<T> run(decomps, row, s, fill);
            ASSERT_EQ(run.prepared, tvkStsNoErr);
            ASSERT_EQ(run.solved, tvkStsNoErr);
            for (int k = 0; k < run.count; ++k)
                EXPECT_LT(solveResidual(run.a, row.matrixArray ? k : 0, run.x, run.b, k), tolerance<T>())
                    << "vector " << k;
        }
}

// Every function of the family (each back-substitution with its preparing
// decomposition) on the harness's kind of data raises no flag but inexact.
template <class T, class Fill>
void expectOnlyInexact(
    const std::vector<DecompRow<T>>& decomps, const std::vector<BackRow<T>>& backs, Fill fill)
{
    for (int n : {3, 6, 20}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        for (const BackRow<T>& row : backs) {
            BackRun<T> run(decomps, row, SquareSize{n, 2, 1}, fill);
            ASSERT_EQ(run.solved, tvkStsNoErr) << row.name;
        }
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0) << "n " << n;
    }
}

// Rows of the tables: DECOMP_ROW(T, sfx, stem, kind, layout, array, work
// cast) and BACK_ROW(T, sfx, stem, descr, matrix kind, vector kind, layout,
// arrays, WORK, SIZES).  WORK(w) gives the work argument with its comma,
// cast from w (the first operand is s), or nothing for a family without
// one; SIZES(n) the size arguments of order n.
#define DECOMP_ROW(T, sfx, stem, a, lay, arr, WORK, SIZES)                                 \
    DecompRow<T>                                                                           \
    {                                                                                      \
#a "_" #lay, arr, #lay[0], [](TestArray<T>& s, void* w, TestArray<T>& d, int n, int c) { \
                     (void)c;                                                                        \
                     (void)w;                                                                        \
                     return SQ_NAME(stem, a, sfx, lay)(SQ_GROUP(a, lay, s), WORK(w) SQ_GROUP(a, lay, d), \
                                                       SIZES(n) SQ_COUNT_##a(c));                           \
                 } \
    }
#define BACK_ROW(T, sfx, stem, descr, a, b, lay, marr, varr, WORK, SIZES)               \
    BackRow<T>                                                                          \
    {                                                                                   \
#descr "_" #lay, marr, varr, #lay[0],                                                 \
               [](TestArray<T>& s, void* w, TestArray<T>& v, TestArray<T>& x, int n, int c) {        \
                   (void)c;                                                                          \
                   (void)w;                                                                          \
                   return SQ_NAME(stem, descr, sfx, lay)(SQ_GROUP(a, lay, s), WORK(w) SQ_GROUP(b, lay, v), \
                                                         SQ_GROUP(b, lay, x), SIZES(n) SQ_COUNT_##b(c));    \
               } \
    }
#define SQ_ORDER(n) n
// The five decomposition forms and eight back-substitution forms.
#define DECOMP_ROWS(T, sfx, stem, WORK, SIZES)                  \
    {                                                           \
        DECOMP_ROW(T, sfx, stem, m, S, false, WORK, SIZES),     \
            DECOMP_ROW(T, sfx, stem, m, P, false, WORK, SIZES), \
            DECOMP_ROW(T, sfx, stem, ma, S, true, WORK, SIZES), \
            DECOMP_ROW(T, sfx, stem, ma, P, true, WORK, SIZES), \
            DECOMP_ROW(T, sfx, stem, ma, L, true, WORK, SIZES)  \
    }
#define BACK_ROWS(T, sfx, stem, WORK, SIZES)                                  \
    {                                                                         \
        BACK_ROW(T, sfx, stem, mv, m, v, S, false, false, WORK, SIZES),       \
            BACK_ROW(T, sfx, stem, mv, m, v, P, false, false, WORK, SIZES),   \
            BACK_ROW(T, sfx, stem, mva, m, va, S, false, true, WORK, SIZES),  \
            BACK_ROW(T, sfx, stem, mva, m, va, P, false, true, WORK, SIZES),  \
            BACK_ROW(T, sfx, stem, mva, m, va, L, false, true, WORK, SIZES),  \
            BACK_ROW(T, sfx, stem, mava, ma, va, S, true, true, WORK, SIZES), \
            BACK_ROW(T, sfx, stem, mava, ma, va, P, true, true, WORK, SIZES), \
            BACK_ROW(T, sfx, stem, mava, ma, va, L, true, true, WORK, SIZES)  \
    }

// The standard-layout forms on packed rows (the fast path) and on a padded
// element stride (the generic path), with the same values: the same
// statuses, factors and solutions within pathTolerance, and nothing but
// inexact raised.  sameWork(packed, generic, n, count) compares what the
// decompositions left in their work arguments.  The back-substitutions of
// both paths solve with one factor and one work argument.
template <class T, class Fill, class SameWork>
void expectPackedRowsAgree(const std::vector<DecompRow<T>>& decomps, const std::vector<BackRow<T>>& backs,
    Fill fill, SameWork sameWork)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const PathCase& c : pathCases()) {
        const int n = c.n;
        for (const DecompRow<T>& row : decomps) {
            if (row.form != 'S')
                continue;
            SCOPED_TRACE(::testing::Message() << row.name << " n " << n << " count " << c.count);
            const int count = row.array ? c.count : 1;
            BothLayouts<T> a(n, n, count, c.contiguous), f(n, n, count, c.contiguous);
            a.fill(fill);
            f.fill([](auto& m) { fillUniform(m, 8, -1000, 1000); });
            Work packedWork(n, count), genericWork(n, count);
            ASSERT_EQ(row.call(a.packed, packedWork.p(), f.packed, n, count), tvkStsNoErr);
            ASSERT_EQ(row.call(a.generic, genericWork.p(), f.generic, n, count), tvkStsNoErr);
            EXPECT_LT(relativeDifference(f.packed, f.generic), pathTolerance<T>());
            sameWork(packedWork, genericWork, n, count);
        }
        for (const BackRow<T>& row : backs) {
            if (row.form != 'S')
                continue;
            SCOPED_TRACE(::testing::Message() << row.name << " n " << n << " count " << c.count);
            const int matrices = row.matrixArray ? c.count : 1, vectors = row.vectorArray ? c.count : 1;
            BothLayouts<T> a(n, n, matrices, c.contiguous), f(n, n, matrices, c.contiguous);
            BothLayouts<T> b(n, 1, vectors, c.contiguous), x(n, 1, vectors, c.contiguous);
            Work work(n, c.count);
            a.fill(fill);
            ASSERT_EQ(preparing(decomps, row).call(a.generic, work.p(), f.generic, n, matrices), tvkStsNoErr);
            copyValues(f.generic, f.packed);
            b.fill([](auto& m) { fillUniform(m, 12, -1000, 1000); });
            x.fill([](auto& m) { fillUniform(m, 13, -1000, 1000); });
            ASSERT_EQ(row.call(f.packed, work.p(), b.packed, x.packed, n, vectors), tvkStsNoErr);
            ASSERT_EQ(row.call(f.generic, work.p(), b.generic, x.generic, n, vectors), tvkStsNoErr);
            EXPECT_LT(relativeDifference(x.packed, x.generic), pathTolerance<T>());
        }
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
}
