/*
 * Tests the hot list: the registered list holds zqmHotNames in order with no duplicates, and every
 * hot name parses into parts that rebuild it unchanged. The fixture points bqSessionLink::hotList
 * at the registered list so that each ProbeTest consults it. The tests then set the globals
 * gm_width, gm_height, gm_length, gm_widthHeight and gm_count before each isHotLine call, and
 * these globals are the only state the calls share. A line is expected to be hot only for a listed
 * name at a square size from 3 to 6 with count 250.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "session/bqReg.h"
#include "data/zqmGrammar.h"
#include "data/zqmHotList.h"
#include "zqmTestSupport.h"

namespace {

const bqStringList* registeredHotList()
{
    return g_pHotList;
}

class ZqmHotList : public ZqmFixture {
protected:
    // The base fixture is set up first, and then the hook is installed for this test.
    void SetUp() override
    {
        ZqmFixture::SetUp();
        bqSessionLink::hotList = registeredHotList;
    }
};

TEST_F(ZqmHotList, TheTableIsRegisteredInItsOrder)
{
    ASSERT_NE(g_pHotList, nullptr);
    std::vector<std::string> names;
    // The names are copied into std::string so they compare with the char* table element by
    // element.
    for (bqString const& s : *g_pHotList)
        names.push_back(s.c_str());
    EXPECT_EQ(names, std::vector<std::string>(std::begin(zqmHotNames), std::end(zqmHotNames)));
    // A set drops repeated names, so a smaller size means some name appears twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
}

// Every hot name is one a matrix test can be registered under: the grammar
// takes it apart into a library base, known operand objects, a type and a
// layout, and puts it together again unchanged.
TEST_F(ZqmHotList, EveryHotNameIsAMatrixFunctionName)
{
    for (const char* name : zqmHotNames) {
        SCOPED_TRACE(name);
        zqmNameShape shape;
        shape.parse(name);
        const std::string base = shape.m_base.c_str();
        // A match of rfind at position 0 means the base starts with "tvkm".
        EXPECT_EQ(base.rfind("tvkm", 0), 0u);
        EXPECT_GT(base.size(), 4u);
        bqString objects[3];
        getThreeObjects(shape.m_descr, objects);
        std::string joined;
        for (const bqString& object : objects) {
            if (object.isEmpty())
                continue;
            EXPECT_GT(objectToInt(object), 0) << object.c_str();
            joined += object.c_str();
        }
        EXPECT_EQ(joined, shape.m_descr.c_str()) << "the descriptor is made of operand objects only";
        EXPECT_NE(shape.m_type, zqTypeUndef);
        // The parts are joined with underscores, and the layout is appended only when the name has
        // one.
        std::string rebuilt = base + "_" + shape.m_descr.c_str() + "_" + shape.m_typeStr.c_str();
        if (!shape.m_layoutStr.isEmpty())
            rebuilt += std::string("_") + shape.m_layoutStr.c_str();
        EXPECT_EQ(rebuilt, name);
    }
}

// The hot-line rule for every name of the table: small square sizes (or
// lengths) at the largest default count, nothing else, and never for a name
// off the list.
TEST_F(ZqmHotList, EveryHotNameHasHotLinesOnlyAtSmallSizes)
{
    for (const char* name : zqmHotNames) {
        SCOPED_TRACE(name);
        ProbeTest test(name, 2);
        test.parseFunction();
        auto hotAt = [&](int width, int height, int count) {
            // Vectors use the length and a height of 1; matrices use width and height.
            gm_width = gm_length = gm_widthHeight = width;
            gm_height = test.m_isVector ? 1 : height;
            gm_count = count;
            return test.isHotLine();
        };
        for (int size = 3; size <= 6; ++size)
            EXPECT_TRUE(hotAt(size, size, 250)) << "size " << size;
        EXPECT_FALSE(hotAt(2, 2, 250));
        EXPECT_FALSE(hotAt(7, 7, 250));
        // A count below 250 must turn the line off only for names that take a count.
        if (test.m_useCount) {
            EXPECT_FALSE(hotAt(4, 4, 50));
        }
        if (!test.m_isVector) {
            EXPECT_FALSE(hotAt(4, 5, 250));
        }

        // Every hot name is a 32f name, and its 64f twin must never be hot.
        std::string twin = name;
        twin.replace(twin.find("_32f"), 4, "_64f");
        ProbeTest other(twin.c_str(), 2);
        other.parseFunction();
        gm_width = gm_length = gm_widthHeight = gm_height = 4;
        gm_count = 250;
        EXPECT_FALSE(other.isHotLine()) << twin;
    }
}

TEST_F(ZqmHotList, HotLinesAreSmallSquareSizesAtCount250)
{
    struct Row {
        const char* name;
        int width, height, count;
        bool hot;
    };
    const Row rows[] = {
        {"tvkmAdd_vava_32f", 6, 1, 250, true},
        {"tvkmAdd_vava_32f", 3, 1, 250, true},
        {"tvkmAdd_vava_32f", 10, 1, 250, false},
        {"tvkmAdd_vava_32f", 6, 1, 50, false},
        {"tvkmInvert_ma_32f", 4, 4, 250, true},
        {"tvkmInvert_ma_32f", 4, 4, 10, false},
        {"tvkmMul_mam_32f", 5, 6, 250, false},  // not square
        {"tvkmMul_mam_32f", 2, 2, 250, false},
        {"tvkmMul_mva_32f", 6, 6, 250, true},
        {"tvkmAdd_vava_64f", 4, 1, 250, false},  // not on the list
        {"tvkmMul_mm_32f", 4, 4, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.width) + "x"
            + std::to_string(row.height) + " count " + std::to_string(row.count));
        ProbeTest test(row.name, 2);
        test.parseFunction();
        gm_width = gm_length = gm_widthHeight = row.width;
        gm_height = row.height;
        gm_count = row.count;
        EXPECT_EQ(test.isHotLine(), row.hot);
    }
}

// canStart comes before the loop and flushStart after it. For each of the 64 default combinations,
// setMatriceParms must run before isHotLine reads the globals, and eight of the combinations are
// hot.
TEST_F(ZqmHotList, DefaultParametersGiveFourHotLinesPerStride)
{
    ProbeTest test("tvkmMul_mam_32f", 2);
    test.canStart();
    int hot = 0;
    int rows = forEachCombination(test, [&] {
        test.setMatriceParms();
        hot += test.isHotLine() ? 1 : 0;
    });
    test.flushStart();
    EXPECT_EQ(rows, 64);
    EXPECT_EQ(hot, 8);
}

}  // namespace
