// The matrix-vector and by-constant suite: its 86 registrations in their
// interleaved order, the parameters per form, the move of the
// transposition onto the vector, operand shapes and divisors, and the
// argument lists its wrappers hand the library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/suites/suiteProbe.h"
#include "tvkm.h"

namespace {

// Matrix forms: four shapes (mv, tv, mc, tc) with two layouts and eight with three make 32 names
// per type, with the type as the outer loop. Vector forms: 11 names per type, with the type as the
// inner loop, as in tvkmMul_vc_32f, tvkmMul_vc_64f, tvkmMul_vc_32f_P. Together 64 + 22 = 86.
std::vector<std::string> matrixVectorNames()
{
    const struct {
        const char* shape;
        std::vector<const char*> layouts;
    } matrixForms[] = {
        {"mv", {"", "_P"}},
        {"tv", {"", "_P"}},
        {"mva", {"", "_P", "_L"}},
        {"tva", {"", "_P", "_L"}},
        {"mav", {"", "_P", "_L"}},
        {"tav", {"", "_P", "_L"}},
        {"mava", {"", "_P", "_L"}},
        {"tava", {"", "_P", "_L"}},
        {"mc", {"", "_P"}},
        {"tc", {"", "_P"}},
        {"mac", {"", "_P", "_L"}},
        {"tac", {"", "_P", "_L"}},
    };
    const struct {
        const char* shape;
        std::vector<const char*> layouts;
    } vectorForms[] = {
        {"vc", {"", "_P"}}, {"vac", {"", "_P", "_L"}}, {"vaca", {"", "_P", "_L"}}, {"vca", {"", "_P", "_L"}}};
    std::vector<std::string> names;
    // The matrix forms per type, then the vector forms with the types
    // alternating per layout.
    for (const char* type : {"32f", "64f"})
        for (const auto& f : matrixForms)
            for (const char* layout : f.layouts)
                names.push_back(std::string("tvkmMul_") + f.shape + "_" + type + layout);
    for (const auto& f : vectorForms)
        for (const char* layout : f.layouts)
            for (const char* type : {"32f", "64f"})
                names.push_back(std::string("tvkmMul_") + f.shape + "_" + type + layout);
    return names;
}

using MatrixVectorSuite = SuiteFixture;

TEST_F(MatrixVectorSuite, RegistersTheEightySixFunctionsInOrderWithTheirClass)
{
    // Same registration check as the matrix product, with class zqmTest_Mul_mv and the same unit
    // and last argument.
    expectRegistrations("p_mmulvc_qx", matrixVectorNames(), "zqmTest_Mul_mv", "cpMac", 2);
}

// Matrix forms take "size" and vector forms "length". The stride rule is that of the matrix
// product: stride2 for standard and _L forms, none for single _P forms, stride0 for array _P
// forms.
TEST_F(MatrixVectorSuite, ParametersFollowTheForm)
{
    const struct {
        const char* function;
        std::vector<std::string> parameters;
    } cases[] = {
        {"tvkmMul_mv_32f", {"size", "", "stride2"}},
        {"tvkmMul_tc_64f", {"size", "", "stride2"}},
        {"tvkmMul_tv_32f_P", {"size", "", ""}},
        {"tvkmMul_mc_64f_P", {"size", "", ""}},
        {"tvkmMul_tava_32f", {"size", "count", "stride2"}},
        {"tvkmMul_mac_64f_L", {"size", "count", "stride2"}},
        {"tvkmMul_mav_32f_P", {"size", "count", "stride0"}},
        {"tvkmMul_vc_32f", {"length", "", "stride2"}},
        {"tvkmMul_vc_64f_P", {"length", "", ""}},
        {"tvkmMul_vaca_32f_L", {"length", "count", "stride2"}},
        {"tvkmMul_vca_64f_P", {"length", "count", "stride0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(parametersOf(test(c.function)), c.parameters);
    }
}

// For matrix-vector forms a leading "t" ends up as a transposed vector with the matrix
// untransposed. By-constant forms keep the matrix transposed, and "m" forms transpose nothing.
TEST_F(MatrixVectorSuite, TheTranspositionMovesToTheVectorOnEveryStart)
{
    const struct {
        const char* function;
        bool matrixTransposed, vectorTransposed;
    } cases[] = {
        {"tvkmMul_tv_32f", false, true},
        {"tvkmMul_tava_64f_L", false, true},
        {"tvkmMul_mva_32f", false, false},
        {"tvkmMul_tc_32f", true, false},
        {"tvkmMul_tac_64f_P", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        zqmTest& t = test(c.function);
        // parametersOf runs twice on the same test object. If a second start moved the
        // transposition again, the flags would change, so the repeat checks that every start
        // leaves the same result.
        for (int start = 0; start < 2; ++start) {
            parametersOf(t);
            EXPECT_EQ(t.m_isTransposed[0], c.matrixTransposed);
            EXPECT_EQ(t.m_isTransposed[1], c.vectorTransposed);
        }
    }
}

// Divisors are W × H × count for matrix forms and length × count for vector forms. For example, tv
// at 10x20 gives 200, tva_64f_P at 20x10 count 2 gives 400, tava at 20x20 count 250 gives 100000,
// and vca at 80 count 10 gives 800.
TEST_F(MatrixVectorSuite, OperandShapesAndDivisors)
{
    const struct {
        const char* function;
        const char* size;  // "W x H" or a length
        const char* count;
        int src1[3], src2[3], dst[3];  // width, height, count
        double divisor;
    } cases[] = {
        {"tvkmMul_tv_32f", "10x20", "2", {10, 20, 1}, {20, 1, 1}, {20, 20, 1}, 200},
        {"tvkmMul_mv_32f", "10x20", "2", {10, 20, 1}, {10, 1, 1}, {20, 20, 1}, 200},
        {"tvkmMul_tc_32f", "10x20", "2", {20, 10, 1}, {1, 1, 1}, {20, 20, 1}, 200},
        {"tvkmMul_mc_32f", "20x10", "2", {20, 10, 1}, {1, 1, 1}, {20, 20, 1}, 200},
        {"tvkmMul_vca_64f", "80", "10", {80, 1, 1}, {1, 1, 10}, {80, 1, 10}, 800},
        {"tvkmMul_tava_32f", "20x20", "250", {20, 20, 250}, {20, 1, 250}, {20, 20, 250}, 100000},
        {"tvkmMul_tva_64f_P", "20x10", "2", {20, 10, 1}, {10, 1, 2}, {20, 20, 2}, 400},
    };
    // tv at 10x20 gets a 20-element vector (the height) and mv a 10-element one (the width). tc at
    // 10x20 builds its matrix as 20 × 10, the same shape mc gets at 20x10. Matrix-form
    // destinations are n × n, with n the larger side. Constants are 1 × 1, and vca holds count of
    // them.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.function << " " << c.size << " count " << c.count);
        SuiteCombination combination(test(c.function), c.size, c.count, "8");
        ASSERT_TRUE(combination.built());
        const zqmMatrice* objects[] = {&gm_pSrc1, &gm_pSrc2, &gm_pDst};
        const int* shapes[] = {c.src1, c.src2, c.dst};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(objects[i]->m_width, shapes[i][0]) << "object " << i;
            EXPECT_EQ(objects[i]->m_height, shapes[i][1]) << "object " << i;
            EXPECT_EQ(objects[i]->m_count, shapes[i][2]) << "object " << i;
        }
        EXPECT_EQ(test(c.function).getDivisor(), c.divisor);
    }
}

// The worked argument lists, written out as the library calls they stand
// for: sizes W 10, H 20 (so the vector has 20 elements in the "t" forms and
// 10 in the "m" forms), length 10, count 2.
TEST_F(MatrixVectorSuite, WrappersPassTheWorkedArgumentLists)
{
    // By-constant forms pass the constant by value through firstElementOf and place W, H and the
    // count after the destination. Matrix-vector forms place W and H right after operand 1.
    const struct {
        const char* function;
        const char* size;
        std::function<TvkStatus()> direct;
    } cases[] = {
        {"tvkmMul_mva_32f", "10x20",
            [] {
                return tvkmMul_mva_32f(gm_pSrc1.m_pData32f, gm_src1Stride1, gm_src1Stride2, 10, 20,
                    gm_pSrc2.m_pData32f, gm_src2Stride0, gm_src2Stride2, 10, gm_pDst.m_pData32f,
                    gm_dstStride0, gm_dstStride2, 2);
            }},
        {"tvkmMul_mva_32f_P", "10x20",
            [] {
                return tvkmMul_mva_32f_P(gm_pSrc1.m_ptrArray32f, 0, 10, 20, gm_pSrc2.m_ptrArray32f, 0,
                    gm_src2Stride0, 10, gm_pDst.m_ptrArray32f, 0, gm_dstStride0, 2);
            }},
        {"tvkmMul_mva_32f_L", "10x20",
            [] {
                return tvkmMul_mva_32f_L(gm_pSrc1.m_pData32f, gm_src1Stride1, gm_src1Stride2, 10, 20,
                    gm_pSrc2.m_ptrArray32f, 0, gm_src2Stride2, 10, gm_pDst.m_ptrArray32f, 0, gm_dstStride2,
                    2);
            }},
        {"tvkmMul_tv_64f_P", "10x20",
            [] {
                return tvkmMul_tv_64f_P(gm_pSrc1.m_ptrArray64f, 0, 10, 20, gm_pSrc2.m_ptrArray64f, 0, 20,
                    gm_pDst.m_ptrArray64f, 0);
            }},
        {"tvkmMul_mv_64f_P", "10x20",
            [] {
                return tvkmMul_mv_64f_P(gm_pSrc1.m_ptrArray64f, 0, 10, 20, gm_pSrc2.m_ptrArray64f, 0, 10,
                    gm_pDst.m_ptrArray64f, 0);
            }},
        // The square destination is passed as a vector.
        {"tvkmMul_mv_32f", "10x20",
            [] {
                return tvkmMul_mv_32f(gm_pSrc1.m_pData32f, gm_src1Stride1, gm_src1Stride2, 10, 20,
                    gm_pSrc2.m_pData32f, gm_src2Stride2, 10, gm_pDst.m_pData32f, gm_dstStride2);
            }},
        {"tvkmMul_tava_64f", "10x20",
            [] {
                return tvkmMul_tava_64f(gm_pSrc1.m_pData64f, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2,
                    10, 20, gm_pSrc2.m_pData64f, gm_src2Stride0, gm_src2Stride2, 20, gm_pDst.m_pData64f,
                    gm_dstStride0, gm_dstStride2, 2);
            }},
        {"tvkmMul_tav_32f_L", "10x20",
            [] {
                return tvkmMul_tav_32f_L(gm_pSrc1.m_ptrArray32f, 0, gm_src1Stride1, gm_src1Stride2, 10, 20,
                    gm_pSrc2.m_pData32f, gm_src2Stride2, 20, gm_pDst.m_ptrArray32f, 0, gm_dstStride2, 2);
            }},
        {"tvkmMul_tac_64f_L", "10x20",
            [] {
                // This _L form passes the matrix and the destination as pointer arrays with their
                // element strides; the constant still goes by value.
                return tvkmMul_tac_64f_L(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride1, gm_src1Stride2,
                    firstElementOf(gm_pSrc2.m_pData64f), gm_pDst.m_ptrArray64f, 0, gm_dstStride1,
                    gm_dstStride2, 10, 20, 2);
            }},
        {"tvkmMul_tc_32f_P", "10x20",
            [] {
                return tvkmMul_tc_32f_P(gm_pSrc1.m_ptrArray32f, 0, firstElementOf(gm_pSrc2.m_pData32f),
                    gm_pDst.m_ptrArray32f, 0, 10, 20);
            }},
        {"tvkmMul_mac_32f", "10x20",
            [] {
                return tvkmMul_mac_32f(gm_pSrc1.m_pData32f, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2,
                    firstElementOf(gm_pSrc2.m_pData32f), gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride1,
                    gm_dstStride2, 10, 20, 2);
            }},
        {"tvkmMul_vca_32f_P", "10",
            [] {
                // Only the vector and the destination become pointer arrays; the constants stay
                // plain data with stride0 gm_src2Stride0.
                return tvkmMul_vca_32f_P(gm_pSrc1.m_ptrArray32f, 0, gm_pSrc2.m_pData32f, gm_src2Stride0,
                    gm_pDst.m_ptrArray32f, 0, gm_dstStride0, 10, 2);
            }},
        {"tvkmMul_vca_32f_L", "10",
            [] {
                // In vca _L the vector stays plain data with its element stride, while the
                // constants and the destination are pointer arrays.
                return tvkmMul_vca_32f_L(gm_pSrc1.m_pData32f, gm_src1Stride2, gm_pSrc2.m_ptrArray32f, 0,
                    gm_pDst.m_ptrArray32f, 0, gm_dstStride2, 10, 2);
            }},
        {"tvkmMul_vca_32f", "10",
            [] {
                return tvkmMul_vca_32f(gm_pSrc1.m_pData32f, gm_src1Stride2, gm_pSrc2.m_pData32f,
                    gm_src2Stride0, gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride2, 10, 2);
            }},
        {"tvkmMul_vaca_64f_P", "10",
            [] {
                return tvkmMul_vaca_64f_P(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride0, gm_pSrc2.m_pData64f,
                    gm_src2Stride0, gm_pDst.m_ptrArray64f, 0, gm_dstStride0, 10, 2);
            }},
        {"tvkmMul_vc_32f", "10",
            [] {
                // The single by-constant vector form ends with the length 10 and has no count.
                return tvkmMul_vc_32f(gm_pSrc1.m_pData32f, gm_src1Stride2,
                    firstElementOf(gm_pSrc2.m_pData32f), gm_pDst.m_pData32f, gm_dstStride2, 10);
            }},
        {"tvkmMul_vc_32f_P", "10",
            [] {
                return tvkmMul_vc_32f_P(gm_pSrc1.m_ptrArray32f, 0, firstElementOf(gm_pSrc2.m_pData32f),
                    gm_pDst.m_ptrArray32f, 0, 10);
            }},
        {"tvkmMul_mav_64f", "10x20",
            [] {
                return tvkmMul_mav_64f(gm_pSrc1.m_pData64f, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2,
                    10, 20, gm_pSrc2.m_pData64f, gm_src2Stride2, 10, gm_pDst.m_pData64f, gm_dstStride0,
                    gm_dstStride2, 2);
            }},
        {"tvkmMul_tav_64f_P", "10x20",
            [] {
                return tvkmMul_tav_64f_P(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride0, 10, 20,
                    gm_pSrc2.m_ptrArray64f, 0, 20, gm_pDst.m_ptrArray64f, 0, gm_dstStride0, 2);
            }},
        {"tvkmMul_mava_32f_P", "10x20",
            [] {
                return tvkmMul_mava_32f_P(gm_pSrc1.m_ptrArray32f, 0, gm_src1Stride0, 10, 20,
                    gm_pSrc2.m_ptrArray32f, 0, gm_src2Stride0, 10, gm_pDst.m_ptrArray32f, 0, gm_dstStride0,
                    2);
            }},
        {"tvkmMul_tava_32f_L", "10x20",
            [] {
                return tvkmMul_tava_32f_L(gm_pSrc1.m_ptrArray32f, 0, gm_src1Stride1, gm_src1Stride2, 10, 20,
                    gm_pSrc2.m_ptrArray32f, 0, gm_src2Stride2, 20, gm_pDst.m_ptrArray32f, 0, gm_dstStride2,
                    2);
            }},
        {"tvkmMul_mc_64f", "10x20",
            [] {
                return tvkmMul_mc_64f(gm_pSrc1.m_pData64f, gm_src1Stride1, gm_src1Stride2,
                    firstElementOf(gm_pSrc2.m_pData64f), gm_pDst.m_pData64f, gm_dstStride1, gm_dstStride2, 10,
                    20);
            }},
        {"tvkmMul_tac_32f_P", "10x20",
            [] {
                return tvkmMul_tac_32f_P(gm_pSrc1.m_ptrArray32f, 0, gm_src1Stride0,
                    firstElementOf(gm_pSrc2.m_pData32f), gm_pDst.m_ptrArray32f, 0, gm_dstStride0, 10, 20, 2);
            }},
        {"tvkmMul_vac_32f", "10",
            [] {
                return tvkmMul_vac_32f(gm_pSrc1.m_pData32f, gm_src1Stride0, gm_src1Stride2,
                    firstElementOf(gm_pSrc2.m_pData32f), gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride2, 10,
                    2);
            }},
        {"tvkmMul_vac_64f_P", "10",
            [] {
                return tvkmMul_vac_64f_P(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride0,
                    firstElementOf(gm_pSrc2.m_pData64f), gm_pDst.m_ptrArray64f, 0, gm_dstStride0, 10, 2);
            }},
        {"tvkmMul_vaca_32f", "10",
            [] {
                return tvkmMul_vaca_32f(gm_pSrc1.m_pData32f, gm_src1Stride0, gm_src1Stride2,
                    gm_pSrc2.m_pData32f, gm_src2Stride0, gm_pDst.m_pData32f, gm_dstStride0, gm_dstStride2, 10,
                    2);
            }},
        {"tvkmMul_vaca_32f_L", "10",
            [] {
                // Unlike vca _L, the vaca _L form passes the first vector as a pointer array as
                // well.
                return tvkmMul_vaca_32f_L(gm_pSrc1.m_ptrArray32f, 0, gm_src1Stride2, gm_pSrc2.m_ptrArray32f,
                    0, gm_pDst.m_ptrArray32f, 0, gm_dstStride2, 10, 2);
            }},
        {"tvkmMul_vac_64f_L", "10",
            [] {
                return tvkmMul_vac_64f_L(gm_pSrc1.m_ptrArray64f, 0, gm_src1Stride2,
                    firstElementOf(gm_pSrc2.m_pData64f), gm_pDst.m_ptrArray64f, 0, gm_dstStride2, 10, 2);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        zqmTest& t = test(c.function);
        const bool is32f = std::string(c.function).find("32f") != std::string::npos;
        // Count "2" and stride 8 for 32f or 16 for 64f hold in every case; only the size varies,
        // "10x20" or "10", matching the literals in the lambdas.
        SuiteCombination combination(t, c.size, "2", is32f ? "8" : "16");
        ASSERT_TRUE(combination.built());
        expectWrapperPassesTheArgumentsOf(t, c.direct);
    }
}

TEST_F(MatrixVectorSuite, TheConstantIsReadAfreshAtEveryCall)
{
    zqmTest& t = test("tvkmMul_mc_64f");
    SuiteCombination combination(t, "4x4", "2", "8");
    ASSERT_TRUE(combination.built());
    for (double constant : {2.0, -3.0}) {
        // The constant lives in element (0,0,0) of operand 2. Writing 2 and then -3 means a
        // wrapper that kept the first value would fail the second comparison.
        gm_pSrc2.setValue(0, 0, 0, constant);
        // A nonzero status stops the case before the product is compared.
        ASSERT_EQ(t.m_funcCall(), 0);
        EXPECT_EQ(gm_pDst.getValue(1, 2, 0), constant * gm_pSrc1.getValue(1, 2, 0));
    }
}

}  // namespace
