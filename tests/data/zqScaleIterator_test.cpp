/*
 * Checks the scale-factor iterator. `init` reads a function name and, only when its descriptor
 * marks it scaled, names the parameter ScaleFactor and walks the given factors or the default run
 * 0, 1, 2, -1. For any other name it yields a single 0 under an empty name. The `steps` helper
 * drives `firstValue`/`nextValue` the way a caller would, and a last case ties the iterator's
 * column to the engine's shared parameter-column count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/zqScaleIterator.h"
#include "engine/bqTest.h"

namespace {

// Collects every value the iterator produces, starting with `firstValue` and continuing with
// `nextValue` until either reports false. It stops at 20 values so that an iterator which never
// ends still fails the comparison instead of hanging.
std::vector<int> steps(zqScaleIterator& it)
{
    std::vector<int> v;
    for (bool ok = it.firstValue(); ok && v.size() < 20; ok = it.nextValue())
        v.push_back(it.value());
    return v;
}

}  // namespace

TEST(ZqScaleIterator, ScaledFunctionsStepTheirFactors)
{
    struct {
        const char* name;
        bool scaled;
    } rows[] = {
        {"tvkiAdd_8u_C1RSfs", true},
        {"tvkiMul_16s_C3IRSfs", true},
        {"tvksDiv_32s_Fix", true},
        {"tvkiAdd_32f_C1R", false},
        {"tvkiSfsAdd_32f_C1R", false},  // only the descriptor counts
        {"tvkmAdd_mm_32f", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        zqScaleIterator it;
        it.init(r.name);
        // Only the descriptor decides this flag: "tvkiSfsAdd_32f_C1R" carries "Sfs" in its base
        // name but is not scaled.
        EXPECT_EQ(it.m_isScaled, r.scaled);
        if (r.scaled) {
            EXPECT_STREQ(it.m_name.c_str(), "ScaleFactor");
            EXPECT_STREQ(it.m_description.c_str(), "ScaleFactor");
            EXPECT_EQ(steps(it), (std::vector<int>{0, 1, 2, -1}));
        } else {
            // One combination under no name: nothing asked, nothing shown.
            EXPECT_STREQ(it.m_name.c_str(), "");
            EXPECT_EQ(steps(it), (std::vector<int>{0}));
        }
        // Scaled or not, the iterator is an input parameter with no flags.
        EXPECT_TRUE(it.m_input);
        EXPECT_EQ(it.m_flags, 0);
    }
}

TEST(ZqScaleIterator, GivenFactorsReplaceTheDefaults)
{
    zqScaleIterator it;
    // Given factors replace the default run completely and keep their order. The cases below cover
    // two factors, six factors and a single negative one.
    it.init("tvkiAdd_8u_C1RSfs", 3, 5);
    EXPECT_EQ(steps(it), (std::vector<int>{3, 5}));
    it.init("tvkiAdd_8u_C1RSfs", 6, 5, 4, 3, 2, 1);
    EXPECT_EQ(steps(it), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    it.init("tvkiAdd_8u_C1RSfs", -2);
    EXPECT_EQ(steps(it), (std::vector<int>{-2}));
    // Not scaled: the factors are not used.
    it.init("tvkiAdd_8u_C1R", 3, 5, 7);
    // For a name that is not scaled, the three factors are dropped and the single unnamed 0
    // remains.
    EXPECT_EQ(steps(it), (std::vector<int>{0}));
    EXPECT_STREQ(it.m_name.c_str(), "");
    // Re-declared again: the old values are gone.
    it.init("tvkiAdd_8u_C1RSfs");
    EXPECT_EQ(steps(it), (std::vector<int>{0, 1, 2, -1}));
}

TEST(ZqScaleIterator, ColumnIsTheLastParameterColumn)
{
    // The column count is a static shared by every test, so it is saved here and restored at the
    // end.
    int saved = bqTest::m_numParmsColm;
    bqTest::m_numParmsColm = 9;
    zqScaleIterator it;
    // The column is the count minus one: 9 gives 8, and 12 gives 11.
    EXPECT_EQ(it.colmIndex(), 8);
    bqTest::m_numParmsColm = 12;
    EXPECT_EQ(it.colmIndex(), 11);
    bqTest::m_numParmsColm = saved;
}
