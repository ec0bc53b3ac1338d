#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/zqmGenerators.h"
#include "data/zqmMatrice.h"
#include "engine/bqTest.h"
#include "support/bqMalloc.h"
#include "tests/common/mallocBlocks.h"
#include "tests/common/streamCapture.h"

namespace {

bool isRegistered(void* block)
{
    int size = 0;
    void* owner = nullptr;
    for (void* p = bqMallocFirst(&size, &owner); p; p = bqMallocNext(&size, &owner))
        if (p == block)
            return true;
    return false;
}

std::string g14(double x)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%14.6g", x);
    return buf;
}

struct StrideRow {
    zqmLayout layout;
    zqType type;
    int width, height, count, minStride;
    int stride0, stride1, stride2, bytes, pointers;
};

const StrideRow kStrides[] = {
    {zqmLayoutStd, zqType32f, 3, 3, 1, 0, 192, 64, 4, 192, 0},
    {zqmLayoutStd, zqType32f, 3, 1, 10, 8, 64, 64, 8, 640, 0},
    {zqmLayoutStd, zqType64f, 20, 10, 1, 0, 1920, 192, 8, 1920, 0},
    {zqmLayoutP, zqType32f, 4, 4, 10, 0, 4, 256, 64, 1024, 16},
    {zqmLayoutP, zqType64f, 3, 2, 20, 16, 16, 960, 320, 1920, 6},
    {zqmLayoutP, zqType64f, 3, 3, 1, 0, 8, 192, 64, 576, 9},
    {zqmLayoutL, zqType64f, 5, 4, 3, 0, 256, 64, 8, 768, 3},
    {zqmLayoutL, zqType32f, 17, 2, 2, 0, 256, 128, 4, 512, 2},
    {zqmLayoutUndef, zqType32f, 2, 2, 2, 0, 128, 64, 4, 256, 0},
};

TEST(ZqmMatrice, StridesSizesAndPointerArrays)
{
    for (const StrideRow& r : kStrides) {
        SCOPED_TRACE(testing::Message()
            << "layout " << r.layout << " " << r.width << "x" << r.height << " count " << r.count);
        zqmMatrice m(r.type, r.layout);
        ASSERT_TRUE(m.createMatrice(r.width, r.height, r.count, r.minStride, -1));
        EXPECT_EQ(m.m_stride0, r.stride0);
        EXPECT_EQ(m.m_stride1, r.stride1);
        EXPECT_EQ(m.m_stride2, r.stride2);
        EXPECT_EQ(m.size(), r.bytes);
        EXPECT_EQ(m.m_length, r.bytes / zqTypeBytes(r.type));
        bool is32f = r.type == zqType32f;
        EXPECT_EQ(m.m_pData32f, is32f ? m.m_pData : nullptr);
        EXPECT_EQ(m.m_pData64f, is32f ? nullptr : m.m_pData);
        if (r.pointers == 0) {
            EXPECT_EQ(m.m_ptrArray, nullptr);
            continue;
        }
        ASSERT_NE(m.m_ptrArray, nullptr);
        EXPECT_EQ((void*)m.m_ptrArray32f, is32f ? (void*)m.m_ptrArray : nullptr);
        EXPECT_EQ((void*)m.m_ptrArray64f, is32f ? nullptr : (void*)m.m_ptrArray);
        int size = 0;
        void* owner = (void*)1;
        ASSERT_TRUE(bqMallocInfo(m.m_ptrArray, &size, &owner));
        EXPECT_EQ(size, r.pointers * 8);
        EXPECT_EQ(owner, nullptr);
        char* base = static_cast<char*>(m.m_pData);
        if (r.layout == zqmLayoutL) {
            for (int k = 0; k < r.count; ++k)
                EXPECT_EQ(m.m_ptrArray[k], base + k * r.stride0) << k;
        } else {
            for (int row = 0; row < r.height; ++row)
                for (int col = 0; col < r.width; ++col)
                    EXPECT_EQ(m.m_ptrArray[row * r.width + col], base + row * r.stride1 + col * r.stride2);
        }
    }
}

TEST(ZqmMatrice, DataIsUniformRandomOverTheWholeBlock)
{
    zqmMatrice m(zqType64f, zqmLayoutStd);
    zqVector::m_seed = 7;
    ASSERT_TRUE(m.createMatrice(3, 3, 1, 0, -1));
    zqVector v(zqType64f);
    ASSERT_TRUE(v.createVector(m.m_length, -1));
    zqVector::m_seed = 7;
    v.setRandom(-1000, 1000);
    EXPECT_EQ(std::memcmp(m.m_pData, v.m_pData, m.size()), 0);
    EXPECT_EQ(m.getValue(0, 0, 0), -548.0098221451053);
}

