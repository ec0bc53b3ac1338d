// Matrix-vector and by-constant products against plain references, every
// function stamped from the family's row table: every layout, W != H,
// transposed matrices, strides above the element size, misaligned data,
// count > 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "operandFixture.h"
#include "standardForms.h"
#include "tvkm.h"

namespace {

template <class T> using Array = std::unique_ptr<TestArray<T>>;

// One call's operands: a source (matrix or vector), a second source (vector
// or constants), the destination, the sizes passed and the count.
template <class T> struct Operands {
    Array<T> a, b, d;
    int width = 0, height = 0, len = 0, count = 1;
};

enum class Form { MatrixVector, MatrixConstant, VectorConstant };

template <class T> struct Function {
    std::string name;
    Form form;
    bool transposed, arrayA, arrayB;
    typename TestArray<T>::Layout layoutA, layoutB, layoutD;
    TvkStatus (*call)(Operands<T>&);
};

#define MV_FUNCTION(T, sfx, descr, KA, KB, KD, lay, form, ...)                                        \
    Function<T>{"tvkmMul_" #descr "_" #sfx TA_SFX_##lay, form, TA_IS_TRANSPOSED(KA), TA_IS_ARRAY(KA), \
        TA_IS_ARRAY(KB), TestArray<T>::TA_LAYOUT(KA, lay), TestArray<T>::TA_LAYOUT(KB, lay),          \
        TestArray<T>::TA_LAYOUT(KD, lay),                                                             \
        [](Operands<T>& o) { return TVKM_NAME(Mul, descr, sfx, lay)(__VA_ARGS__ TA_COUNT(KD, o.count)); }},
#define MV_MULV(T, sfx, descr, KA, KB, KD, lay)                                                      \
    MV_FUNCTION(T, sfx, descr, KA, KB, KD, lay, Form::MatrixVector, TA_ARGS(KA, lay, *o.a), o.width, \
        o.height, TA_ARGS(KB, lay, *o.b), o.len, TA_ARGS(KD, lay, *o.d))
#define MV_MULCM(T, sfx, descr, KA, KB, KD, lay)                                              \
    MV_FUNCTION(T, sfx, descr, KA, KB, KD, lay, Form::MatrixConstant, TA_ARGS(KA, lay, *o.a), \
        TA_ARGS(KB, lay, *o.b), TA_ARGS(KD, lay, *o.d), o.width, o.height)
#define MV_MULCV(T, sfx, descr, KA, KB, KD, lay)                                              \
    MV_FUNCTION(T, sfx, descr, KA, KB, KD, lay, Form::VectorConstant, TA_ARGS(KA, lay, *o.a), \
        TA_ARGS(KB, lay, *o.b), TA_ARGS(KD, lay, *o.d), o.len)

template <class T> std::vector<Function<T>> functions()
{
    std::vector<Function<T>> all;
#define TVKM_MULV(descr, a, b, d, lay) TA_STAMP(T, all, MV_MULV, descr, a, b, d, lay)
#define TVKM_MULCM(descr, a, b, d, lay) TA_STAMP(T, all, MV_MULCM, descr, a, b, d, lay)
#define TVKM_MULCV(descr, a, b, d, lay) TA_STAMP(T, all, MV_MULCV, descr, a, b, d, lay)
#include "tvkm/mulvec.def"
#undef TVKM_MULV
#undef TVKM_MULCM
#undef TVKM_MULCV
    return all;
}

constexpr double kUntouched = 7.0;

// Operands as the benchmark shapes them.  Matrix x vector: A stored W x H,
// x of W (H when transposed) elements, the result at the start of a vector
// of max(W, H).  Matrix x constant: A stored W x H (H x W when transposed),
// the W x H result at the start of a max(W, H) square.  Vector x constant:
// x and the result of len = W elements.  build makes each (operandsAt,
// operandsIn).
template <class T, class Build>
Operands<T> shapeOperands(const Function<T>& f, int W, int H, int count, Build build)
{
    Operands<T> o;
    o.width = W;
    o.height = H;
    o.count = count;
    const int na = f.arrayA ? count : 1, nb = f.arrayB ? count : 1;
    const int nd = f.arrayA || f.arrayB ? count : 1;
    const int n = std::max(W, H);
    switch (f.form) {
    case Form::MatrixVector:
        o.len = f.transposed ? H : W;
        o.a = build(f.layoutA, W, H, na, 0);
        o.b = build(f.layoutB, o.len, 1, nb, 1);
        o.d = build(f.layoutD, n, 1, nd, 2);
        break;
    case Form::MatrixConstant:
        o.a = f.transposed ? build(f.layoutA, H, W, na, 0) : build(f.layoutA, W, H, na, 0);
        o.b = build(f.layoutB, 1, 1, nb, 1);
        o.d = build(f.layoutD, n, n, nd, 2);
        break;
    case Form::VectorConstant:
        o.len = W;
        o.a = build(f.layoutA, W, 1, na, 0);
        o.b = build(f.layoutB, 1, 1, nb, 1);
        o.d = build(f.layoutD, W, 1, nd, 2);
        break;
    }
    return o;
}

template <class T>
Operands<T> makeOperands(const Function<T>& f, int W, int H, int count, int elemStride, int shift)
{
    Operands<T> o = shapeOperands(f, W, H, count, operandsAt<T>(elemStride, shift));
    fillAll(*o.d, kUntouched);
    return o;
}

// The expected element (k, r, c) of the destination, or kUntouched outside
// the result.
template <class T> double expected(const Function<T>& f, const Operands<T>& o, int k, int r, int c)
{
    const TestArray<T>& a = *o.a;
    const TestArray<T>& b = *o.b;
    const int ka = f.arrayA ? k : 0, kb = f.arrayB ? k : 0;
    switch (f.form) {
    case Form::MatrixVector: {
        const int length = f.transposed ? o.width : o.height;
        if (r != 0 || c >= length)
            return kUntouched;
        double sum = 0;
        for (int l = 0; l < o.len; ++l)
            sum += double(f.transposed ? a.get(ka, l, c) : a.get(ka, c, l)) * b.get(kb, 0, l);
        return sum;
    }
    case Form::MatrixConstant:
        if (r >= o.height || c >= o.width)
            return kUntouched;
        return double(b.get(kb, 0, 0)) * (f.transposed ? a.get(ka, c, r) : a.get(ka, r, c));
    case Form::VectorConstant:
        return double(b.get(kb, 0, 0)) * a.get(ka, 0, c);
    }
    return kUntouched;
}

template <class T> void expectResult(const Function<T>& f, const Operands<T>& o)
{
    for (int k = 0; k < o.d->count; ++k)
        for (int r = 0; r < o.d->height; ++r)
            for (int c = 0; c < o.d->width; ++c) {
                const double want = expected(f, o, k, r, c);
                ASSERT_NEAR(o.d->get(k, r, c), want, 1e-4 * (1 + std::fabs(want)))
                    << k << "," << r << "," << c;
            }
}

template <class T> class MulVec : public ::testing::Test {
};
using ElementTypes = ::testing::Types<Tvk32f, Tvk64f>;
TYPED_TEST_SUITE(MulVec, ElementTypes);

TYPED_TEST(MulVec, EveryFunctionMatchesItsReference)
{
    using T = TypeParam;
    // W < H (the tc/tac storage case), W > H, square; strides above the
    // element size; data misaligned by single bytes; count > 1.
    const struct {
        int width, height, count, extraStride, shift;
    } cases[] = {{10, 20, 3, 3, 1}, {20, 10, 2, 1, 3}, {4, 4, 2, 0, 5}, {3, 5, 1, 8, 7}};
    for (const Function<T>& f : functions<T>())
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << f.name << " " << c.width << "x" << c.height << " count "
                                              << c.count << " stride +" << c.extraStride);
            Operands<T> o
                = makeOperands(f, c.width, c.height, c.count, int(sizeof(T)) + c.extraStride, c.shift);
            o.a->fillRandom(21);
            o.b->fillRandom(22);
            ASSERT_EQ(f.call(o), tvkStsNoErr);
            expectResult(f, o);
        }
}

