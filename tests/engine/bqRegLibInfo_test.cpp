#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bqRegLibInfo.h"

namespace {

std::vector<std::string> lines(bqStringList const* list)
{
    std::vector<std::string> all;
    if (list)
        for (bqString const& s : *list)
            all.push_back(s.c_str());
    return all;
}

TEST(bqRegLibInfo, DropsRepeatedLinesAndKeepsOrder)
{
    int const before = g_pLibInfoList ? g_pLibInfoList->count() : 0;
    EXPECT_TRUE(bqRegLibInfo("tvkm, 1.0 (test), Jan 1 2026"));
    ASSERT_NE(nullptr, g_pLibInfoList);
    EXPECT_FALSE(bqRegLibInfo("tvkm, 1.0 (test), Jan 1 2026"));
    EXPECT_TRUE(bqRegLibInfo("tvkcore, 1.0 (test), Jan 1 2026"));
    EXPECT_FALSE(bqRegLibInfo("tvkm, 1.0 (test), Jan 1 2026"));

    std::vector<std::string> const all = lines(g_pLibInfoList);
    ASSERT_EQ(static_cast<size_t>(before + 2), all.size());
    EXPECT_EQ("tvkm, 1.0 (test), Jan 1 2026", all[before]);
    EXPECT_EQ("tvkcore, 1.0 (test), Jan 1 2026", all[before + 1]);
}

TEST(bqRegLibFunc, EmptyNameIsRefusedAndRepeatsAreKept)
{
    if (g_pLibFuncList == nullptr) {
        EXPECT_FALSE(bqRegLibFunc(""));
        EXPECT_EQ(nullptr, g_pLibFuncList) << "an empty name does not create the list";
    }
    int const before = g_pLibFuncList ? g_pLibFuncList->count() : 0;
    EXPECT_TRUE(bqRegLibFunc("tvkmAdd_mm_32f"));
    EXPECT_TRUE(bqRegLibFunc("tvkmAdd_mm_32f"));
    EXPECT_FALSE(bqRegLibFunc(""));
    ASSERT_NE(nullptr, g_pLibFuncList);
    EXPECT_EQ(before + 2, g_pLibFuncList->count());
}

} // namespace
