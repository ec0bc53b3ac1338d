// The trace in all five forms and both element types against a plain sum
// of the diagonal, in every layout, with odd strides and misaligned data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "operandFixture.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

template <class T> class Trace : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(Trace, ElementTypes);

// Single and SingleP take one matrix; Array, ArrayP and ArrayL take count matrices.
enum Form { Single, SingleP, Array, ArrayP, ArrayL };

template <class T> struct Calls;
// Maps a Form onto the matching tvkmTrace entry point for the element suffix, passing the
// TestArray's strides; the _P and _L forms take a.pa() with an offset of 0.
#define TRACE_CALLS(T, sfx)                                                          \
    template <> struct Calls<T> {                                                    \
        static TvkStatus call(Form f, TestArray<T>& a, int n, T* dst, int count)     \
        {                                                                            \
            switch (f) {                                                             \
            case Single:                                                             \
                return tvkmTrace_m_##sfx(a.p(), a.s1, a.s2, n, dst);                 \
            case SingleP:                                                            \
                return tvkmTrace_m_##sfx##_P(a.pa(), 0, n, dst);                     \
            case Array:                                                              \
                return tvkmTrace_ma_##sfx(a.p(), a.s0, a.s1, a.s2, n, dst, count);   \
            case ArrayP:                                                             \
                return tvkmTrace_ma_##sfx##_P(a.pa(), 0, a.s0, n, dst, count);       \
            default:                                                                 \
                return tvkmTrace_ma_##sfx##_L(a.pa(), 0, a.s1, a.s2, n, dst, count); \
            }                                                                        \
        }                                                                            \
    };
TRACE_CALLS(Tvk32f, 32f)
TRACE_CALLS(Tvk64f, 64f)

typename TestArray<Tvk32f>::Layout layoutOf(Form f)
{
    // PerElement for the P forms, PerMatrix for ArrayL, Standard otherwise; the value comes from
    // Tvk32f's Layout enum and is converted for each T where it is used.
    return f == SingleP || f == ArrayP ? TestArray<Tvk32f>::PerElement
        : f == ArrayL                  ? TestArray<Tvk32f>::PerMatrix
                                       : TestArray<Tvk32f>::Standard;
}

TYPED_TEST(Trace, EveryFormAgainstThePlainSumOfTheDiagonal)
{
    using T = TypeParam;
    const struct {
        int n, count, shift;
    } sizes[] = {{1, 1, 0}, {3, 2, 1}, {4, 3, 3}, {10, 5, 5}, {20, 2, 7}};
    for (Form f : {Single, SingleP, Array, ArrayP, ArrayL})
        for (const auto& s : sizes) {
            // The single forms always get one matrix, whatever count the size row asks for.
            const int count = f == Single || f == SingleP ? 1 : s.count;
            SCOPED_TRACE(::testing::Message() << "form " << f << " n " << s.n << " count " << count);
            const int e = int(sizeof(T)) + 3;  // odd element stride
            TestArray<T> a(typename TestArray<T>::Layout(layoutOf(f)), s.n, s.n, count, e, s.shift);
            // The seed mixes n and the form, so each combination gets different data; n = 4 with
            // ArrayP gives 31.
            a.fillRandom(unsigned(s.n * 7 + f));
            // Results are contiguous from a misaligned start; one more
            // element must stay untouched.
            std::vector<unsigned char> out((count + 1) * sizeof(T) + 1, 0xAB);
            // dst starts one byte into the buffer; for count 3 doubles the buffer is 4 * 8 + 1 =
            // 33 bytes, results fill bytes 1 to 24 and bytes 25 to 32 stay 0xAB.
            T* dst = reinterpret_cast<T*>(out.data() + 1);
            // A status of 0 is required.
            ASSERT_EQ(Calls<T>::call(f, a, s.n, dst, count), 0);
            for (int k = 0; k < count; ++k) {
                double want = 0;
                for (int i = 0; i < s.n; ++i)
                    want += a.get(k, i, i);
                T got;
                // Read through memcpy because dst is misaligned.
                std::memcpy(&got, out.data() + 1 + k * sizeof(T), sizeof got);
                // The relative tolerance is 1e-5 for 4-byte elements and 1e-12 for 8-byte ones.
                EXPECT_NEAR(got, want, (sizeof(T) == 4 ? 1e-5 : 1e-12) * (1 + std::fabs(want))) << k;
            }
            // Each byte past the last result must keep its 0xAB fill.
            for (size_t b = 1 + count * sizeof(T); b < out.size(); ++b)
                EXPECT_EQ(out[b], 0xAB);
        }
}

// The standard-layout forms with the source in each operand form: every
// compile-time order and a larger one.
TYPED_TEST(Trace, FastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    for (Form f : {Single, Array})
        for (int n : {2, 3, 4, 5, 6, 7}) {
            const int count = f == Single ? 1 : 3;
            SCOPED_TRACE(::testing::Message() << "form " << f << " n " << n);
            expectFastFormsAgree<T>([&](OperandForm form) {
                auto src = standardOperand<T>(form, n, n, count);
                // The destination is a run of count single results.
                auto dst = standardOperand<T>(OperandForm::Run, 1, 1, count);
                fillHarnessLike(*src, unsigned(n));
                EXPECT_EQ(callRaisingOnlyInexact([&] { return Calls<T>::call(f, *src, n, dst->p(), count); }),
                    tvkStsNoErr);
                return dst;
            });
        }
}

TYPED_TEST(Trace, DegenerateArgumentsGetAStatus)
{
    using T = TypeParam;
    TestArray<T> a(TestArray<T>::Standard, 3, 3, 2, sizeof(T), 1);
    // The P forms are given a per-element source, the others a standard one.
    TestArray<T> p(TestArray<T>::PerElement, 3, 3, 2, sizeof(T), 1);
    T dst[2];
    struct Case {
        const char* what;
        Form form;
        TestArray<T>* src;
        int n, count;
        TvkStatus want;
    } cases[] = {
        {"zero size", Single, &a, 0, 1, tvkStsSizeErr},
        {"negative size", Array, &a, -3, 2, tvkStsSizeErr},
        {"zero size P", SingleP, &p, 0, 1, tvkStsSizeErr},
        {"zero count", Array, &a, 3, 0, tvkStsCountErr},
        {"negative count P", ArrayP, &p, 3, -1, tvkStsCountErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Calls<T>::call(c.form, *c.src, c.n, dst, c.count), c.want);
    }
    // A null destination with an otherwise valid call must give a null-pointer error.
    EXPECT_EQ(Calls<T>::call(Single, a, 3, nullptr, 1), tvkStsNullPtrErr);
}

}  // namespace
