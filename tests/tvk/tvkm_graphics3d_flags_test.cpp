// Every 3D and trace function on the data the benchmark builds (random in
// [-1000, 1000), the affine and 4x4 product sources in [1, 1000)) raises no
// floating-point flag but inexact: the timing tool checks the status words
// after every measurement.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "tvkm.h"

namespace {

// A block of random floats (or doubles) starting one byte past alignment.
template <class T> struct Block {
    // The bytes behind the block: n elements plus one spare byte for the offset start.
    std::vector<unsigned char> raw;
    Block(int n, double lo, double hi, unsigned seed) : raw(n * sizeof(T) + 1)
    {
        // Each block has its own seed, so runs are repeatable and the operands differ from one
        // another.
        std::mt19937 g(seed);
        // Values are drawn as double in [lo, hi) and then narrowed to T.
        std::uniform_real_distribution<double> d(lo, hi);
        for (int i = 0; i < n; ++i) {
            const T v = T(d(g));
            // Every value is stored with memcpy because the target address is one byte off a T
            // boundary.
            std::memcpy(raw.data() + 1 + i * sizeof(T), &v, sizeof v);
        }
    }
    // The returned pointer is misaligned for T. Every function under test receives operands at
    // such addresses.
    T* p() { return reinterpret_cast<T*>(raw.data() + 1); }
};

TEST(Graphics3dFlags, HarnessDataRaisesNothingButInexact)
{
    // count is 250. Each float block holds 16 * 250 = 4000 elements; each double block holds 400 *
    // 250 = 100000.
    const int count = 250;
    // Sources as the suites build them: up to 4x4 per operand, arrays of
    // count vectors 16 elements apart, count matrices of 20x20 for the trace.
    std::vector<Block<float>> f;
    for (unsigned s = 0; s < 5; ++s)
        f.emplace_back(16 * count, -1000, 1000, 100 + s);
    // Strictly positive sources for AffineTransform3DH and Mul_mm4x4, per the ranges in the file's
    // opening comment.
    Block<float> pos1(16 * count, 1, 1000, 200), pos2(16 * count, 1, 1000, 201);
    // The destination starts out holding ordinary numbers in [0, 1).
    Block<float> out(16 * count, 0, 1, 300);
    Block<double> d64(400 * count, -1000, 1000, 400), out64(400 * count, 0, 1, 401);
    // All calls write into the same destination d. Each call simply overwrites what the previous
    // one left.
    Tvk32f *a = f[0].p(), *b = f[1].p(), *c = f[2].p(), *e = f[3].p(), *d = out.p();
    // The pointer tables are filled only after calls is built. The lambdas capture by reference,
    // so they see the filled tables when they run.
    const Tvk32f* pa32[400];
    const Tvk64f* pa64[400];
    // Receives IsIdentity's answer. Its value is not checked; only the status and the flags are.
    int answer = 0;
    // The strided arguments stay inside the blocks. The AffineTransform arrays write count / 4 =
    // 62 vectors 256 bytes apart: 62 * 256 = 15872 bytes, within 16000. Trace ma 32f reads 10
    // matrices 1600 bytes apart, exactly 16000 bytes. Trace ma 64f reads 250 matrices 3200 bytes
    // apart, 800000 bytes, which is all of d64.
    const std::vector<std::pair<const char*, std::function<TvkStatus()>>> calls = {
        {"IsIdentity", [&] { return tvkmIsIdentity_m4_32f(a, &answer); }},
        {"Project", [&] { return tvkmProject_m4v3_32f(a, b, c, e, d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"Project a",
            [&] { return tvkmProject_m4v3a_32f(a, b, c, e, 64, d, 64, count, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"Unproject", [&] { return tvkmUnproject_m4v3_32f(a, b, c, e, d, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"Unproject a",
            [&] { return tvkmUnproject_m4v3a_32f(a, b, c, e, 64, d, 64, count, 0.5f, 0.5f, 0.1f, 0.9f); }},
        {"AffineTransform3DH",
            [&] { return tvkmAffineTransform3DH_mva_32f(a, 64, 8, pos1.p(), 64, 8, d, 64, 8, count); }},
        {"Mul_mm4x4", [&] { return tvkmMul_mm4x4_32f(pos1.p(), pos2.p(), d); }},
        {"Len v2", [&] { return tvkmLen_v2_32f(a, d); }},
        {"Len v3", [&] { return tvkmLen_v3_32f(a, d); }},
        {"Len v4", [&] { return tvkmLen_v4_32f(a, d); }},
        {"LenSqr v2", [&] { return tvkmLenSqr_v2_32f(a, d); }},
        {"LenSqr v3", [&] { return tvkmLenSqr_v3_32f(a, d); }},
        {"LenSqr v4", [&] { return tvkmLenSqr_v4_32f(a, d); }},
        {"MulC v2", [&] { return tvkmMulC_v2_32f(a, d, 0.7f); }},
        {"MulC v3", [&] { return tvkmMulC_v3_32f(a, d, 0.7f); }},
        {"MulC v4", [&] { return tvkmMulC_v4_32f(a, d, 0.7f); }},
        {"Normalize v2", [&] { return tvkmNormalize_v2_32f(a, d); }},
        {"Normalize v3", [&] { return tvkmNormalize_v3_32f(a, d); }},
        {"Normalize v4", [&] { return tvkmNormalize_v4_32f(a, d); }},
        {"Transpose", [&] { return tvkmTranspose_m4_32f(a, d); }},
        {"RotationAxis", [&] { return tvkmRotationAxis_v3m4_32f(a, d, 0.01f); }},
        {"DotProduct v2", [&] { return tvkmDotProduct_v2_32f(a, b, d); }},
        {"DotProduct v3", [&] { return tvkmDotProduct_v3_32f(a, b, d); }},
        {"DotProduct v4", [&] { return tvkmDotProduct_v4_32f(a, b, d); }},
        {"Add v2", [&] { return tvkmAdd_v2_32f(a, b, d); }},
        {"Add v3", [&] { return tvkmAdd_v3_32f(a, b, d); }},
        {"Add v4", [&] { return tvkmAdd_v4_32f(a, b, d); }},
        {"Sub v2", [&] { return tvkmSub_v2_32f(a, b, d); }},
        {"Sub v3", [&] { return tvkmSub_v3_32f(a, b, d); }},
        {"Sub v4", [&] { return tvkmSub_v4_32f(a, b, d); }},
        {"MulTranspose", [&] { return tvkmMulTranspose_m4_32f(a, b, d); }},
        {"Min v2", [&] { return tvkmMin_v2_32f(a, b, d); }},
        {"Min v3", [&] { return tvkmMin_v3_32f(a, b, d); }},
        {"Min v4", [&] { return tvkmMin_v4_32f(a, b, d); }},
        {"Max v2", [&] { return tvkmMax_v2_32f(a, b, d); }},
        {"Max v3", [&] { return tvkmMax_v3_32f(a, b, d); }},
        {"Max v4", [&] { return tvkmMax_v4_32f(a, b, d); }},
        {"Lerp v2", [&] { return tvkmInterpolationLinear_v2_32f(a, b, d, 0.5f); }},
        {"Lerp v3", [&] { return tvkmInterpolationLinear_v3_32f(a, b, d, 0.5f); }},
        {"Lerp v4", [&] { return tvkmInterpolationLinear_v4_32f(a, b, d, 0.5f); }},
        {"Cross v2", [&] { return tvkmCrossProduct_v2_32f(a, b, d); }},
        {"Cross v3", [&] { return tvkmCrossProduct_v3_32f(a, b, d); }},
        {"AffineTransform v2", [&] { return tvkmAffineTransform_m4v2_32f(a, b, d); }},
        {"AffineTransform v3", [&] { return tvkmAffineTransform_m4v3_32f(a, b, d); }},
        {"AffineTransform v4", [&] { return tvkmAffineTransform_m4v4_32f(a, b, d); }},
        {"AffineTransform v2a", [&] { return tvkmAffineTransform_m4v2a_32f(a, b, 64, d, 256, count / 4); }},
        {"AffineTransform v3a", [&] { return tvkmAffineTransform_m4v3a_32f(a, b, 64, d, 256, count / 4); }},
        {"AffineTransform v4a", [&] { return tvkmAffineTransform_m4v4a_32f(a, b, 64, d, 256, count / 4); }},
        {"Coord v2", [&] { return tvkmAffineTransformCoord_m4v2_32f(a, b, d); }},
        {"Coord v3", [&] { return tvkmAffineTransformCoord_m4v3_32f(a, b, d); }},
        {"Coord v2a", [&] { return tvkmAffineTransformCoord_m4v2a_32f(a, b, 64, d, 256, count / 4); }},
        {"Coord v3a", [&] { return tvkmAffineTransformCoord_m4v3a_32f(a, b, 64, d, 256, count / 4); }},
        {"Normal v2", [&] { return tvkmAffineTransformNormal_m4v2_32f(a, b, d); }},
        {"Normal v3", [&] { return tvkmAffineTransformNormal_m4v3_32f(a, b, d); }},
        {"Normal v2a", [&] { return tvkmAffineTransformNormal_m4v2a_32f(a, b, 64, d, 256, count / 4); }},
        {"Normal v3a", [&] { return tvkmAffineTransformNormal_m4v3a_32f(a, b, 64, d, 256, count / 4); }},
        {"BaryCentric v2", [&] { return tvkmBaryCentric_v2_32f(a, b, c, d, 0.3f, 0.3f); }},
        {"BaryCentric v3", [&] { return tvkmBaryCentric_v3_32f(a, b, c, d, 0.3f, 0.3f); }},
        {"BaryCentric v4", [&] { return tvkmBaryCentric_v4_32f(a, b, c, d, 0.3f, 0.3f); }},
        {"Cross v4", [&] { return tvkmCrossProduct_v4_32f(a, b, c, d); }},
        {"LookAtRH", [&] { return tvkmLookAtRH_m4_32f(a, b, c, d); }},
        {"LookAtLH", [&] { return tvkmLookAtLH_m4_32f(a, b, c, d); }},
        {"Hermite v2", [&] { return tvkmHermite_v2_32f(a, b, c, e, d, 0.3f); }},
        {"Hermite v3", [&] { return tvkmHermite_v3_32f(a, b, c, e, d, 0.3f); }},
        {"Hermite v4", [&] { return tvkmHermite_v4_32f(a, b, c, e, d, 0.3f); }},
        {"CatmullRom v2", [&] { return tvkmInterpolationCatmullRom_v2_32f(a, b, c, e, d, 0.3f); }},
        {"CatmullRom v3", [&] { return tvkmInterpolationCatmullRom_v3_32f(a, b, c, e, d, 0.3f); }},
        {"CatmullRom v4", [&] { return tvkmInterpolationCatmullRom_v4_32f(a, b, c, e, d, 0.3f); }},
        {"Trace m 32f", [&] { return tvkmTrace_m_32f(a, 80, 4, 20, d); }},
        {"Trace m 32f P", [&] { return tvkmTrace_m_32f_P(pa32, 0, 20, d); }},
        {"Trace ma 32f", [&] { return tvkmTrace_ma_32f(a, 1600, 80, 4, 20, d, 10); }},
        {"Trace ma 32f P", [&] { return tvkmTrace_ma_32f_P(pa32, 0, 4, 20, d, 10); }},
        {"Trace ma 32f L", [&] { return tvkmTrace_ma_32f_L(pa32, 0, 80, 4, 20, d, 10); }},
        {"Trace m 64f", [&] { return tvkmTrace_m_64f(d64.p(), 160, 8, 20, out64.p()); }},
        {"Trace m 64f P", [&] { return tvkmTrace_m_64f_P(pa64, 0, 20, out64.p()); }},
        {"Trace ma 64f", [&] { return tvkmTrace_ma_64f(d64.p(), 3200, 160, 8, 20, out64.p(), count); }},
        {"Trace ma 64f P", [&] { return tvkmTrace_ma_64f_P(pa64, 0, 8, 20, out64.p(), count); }},
        {"Trace ma 64f L", [&] { return tvkmTrace_ma_64f_L(pa64, 0, 160, 8, 20, out64.p(), count); }},
    };
    // The pointer arrays: per element of a 20x20 matrix (P), per matrix (L)
    // for the first entries; both stay inside the blocks.
    for (int i = 0; i < 400; ++i) {
        // Entries are 10 floats apart. The last one, a + 3990, is still inside a's 4000 floats.
        // For L, matrix 9 starts at a + 90 and ends 399 floats later.
        pa32[i] = a + i * 10;
        // Entries are 250 doubles apart; the last is d64 + 99750 of 100000. For L, matrix 249
        // starts at 62250 and spans 399 doubles.
        pa64[i] = d64.p() + i * count;
    }
    for (const auto& call : calls) {
        SCOPED_TRACE(call.first);
        // Flags are cleared first, so any flag found afterwards was raised by this call alone.
        std::feclearexcept(FE_ALL_EXCEPT);
        const TvkStatus status = call.second();
        // Inexact is masked out; every other flag counts.
        const int flags = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT);
        // Flags are cleared again, so nothing carries into the next call or into other tests.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(status, tvkStsNoErr);
        // The message names each flag separately, so a failure shows which one was raised.
        EXPECT_EQ(flags, 0) << "invalid " << bool(flags & FE_INVALID) << " divbyzero "
                            << bool(flags & FE_DIVBYZERO) << " overflow " << bool(flags & FE_OVERFLOW)
                            << " underflow " << bool(flags & FE_UNDERFLOW);
    }
}

}  // namespace
