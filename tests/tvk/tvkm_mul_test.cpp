// The product kernels against a plain reference in every layout, with
// misaligned data and non-default strides.
#include <gtest/gtest.h>

#include <cmath>

#include "operand_fixture.h"
#include "tvkm.h"

namespace {

struct MulCase {
    int width, height, count, shift;
};

template <class T>
class MulMata : public ::testing::Test {};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(MulMata, ElementTypes);

template <class T>
TvkStatus callMata(int layout, TestArray<T>& a, TestArray<T>& b, TestArray<T>& d, int w, int h,
                   int n);

template <>
TvkStatus callMata<Tvk32f>(int layout, TestArray<Tvk32f>& a, TestArray<Tvk32f>& b,
                           TestArray<Tvk32f>& d, int w, int h, int n) {
    if (layout == 0)
        return tvkmMul_mata_32f(a.p(), a.s0, a.s1, a.s2, w, h, b.p(), b.s0, b.s1, b.s2, w, h, d.p(),
                                d.s0, d.s1, d.s2, n);
    if (layout == 1)
        return tvkmMul_mata_32f_P(a.pa(), 0, a.s0, w, h, b.pa(), 0, b.s0, w, h, d.ptrArray, 0, d.s0, n);
    return tvkmMul_mata_32f_L(a.pa(), 0, a.s1, a.s2, w, h, b.pa(), 0, b.s1, b.s2, w, h, d.ptrArray, 0,
                              d.s1, d.s2, n);
}
template <>
TvkStatus callMata<Tvk64f>(int layout, TestArray<Tvk64f>& a, TestArray<Tvk64f>& b,
                           TestArray<Tvk64f>& d, int w, int h, int n) {
    if (layout == 0)
        return tvkmMul_mata_64f(a.p(), a.s0, a.s1, a.s2, w, h, b.p(), b.s0, b.s1, b.s2, w, h, d.p(),
                                d.s0, d.s1, d.s2, n);
    if (layout == 1)
        return tvkmMul_mata_64f_P(a.pa(), 0, a.s0, w, h, b.pa(), 0, b.s0, w, h, d.ptrArray, 0, d.s0, n);
    return tvkmMul_mata_64f_L(a.pa(), 0, a.s1, a.s2, w, h, b.pa(), 0, b.s1, b.s2, w, h, d.ptrArray, 0,
                              d.s1, d.s2, n);
}

TYPED_TEST(MulMata, MatchesReferenceInEveryLayout) {
    using T = TypeParam;
    const MulCase cases[] = {{3, 3, 2, 1}, {4, 4, 1, 3}, {10, 20, 3, 5}, {20, 10, 2, 7}, {1, 1, 1, 0}};
    for (int layout = 0; layout < 3; ++layout)
        for (const MulCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "layout " << layout << " size " << c.width << "x"
                                              << c.height << " count " << c.count);
            auto l = typename TestArray<T>::Layout(layout);
            const int e = int(sizeof(T)) + (layout == 0 ? 1 : 0);  // odd stride in standard
            const int n = std::max(c.width, c.height);
            TestArray<T> a(l, c.width, c.height, c.count, e, c.shift);
            TestArray<T> b(l, c.width, c.height, c.count, e, c.shift + 1);
            TestArray<T> d(l, n, n, c.count, e, c.shift + 2);
            a.fillRandom(1);
            b.fillRandom(2);
            ASSERT_EQ(callMata<T>(layout, a, b, d, c.width, c.height, c.count), 0);
            // A is W x H, B^T is W x H read transposed: the product is H x H.
            for (int k = 0; k < c.count; ++k)
                for (int i = 0; i < c.height; ++i)
                    for (int j = 0; j < c.height; ++j) {
                        double ref = 0;
                        for (int l2 = 0; l2 < c.width; ++l2) ref += double(a.get(k, i, l2)) * b.get(k, j, l2);
                        EXPECT_NEAR(d.get(k, i, j), ref, 1e-4 * (1 + std::fabs(ref)));
                    }
        }
}

TEST(MulMataErrors, RefusesBadArguments) {
    TestArray<Tvk32f> a(TestArray<Tvk32f>::Standard, 3, 3, 1, 4, 0);
    struct {
        const char* what;
        const Tvk32f* src;
        int stride2, width, count;
        TvkStatus expected;
    } cases[] = {
        {"null source", nullptr, 4, 3, 1, tvkStsNullPtrErr},
        {"stride below element", a.p(), 2, 3, 1, tvkStsStrideErr},
        {"zero width", a.p(), 4, 0, 1, tvkStsSizeErr},
        {"zero count", a.p(), 4, 3, 0, tvkStsCountErr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tvkmMul_mata_32f(c.src, a.s0, a.s1, c.stride2, c.width, 3, a.p(), a.s0, a.s1, 4,
                                   c.width, 3, a.p(), a.s0, a.s1, 4, c.count),
                  c.expected);
    }
}

// T x T^T of the lower-triangular 1..6 matrix, the decomposition set-up.
TEST(MulMataDecomposition, TriangleTimesItsTranspose) {
    TestArray<Tvk64f> t(TestArray<Tvk64f>::Standard, 3, 3, 1, 8, 0);
    TestArray<Tvk64f> d(TestArray<Tvk64f>::Standard, 3, 3, 1, 8, 3);
    double v = 1;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= r; ++c) t.set(0, r, c, v++);
    ASSERT_EQ(tvkmMul_mata_64f(t.p(), t.s0, t.s1, t.s2, 3, 3, t.p(), t.s0, t.s1, t.s2, 3, 3, d.p(), d.s0,
                               d.s1, d.s2, 1),
              0);
    const double expected[3][3] = {{1, 2, 4}, {2, 13, 23}, {4, 23, 77}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(d.get(0, r, c), expected[r][c]);
}

}  // namespace
