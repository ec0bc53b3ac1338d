// The bench's operands at fixed offsets from a page boundary.
#include "bench/ratio/placed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

using namespace eigenRatio;

namespace {

size_t intoPage(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % kPage;
}

// Wherever the heap stands, each input lies at its slot's offset with its
// values, the output at its own, all apart in the low twelve bits; a
// block longer than a page stays whole.
TEST(BenchPlacedOperands, EachSlotAtItsOwnOffsetFromAPage)
{
    std::vector<void*> noise;
    for (size_t bytes : {24, 100, 5000})
        noise.push_back(std::malloc(bytes));
    Operands<double> in = {{1.5, 2.5, 3.5}, std::vector<double>(2 * kPage / sizeof(double), -1.0)};
    Placed<double> out(9, kOutputSlot);
    for (void* p : noise)
        std::free(p);

    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(intoPage(in[0].data()), pageOffset(0));
    EXPECT_EQ(intoPage(in[1].data()), pageOffset(1));
    EXPECT_EQ(intoPage(out.data()), pageOffset(kOutputSlot));
    EXPECT_EQ(std::set<size_t>({pageOffset(0), pageOffset(1), pageOffset(2), pageOffset(kOutputSlot)}).size(), 4u);
    EXPECT_EQ(std::vector<double>(in[0].begin(), in[0].end()), std::vector<double>({1.5, 2.5, 3.5}));
    ASSERT_EQ(in[1].size(), 2 * kPage / sizeof(double));
    EXPECT_EQ(in[1][in[1].size() - 1], -1.0);
    EXPECT_EQ(out[8], 0.0);

    // What the cases' calls hold on to survives the move into the case.
    const double* first = in[0].data();
    Operands<double> moved = std::move(in);
    EXPECT_EQ(moved[0].data(), first);
}

}  // namespace
