#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/bqReg.h"
#include "data/zqmHotList.h"
#include "zqmTestSupport.h"

namespace {

const bqStringList* registeredHotList() { return g_pHotList; }

class ZqmHotList : public ZqmFixture {
protected:
    void SetUp() override
    {
        ZqmFixture::SetUp();
        bqSessionLink::hotList = registeredHotList;
    }
};

TEST_F(ZqmHotList, SevenNamesRegisteredInOrder)
{
    ASSERT_NE(g_pHotList, nullptr);
    std::vector<std::string> names;
    for (bqString const& s : *g_pHotList)
        names.push_back(s.c_str());
    const std::vector<std::string> expected = {
        "tvkmAdd_vava_32f",        "tvkmCholeskyBackSubst_mva_32f", "tvkmCrossProduct_vav_32f",
        "tvkmDotProduct_vava_32f", "tvkmInvert_ma_32f",             "tvkmMul_mam_32f",
        "tvkmMul_mva_32f"};
    EXPECT_EQ(names, expected);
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
        {"tvkmMul_mam_32f", 5, 6, 250, false},   // not square
        {"tvkmMul_mam_32f", 2, 2, 250, false},
        {"tvkmMul_mva_32f", 6, 6, 250, true},
        {"tvkmAdd_vava_64f", 4, 1, 250, false},  // not on the list
        {"tvkmMul_mm_32f", 4, 4, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.width) + "x" +
                     std::to_string(row.height) + " count " + std::to_string(row.count));
        ProbeTest test(row.name, 2);
        test.parseFunction();
        gm_width = gm_length = gm_widthHeight = row.width;
        gm_height = row.height;
        gm_count = row.count;
        EXPECT_EQ(test.isHotLine(), row.hot);
    }
}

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

} // namespace