TYPED_TEST(MulVec, SizesThatDoNotFitAreRefusedBeforeAnyWrite)
{
    using T = TypeParam;
    for (const Function<T>& f : functions<T>()) {
        SCOPED_TRACE(f.name);
        std::vector<void (*)(Operands<T>&)> spoilers
            = {[](Operands<T>& o) { o.width = 0; }, [](Operands<T>& o) { o.height = -1; }};
        if (f.form != Form::MatrixConstant)
            spoilers = {[](Operands<T>& o) { o.len = 0; }};
        // A vector length that is not the matrix's inner side.
        if (f.form == Form::MatrixVector)
            spoilers.push_back([](Operands<T>& o) { o.len -= 1; });
        for (auto spoil : spoilers) {
            Operands<T> o = makeOperands(f, 4, 6, 2, int(sizeof(T)), 1);
            o.a->fillRandom(1);
            o.b->fillRandom(2);
            spoil(o);
            EXPECT_EQ(f.call(o), tvkStsSizeErr);
            EXPECT_TRUE(allEqual(*o.d, kUntouched));
        }
        if (f.arrayA || f.arrayB) {
            Operands<T> o = makeOperands(f, 3, 3, 1, int(sizeof(T)), 0);
            o.count = 0;
            EXPECT_EQ(f.call(o), tvkStsCountErr);
        }
    }
}

TYPED_TEST(MulVec, HarnessDataRaisesNoFlagButInexact)
{
    using T = TypeParam;
    for (const Function<T>& f : functions<T>()) {
        SCOPED_TRACE(f.name);
        Operands<T> o = makeOperands(f, 20, 10, 3, int(sizeof(T)), 1);
        fillHarnessLike(*o.a, 5);
        fillHarnessLike(*o.b, 6);
        TvkStatus status = tvkStsErr;
        EXPECT_EQ(unexpectedFlags([&] { status = f.call(o); }), 0);
        EXPECT_EQ(status, tvkStsNoErr);
    }
}

// The fast paths do the generic kernel's arithmetic: the results agree
// exactly, and nothing but the destination's elements is written.
TYPED_TEST(MulVec, PackedFastPathsAgreeWithTheGenericKernel)
{
    using T = TypeParam;
    expectStandardRowsAgree<T>(
        functions<T>(), [](const Function<T>& f, const FastPathCase& c, OperandForm form) {
            Operands<T> o = shapeOperands(f, c.width, c.height, c.count, operandsIn<T>(form));
            fillHarnessLike(*o.a, 41);
            fillHarnessLike(*o.b, 42);
            return o;
        });
}

}  // namespace