TEST(ZqmMatrice, ElementAddressingPerLayout)
{
    zqmMatrice p(zqType32f, zqmLayoutP);
    ASSERT_TRUE(p.createMatrice(3, 2, 4, 0, -1));
    p.setValue(2, 1, 3, 42.5);
    char* at = static_cast<char*>(p.m_pData) + 3 * p.m_stride0 + 1 * p.m_stride1 + 2 * p.m_stride2;
    EXPECT_EQ(p.getPointerAt(2, 1, 3), at);
    float f;
    std::memcpy(&f, at, 4);
    EXPECT_EQ(f, 42.5f);
    EXPECT_EQ(p.getValue(2, 1, 3), 42.5);
    // Through the pointer array: element (2,1) of matrix 3.
    std::memcpy(&f, reinterpret_cast<char*>(p.m_ptrArray32f[1 * 3 + 2]) + 3 * 4, 4);
    EXPECT_EQ(f, 42.5f);

    zqmMatrice v(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(v.createMatrice(5, 1, 2, 0, -1));
    v.setValue(4, 1, -3);
    EXPECT_EQ(v.getValue(4, 1), -3);
    EXPECT_EQ(v.getValue(4, 0, 1), -3);
}

TEST(ZqmMatrice, Descriptions)
{
    struct {
        zqType type;
        zqmLayout layout;
        int w, h, count, minStride;
        const char* text;
    } rows[] = {
        {zqType32f, zqmLayoutP, 4, 4, 10, 0, "mMatrixArray 32f_P size=4x4 count=10 stride0=4"},
        {zqType64f, zqmLayoutStd, 5, 1, 1, 0, "mVector 64f length=5 stride2=8"},
        {zqType32f, zqmLayoutL, 3, 3, 1, 0, "mMatrix 32f_L size=3x3 stride2=4"},
        {zqType32f, zqmLayoutStd, 3, 1, 10, 8, "mVectorArray 32f length=3 count=10 stride2=8"},
        {zqType64f, zqmLayoutUndef, 2, 3, 1, 0, "mMatrix 64f size=2x3 stride2=8"},
    };
    for (auto& r : rows) {
        zqmMatrice m(r.type, r.layout);
        ASSERT_TRUE(m.createMatrice(r.w, r.h, r.count, r.minStride, -1));
        EXPECT_STREQ(m.objectInfo().c_str(), r.text);
    }
}

TEST(ZqmMatrice, DataTextOneRowPerLine)
{
    zqmMatrice m(zqType32f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(2, 2, 2, 0, -1));
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                m.setValue(c, r, k, 10 * k + 2 * r + c);
    std::string expected = g14(0) + g14(1) + "\n" + g14(2) + g14(3) + "\n\n" + g14(10) + g14(11) + "\n"
        + g14(12) + g14(13) + "\n";
    EXPECT_EQ(std::string(m.getString().c_str()), expected);

    // Spaced elements print one by one, still one row per line.
    zqmMatrice s(zqType32f, zqmLayoutStd);
    ASSERT_TRUE(s.createMatrice(2, 2, 2, 8, -1));
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                s.setValue(c, r, k, 10 * k + 2 * r + c);
    EXPECT_EQ(std::string(s.getString().c_str()), expected);
}

TEST(ZqmMatrice, PointerLayoutTextListsOnePositionPerLine)
{
    for (int minStride : {0, 8}) {
        zqmMatrice m(zqType32f, zqmLayoutP);
        ASSERT_TRUE(m.createMatrice(2, 2, 3, minStride, -1));
        for (int k = 0; k < 3; ++k)
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    m.setValue(c, r, k, 100 * r + 10 * c + k);
        std::string expected = g14(0) + g14(1) + g14(2) + "\n" + g14(10) + g14(11) + g14(12) + "\n\n"
            + g14(100) + g14(101) + g14(102) + "\n" + g14(110) + g14(111) + g14(112) + "\n";
        EXPECT_EQ(std::string(m.getString().c_str()), expected) << minStride;
    }
    // A single P matrix prints like a standard one.
    zqmMatrice one(zqType32f, zqmLayoutP);
    ASSERT_TRUE(one.createMatrice(2, 1, 1, 0, -1));
    one.setValue(0, 0, 0, 1);
    one.setValue(1, 0, 0, 2);
    EXPECT_EQ(std::string(one.getString().c_str()), g14(1) + g14(2) + "\n");
}

TEST(ZqmMatrice, StreamWritesOnlyAtAnActiveLevel)
{
    zqmMatrice m(zqType32f, zqmLayoutStd);
    ASSERT_TRUE(m.createMatrice(1, 1, 1, 0, -1));
    m.setValue(0, 0, 0, 5);
    OstrmCapture out(1);
    g_ostrm << msgData << m << msgEnd;
    EXPECT_EQ(out.text(), "");
    g_ostrm << msgError << m << msgEnd;
    EXPECT_EQ(out.text(), g14(5) + "\n");
}

TEST(ZqmMatrice, DeleteAndInitReleaseDataAndPointerArray)
{
    int before = blockCount();
    zqmMatrice m(zqType64f, zqmLayoutL);
    ASSERT_TRUE(m.createMatrice(3, 3, 4, 0, -1));
    void** ptrs = m.m_ptrArray;
    EXPECT_EQ(blockCount(), before + 2);
    m.deleteMatrice();
    EXPECT_EQ(blockCount(), before);
    EXPECT_EQ(m.m_pData, nullptr);
    EXPECT_EQ(m.m_ptrArray, nullptr);
    EXPECT_EQ(m.m_pData64f, nullptr);
    EXPECT_EQ(m.m_ptrArray64f, nullptr);
    EXPECT_EQ(m.m_width, 3);
    EXPECT_EQ(m.m_count, 4);
    EXPECT_FALSE(isRegistered(ptrs));

    // init straight after create must not leave the pointer array behind.
    ASSERT_TRUE(m.createMatrice(3, 3, 4, 0, -1));
    ptrs = m.m_ptrArray;
    m.init(zqType32f, zqmLayoutP);
    EXPECT_EQ(blockCount(), before);
    EXPECT_FALSE(isRegistered(ptrs));
    EXPECT_EQ(m.m_ptrArray, nullptr);
    EXPECT_EQ(m.m_layout, zqmLayoutP);
    EXPECT_EQ(m.m_elemType, zqType32f);
    EXPECT_EQ(m.m_width, 0);
    EXPECT_EQ(m.m_count, 1);
    EXPECT_EQ(m.m_stride0, 0);

    // Creating again replaces the old pointer array instead of leaking it.
    ASSERT_TRUE(m.createMatrice(2, 2, 2, 0, -1));
    ASSERT_TRUE(m.createMatrice(2, 2, 2, 0, -1));
    EXPECT_EQ(blockCount(), before + 2);
}

TEST(ZqmMatrice, FailedAllocationsLeaveNoData)
{
    int before = blockCount();
    OstrmCapture out(1);
    zqmMatrice empty(zqType32f, zqmLayoutStd);
    EXPECT_FALSE(empty.createMatrice(0, 3, 1, 0, -1));
    EXPECT_EQ(out.text(), "-- Memory error: can't allocate 0 bytes\n");
    EXPECT_EQ(empty.m_pData, nullptr);

    // A pointer array too large to allocate: the data block is given back.
    zqmMatrice p(zqType32f, zqmLayoutP);
    EXPECT_FALSE(p.createMatrice(300000000, 1, 1, 0, 64, 0, -1));
    EXPECT_EQ(p.m_pData, nullptr);
    EXPECT_EQ(p.m_pData32f, nullptr);
    EXPECT_EQ(p.m_ptrArray, nullptr);
    EXPECT_EQ(p.m_ptrArray32f, nullptr);
    EXPECT_EQ(blockCount(), before);
}

TEST(ZqmMatrice, TransposeInPlaceAndIntoAnother)
{
    zqmMatrice a(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(a.createMatrice(3, 2, 2, 0, -1));
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                a.setValue(c, r, k, 100 * k + 10 * r + c);
    zqmMatrice b(zqType64f, zqmLayoutP);
    ASSERT_TRUE(b.createMatrice(3, 2, 2, 0, -1));
    b.setData(SET_ZERO, 0, 0);
    TransposeMatrix(a, b);
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(b.getValue(c, r, k), a.getValue(r, c, k));
    EXPECT_EQ(b.getValue(2, 0, 0), 0);  // outside the leading square
    TransposeMatrix(a, a);
    EXPECT_EQ(a.getValue(1, 0, 1), 110);
    EXPECT_EQ(a.getValue(0, 1, 1), 101);
    EXPECT_EQ(a.getValue(2, 1, 0), 12);  // untouched
}

TEST(ZqmMatrice, OversizedGeometryIsRefusedWithItsByteCount)
{
    int before = blockCount();
    struct {
        zqmLayout layout;
        int w, h, count;
        const char* bytes;
    } rows[] = {
        {zqmLayoutStd, 1000000, 1000, 1, "4000000000"}, {zqmLayoutP, 1000, 1000, 1000000, "4000000000000"},
        {zqmLayoutL, INT_MAX, INT_MAX, INT_MAX, nullptr},  // beyond 64 bits
    };
    for (auto const& row : rows) {
        zqmMatrice m(zqType32f, row.layout);
        ASSERT_TRUE(m.createMatrice(2, 2, 2, 0, -1));  // replaced data goes too
        OstrmCapture out(1);
        EXPECT_FALSE(m.createMatrice(row.w, row.h, row.count, 0, -1));
        EXPECT_EQ(m.m_ptrArray, nullptr);
        EXPECT_EQ(m.m_pData, nullptr);
        std::string text = out.text();
        if (row.bytes) {
            EXPECT_EQ(text, std::string("-- Memory error: can't allocate ") + row.bytes + " bytes\n");
        } else {
            EXPECT_EQ(text.rfind("-- Memory error: can't allocate ", 0), 0u) << text;
            EXPECT_NE(text.find(" bytes\n"), std::string::npos) << text;
        }
    }
    EXPECT_EQ(blockCount(), before);
}

TEST(ZqmMatrice, TransposeIntoSmallerDestinationStaysInside)
{
    // A 4 x 4 source into a 3-column, 2-row destination of two matrices:
    // rows 2 and 3 of the source's square would land in dst's second
    // matrix, and a third source matrix beyond dst's block.
    zqmMatrice src(zqType64f, zqmLayoutStd), dst(zqType64f, zqmLayoutStd);
    ASSERT_TRUE(src.createMatrice(4, 4, 3, 0, -1));
    ASSERT_TRUE(dst.createMatrice(3, 2, 2, 0, -1));
    dst.setData(SET_CONST, -5, 0);
    TransposeMatrix(src, dst);
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                double expect = c < 2 ? src.getValue(r, c, k) : -5.0;
                EXPECT_EQ(dst.getValue(c, r, k), expect) << k << " " << r << " " << c;
            }
    // The row padding is not written either.
    for (int i = 0; i < dst.m_length; ++i) {
        int inRow = (i * 8) % dst.m_stride1 / 8;
        if (inRow >= 2) {
            EXPECT_EQ(dst.getIndex(i), -5.0) << i;
        }
    }
}

TEST(ZqmMatrice, GeneratorMembersForwardToTheGenerators)
{
    zqmMatrice a(zqType64f, zqmLayoutL), b(zqType64f, zqmLayoutL);
    ASSERT_TRUE(a.createMatrice(4, 4, 2, 0, -1));
    ASSERT_TRUE(b.createMatrice(4, 4, 2, 0, -1));
    auto same = [&] {
        for (int k = 0; k < 2; ++k)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if (a.getValue(c, r, k) != b.getValue(c, r, k))
                        return false;
        return true;
    };
    zqmMatrice& ra = a;  // through the virtual table
    ASSERT_TRUE(ra.setOrthogonalMatrice());
    ASSERT_TRUE(setOrthogonalMatrice(b));
    EXPECT_TRUE(same());
    ASSERT_TRUE(ra.setGeneralOrthogonalMatrice());
    ASSERT_TRUE(setGeneralOrthogonalMatrice(b));
    EXPECT_TRUE(same());
    ASSERT_TRUE(ra.setCondDiagonalMatrice(1, 10, 5));
    ASSERT_TRUE(setCondDiagonalMatrice(b, 1, 10, 5));
    EXPECT_TRUE(same());
    ASSERT_TRUE(ra.setConditionalMatrice(1, 10, 0, 3));
    ASSERT_TRUE(setConditionalMatrice(b, 1, 10, 0, 3));
    EXPECT_TRUE(same());

    zqmMatrice wide(zqType32f, zqmLayoutStd);
    ASSERT_TRUE(wide.createMatrice(3, 2, 1, 0, -1));
    double before = wide.getValue(1, 1, 0);
    EXPECT_FALSE(wide.setOrthogonalMatrice());
    EXPECT_EQ(wide.getValue(1, 1, 0), before);
}

}  // namespace
