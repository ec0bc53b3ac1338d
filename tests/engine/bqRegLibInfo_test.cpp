/*
 * Checks the process-wide registration lists for library lines and function names, which are
 * created by the first accepted entry. A repeated library line is refused and kept only once, in
 * first-seen order. A repeated function name is accepted and stored again, while an empty name is
 * refused. The lists outlive each case, so every count is taken relative to the size found before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bqRegLibInfo.h"

namespace {

// A null list yields an empty vector.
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
    // The list lives for the whole process: lines of their own per pass keep
    // the case independent of repeats and of other cases.
    static int pass = 0;
    // The pass counter makes each line new per run, so the first-time registrations return true
    // even when the case is repeated; on pass 1 the tag is " (test 1), Jan 1 2026".
    std::string const tag = " (test " + std::to_string(++pass) + "), Jan 1 2026";
    std::string const m = "tvkm, 1.0" + tag;
    std::string const core = "tvkcore, 1.0" + tag;

    // Entries from earlier cases stay, so the new lines are found from this index on.
    int const before = g_pLibInfoList ? g_pLibInfoList->count() : 0;
    EXPECT_TRUE(bqRegLibInfo(m.c_str()));
    ASSERT_NE(nullptr, g_pLibInfoList);
    EXPECT_FALSE(bqRegLibInfo(m.c_str()));
    EXPECT_TRUE(bqRegLibInfo(core.c_str()));
    EXPECT_FALSE(bqRegLibInfo(m.c_str()));

    std::vector<std::string> const all = lines(g_pLibInfoList);
    ASSERT_EQ(static_cast<size_t>(before + 2), all.size());
    EXPECT_EQ(m, all[before]);
    EXPECT_EQ(core, all[before + 1]);
}

TEST(bqRegLibFunc, EmptyNameIsRefusedAndRepeatsAreKept)
{
    // The rule that an empty name creates no list can only be checked while the list does not
    // exist yet.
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

}  // namespace
