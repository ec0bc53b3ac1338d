/*
 * Tests the generators: single and general orthogonal rotations, diagonals with a chosen condition
 * and determinant, conditioned matrices of four kinds, and transposition into a smaller
 * destination. The helpers copy one matrix of an array into dense rows of doubles. Every check
 * then works on plain numbers, whatever the element type or layout. On those rows the helpers
 * compute a determinant by elimination, the deviation of QᵀQ from the identity and the squared
 * Frobenius norm. Several tests compare two arrays filled by separate calls, so they rely on the
 * generators drawing the same values for the same position across types and layouts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "data/zqmGenerators.h"

namespace {

// Indexed by row first, then by column.
typedef std::vector<std::vector<double>> Dense;

// Matrix k of m as rows of doubles.
Dense dense(const zqmMatrice& m, int k)
{
    Dense d(m.m_height, std::vector<double>(m.m_width));
    for (int r = 0; r < m.m_height; ++r)
        for (int c = 0; c < m.m_width; ++c)
            d[r][c] = m.getValue(c, r, k);
    return d;
}

// Takes the matrix by value because elimination overwrites it. Each step picks the row with the
// largest magnitude in the column, and each swap flips the sign. For example, [[0,1],[1,0]] swaps
// its rows, so det becomes -1, and the remaining pivot 1 keeps it at -1. A zero pivot means the
// rest of the column is zero, so the matrix is singular.
double determinant(Dense a)
{
    int n = (int)a.size();
    double det = 1;
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r)
            if (std::fabs(a[r][i]) > std::fabs(a[pivot][i]))
                pivot = r;
        if (a[pivot][i] == 0)
            return 0;
        if (pivot != i) {
            std::swap(a[pivot], a[i]);
            det = -det;
        }
        det *= a[i][i];
        for (int r = i + 1; r < n; ++r) {
            double f = a[r][i] / a[i][i];
            for (int c = i; c < n; ++c)
                a[r][c] -= f * a[i][c];
        }
    }
    return det;
}

// Largest deviation of QᵀQ from the identity.
double orthogonalityError(const Dense& q)
{
    int n = (int)q.size();
    double worst = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double dot = 0;
            for (int r = 0; r < n; ++r)
                dot += q[r][i] * q[r][j];
            worst = std::max(worst, std::fabs(dot - (i == j ? 1.0 : 0.0)));
        }
    return worst;
}

// Equals the sum of squared singular values, so it stays the same when the matrix is multiplied by
// orthogonal factors.
double frobenius2(const Dense& d)
{
    double s = 0;
    for (const auto& row : d)
        for (double v : row)
            s += v * v;
    return s;
}

struct Shape {
    zqType type;
    zqmLayout layout;
    int n, count;
};

// Square sizes n with count matrices each, in both types and all three layouts, shared by both
// rotation tests.
const Shape kSquareShapes[] = {
    {zqType64f, zqmLayoutStd, 4, 3},
    {zqType64f, zqmLayoutP, 5, 2},
    {zqType32f, zqmLayoutL, 3, 4},
    {zqType32f, zqmLayoutStd, 6, 1},
};

}  // namespace

// Each matrix must be orthogonal with determinant +1, which rules out reflections. The tolerance
// is 1e-6 for 32f and 1e-13 for 64f.
TEST(ZqmGenerators, SingleRotationIsOrthogonalInEveryLayout)
{
    for (const Shape& s : kSquareShapes) {
        SCOPED_TRACE(testing::Message() << "n " << s.n << " layout " << s.layout);
        zqmMatrice m(s.type, s.layout);
        ASSERT_TRUE(m.createMatrice(s.n, s.n, s.count, 0, -1));
        ASSERT_TRUE(setOrthogonalMatrice(m));
        double tol = s.type == zqType32f ? 1e-6 : 1e-13;
        for (int k = 0; k < s.count; ++k) {
            Dense q = dense(m, k);
            EXPECT_LT(orthogonalityError(q), tol);
            EXPECT_NEAR(determinant(q), 1.0, tol);
            // One plane rotation: n - 2 diagonal ones, four entries in a
            // 2 x 2 block on the diagonal, zeros elsewhere.
            int offDiagonal = 0;
            // Counts the non-zero off-diagonal entries and requires each to lie next to the
            // diagonal. At most two are allowed, so the rotation acts in one plane of neighbouring
            // indices.
            for (int r = 0; r < s.n; ++r)
                for (int c = 0; c < s.n; ++c)
                    if (r != c && q[r][c] != 0) {
                        ++offDiagonal;
                        EXPECT_EQ(std::abs(r - c), 1);
                    }
            EXPECT_LE(offDiagonal, 2);
        }
    }
}

// A 1 x 1 rotation can only be 1, in every matrix of the array. A 3 x 2 matrix is refused by both
// generators.
TEST(ZqmGenerators, RotationOfOneByOneAndNonSquare)
{
    zqmMatrice one(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(one.createMatrice(1, 1, 2, 0, -1));
    ASSERT_TRUE(setOrthogonalMatrice(one));
    EXPECT_EQ(one.getValue(0, 0, 0), 1.0);
    EXPECT_EQ(one.getValue(0, 0, 1), 1.0);
    ASSERT_TRUE(setGeneralOrthogonalMatrice(one));
    EXPECT_EQ(one.getValue(0, 0, 1), 1.0);

    zqmMatrice wide(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(wide.createMatrice(3, 2, 1, 0, -1));
    // A raw byte copy of the whole buffer; comparing it afterwards proves the refusals wrote
    // nothing.
    std::vector<char> before((char*)wide.m_pData, (char*)wide.m_pData + wide.size());
    EXPECT_FALSE(setOrthogonalMatrice(wide));
    EXPECT_FALSE(setGeneralOrthogonalMatrice(wide));
    EXPECT_EQ(std::memcmp(before.data(), wide.m_pData, before.size()), 0);
}

TEST(ZqmGenerators, GeneralRotationOfTwoByTwo)
{
    zqmMatrice m(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(2, 2, 1, 0, -1));
    ASSERT_TRUE(setGeneralOrthogonalMatrice(m));
    // Because getValue takes the column first, row 0 holds (c, s) and row 1 holds (-s, c).
    double c = m.getValue(0, 0, 0), s = m.getValue(1, 0, 0);
    EXPECT_NEAR(c * c + s * s, 1.0, 1e-15);
    EXPECT_EQ(m.getValue(1, 1, 0), c);
    EXPECT_EQ(m.getValue(0, 1, 0), -s);
}

// The product of rotations in planes 0 to n - 2 is upper Hessenberg: zero below the first
// subdiagonal, with every subdiagonal entry non-zero.
TEST(ZqmGenerators, GeneralRotationIsAnOrderedProductOfRotations)
{
    for (const Shape& s : kSquareShapes) {
        SCOPED_TRACE(testing::Message() << "n " << s.n << " layout " << s.layout);
        zqmMatrice m(s.type, s.layout);
        ASSERT_TRUE(m.createMatrice(s.n, s.n, s.count, 0, -1));
        ASSERT_TRUE(setGeneralOrthogonalMatrice(m));
        double tol = s.type == zqType32f ? 1e-6 : 1e-13;
        for (int k = 0; k < s.count; ++k) {
            Dense q = dense(m, k);
            EXPECT_LT(orthogonalityError(q), tol);
            EXPECT_NEAR(determinant(q), 1.0, tol);
            // Rotations in the planes 0, 1, ..., n - 2 multiplied in this
            // order give zeros below the first subdiagonal, and every
            // subdiagonal entry set.
            for (int r = 0; r < s.n; ++r)
                for (int c = 0; c + 1 < r; ++c)
                    EXPECT_NEAR(q[r][c], 0.0, tol) << r << "," << c;
            // Every subdiagonal entry must be larger than the tolerance in magnitude.
            for (int r = 1; r < s.n; ++r)
                EXPECT_GT(std::fabs(q[r][r - 1]), tol) << r;
        }
    }
    // The same seeds give the same matrices whatever the layout and type.
    zqmMatrice a(zqType64f, zqmLayoutStd), b(zqType32f, zqmLayoutP);
    ASSERT_TRUE(a.createMatrice(4, 4, 2, 0, -1));
    ASSERT_TRUE(b.createMatrice(4, 4, 2, 0, -1));
    ASSERT_TRUE(setGeneralOrthogonalMatrice(a));
    ASSERT_TRUE(setGeneralOrthogonalMatrice(b));
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(a.getValue(c, r, k), b.getValue(c, r, k), 1e-6);
}

TEST(ZqmGenerators, DiagonalOfTwoByTwoIsAandMinusB)
{
    zqmMatrice m(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(2, 2, 1, 0, -1));
    // The arguments are a = 1, b = 10 and det = 0, which leaves the diagonal unscaled. The value
    // 10 is negated because its integer part is even, and 1 stays positive because its integer
    // part is odd.
    ASSERT_TRUE(setCondDiagonalMatrice(m, 1, 10, 0));
    EXPECT_EQ(m.getValue(0, 0, 0), 1.0);
    EXPECT_EQ(m.getValue(1, 1, 0), -10.0);
    EXPECT_EQ(m.getValue(1, 0, 0), 0.0);
    EXPECT_EQ(m.getValue(0, 1, 0), 0.0);
}

// Both extremes a and b must appear, unnegated, at two different places among the first four
// diagonal entries. Every other entry must have a magnitude in [1, 100) and follow the sign rule,
// and every off-diagonal entry must be zero.
TEST(ZqmGenerators, DiagonalHoldsBothExtremesAndTheSignRule)
{
    zqmMatrice m(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(5, 5, 3, 0, -1));
    ASSERT_TRUE(setCondDiagonalMatrice(m, 1, 100, 0));
    for (int k = 0; k < 3; ++k) {
        int ones = -1, hundreds = -1;
        for (int j = 0; j < 5; ++j) {
            double d = m.getValue(j, j, k);
            if (d == 1 && j < 4)
                ones = j;
            else if (d == 100 && j < 4)
                hundreds = j;
            else {
                EXPECT_GE(std::fabs(d), 1.0);
                EXPECT_LT(std::fabs(d), 100.0);
                // Drawn values with an even integer part are negated.
                EXPECT_EQ(d < 0, std::fmod(std::trunc(std::fabs(d)), 2.0) == 0) << d;
            }
            for (int c = 0; c < 5; ++c)
                EXPECT_TRUE(c == j || m.getValue(c, j, k) == 0.0) << c << "," << j;
        }
        EXPECT_GE(ones, 0);
        EXPECT_GE(hundreds, 0);
        EXPECT_NE(ones, hundreds);
    }
}

// The raw array keeps det = 0 (no scaling), and m asks for det. For n = 2 the raw diagonal (1,
// -10) has product -10. A target of 1 gives a ratio of -0.1, which has no real square root, yet
// every entry must still be finite, their product must be det, and all magnitudes must be the raw
// ones divided by one common factor.
TEST(ZqmGenerators, DiagonalProductReachesDetWhateverItsSign)
{
    // Sizes both odd and even, and targets of both signs: a ratio of the
    // drawn product and det below 0 must still give a real diagonal.
    for (int n : {2, 3, 4, 5, 7}) {
        for (double det : {1.0, -1.0, 12.5, -0.03}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " det " << det);
            zqmMatrice raw(zqType64f, zqmLayoutStd), m(zqType64f, zqmLayoutL);
            ASSERT_TRUE(raw.createMatrice(n, n, 2, 0, -1));
            ASSERT_TRUE(m.createMatrice(n, n, 2, 0, -1));
            ASSERT_TRUE(setCondDiagonalMatrice(raw, 1, 10, 0));
            ASSERT_TRUE(setCondDiagonalMatrice(m, 1, 10, det));
            for (int k = 0; k < 2; ++k) {
                double product = 1;
                for (int j = 0; j < n; ++j) {
                    double d = m.getValue(j, j, k);
                    ASSERT_TRUE(std::isfinite(d));
                    product *= d;
                }
                // The tolerance is relative to det, so the target -0.03 is checked as strictly as
                // 12.5.
                EXPECT_NEAR(product, det, 1e-12 * std::fabs(det));
                // The spread of the magnitudes (the condition) is kept.
                double s = std::fabs(raw.getValue(0, 0, k) / m.getValue(0, 0, k));
                for (int j = 1; j < n; ++j)
                    EXPECT_NEAR(std::fabs(raw.getValue(j, j, k) / m.getValue(j, j, k)), s, 1e-12 * s);
            }
        }
    }
}

// Only the refusal and finite entries are required; no particular diagonal values are checked.
TEST(ZqmGenerators, DiagonalThatCannotReachDetIsReported)
{
    zqmMatrice m(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(3, 3, 1, 0, -1));
    // a = 0 puts a zero on the diagonal: no scaling reaches det.
    EXPECT_FALSE(setCondDiagonalMatrice(m, 0, 10, 2));
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(std::isfinite(m.getValue(j, j, 0)));
}

// Each kind must hit det exactly, and its squared norm must match the diagonal that
// setCondDiagonalMatrice gives for the same arguments. Kinds 2 and 3 must also be symmetric.
TEST(ZqmGenerators, ConditionedMatricesHaveTheDeterminantAndSpread)
{
    for (zqmDataType kind : {0, 1, 2, 3}) {
        for (double det : {4.0, -4.0}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " det " << det);
            const int n = 4, count = 2;
            zqmMatrice m(zqType64f, zqmLayoutP), s(zqType64f, zqmLayoutStd);
            ASSERT_TRUE(m.createMatrice(n, n, count, 0, -1));
            ASSERT_TRUE(s.createMatrice(n, n, count, 0, -1));
            ASSERT_TRUE(setConditionalMatrice(m, 1, 50, det, kind));
            ASSERT_TRUE(setCondDiagonalMatrice(s, 1, 50, det));
            for (int k = 0; k < count; ++k) {
                Dense d = dense(m, k);
                EXPECT_NEAR(determinant(d), det, 1e-9);
                // Orthogonal factors keep the sum of squared singular values.
                EXPECT_NEAR(frobenius2(d), frobenius2(dense(s, k)), 1e-9 * frobenius2(d));
                // Kinds 0 and 1 are not required to be symmetric.
                if (kind != 2 && kind != 3)
                    continue;
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < r; ++c)
                        EXPECT_NEAR(d[r][c], d[c][r], 1e-12);
            }
        }
    }
}

// Non-square 3 x 5 and 5 x 3 shapes in 32f with det 0. Every entry must be finite. Kinds 0 and 1
// must also keep the norm of the 64f diagonal of the same shape, checked on matrix 1 with a
// relative tolerance of 1e-5.
TEST(ZqmGenerators, ConditionedMatricesOfOtherShapesAndTypes)
{
    struct {
        int w, h;
        zqmDataType kind;
    } rows[] = {{3, 5, 0}, {5, 3, 1}, {3, 5, 2}, {5, 3, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.w << "x" << row.h << " kind " << row.kind);
        zqmMatrice m(zqType32f, zqmLayoutStd);
        ASSERT_TRUE(m.createMatrice(row.w, row.h, 2, 0, -1));
        ASSERT_TRUE(setConditionalMatrice(m, 1, 10, 0, row.kind));
        for (int k = 0; k < 2; ++k)
            for (int r = 0; r < row.h; ++r)
                for (int c = 0; c < row.w; ++c)
                    EXPECT_TRUE(std::isfinite(m.getValue(c, r, k)));
        if (row.kind < 2) {
            zqmMatrice s(zqType64f, zqmLayoutStd);
            ASSERT_TRUE(s.createMatrice(row.w, row.h, 2, 0, -1));
            ASSERT_TRUE(setCondDiagonalMatrice(s, 1, 10, 0));
            EXPECT_NEAR(frobenius2(dense(m, 1)), frobenius2(dense(s, 1)), 1e-5 * frobenius2(dense(s, 1)));
        }
    }
}

TEST(ZqmGenerators, TransposeStaysInsideTheDestination)
{
    zqmMatrice src(zqType64f, zqmLayoutStd), dst(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(src.createMatrice(5, 5, 2, 0, -1));
    ASSERT_TRUE(dst.createMatrice(3, 2, 1, 0, -1));
    // Fills every element, padding included, with 7, so any element written by mistake shows up.
    dst.setData(SET_CONST, 7, 0);
    zqmTransposeInto(src, dst);
    // Only the leading 2 x 2 square of matrix 0 changes; the row padding
    // and the other elements keep their fill.
    for (int i = 0; i < dst.m_length; ++i) {
        // Turns the element index into a byte offset (8 bytes per double), then into a row through
        // the row stride and a column through the remainder. With a stride of 32 bytes, element 5
        // lies at byte 40: row 1, column 1.
        int row = i * 8 / dst.m_stride1, col = (i * 8 % dst.m_stride1) / 8;
        if (row < 2 && col < 2)
            EXPECT_EQ(dst.getIndex(i), src.getValue(row, col, 0)) << i;
        else
            EXPECT_EQ(dst.getIndex(i), 7.0) << i;
    }

    // A wider source into a taller destination, and in place.
    zqmMatrice tall(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(tall.createMatrice(2, 4, 1, 0, -1));
    Dense before = dense(tall, 0);
    zqmTransposeInto(tall, tall);
    EXPECT_EQ(tall.getValue(1, 0, 0), before[1][0]);
    EXPECT_EQ(tall.getValue(0, 1, 0), before[0][1]);
    EXPECT_EQ(tall.getValue(1, 3, 0), before[3][1]);
}
