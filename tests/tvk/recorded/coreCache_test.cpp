// The core library's largest cache on recorded processors of either vendor.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fakeCpu.h"
#include "tvkcore.h"

using namespace fake;

namespace {

// The laptop processor of the other vendor without its topology
// extensions: 0x8000001D is reserved then, whatever it answers.
std::vector<FakeLeaf> withoutTopologyExtensions(std::vector<FakeLeaf> leaves)
{
    for (FakeLeaf& l : leaves)
        if (l.leaf == 0x80000001u)
            l.ecx &= ~EXT_ECX_TOPOLOGY;
    return leaves;
}

}  // namespace

TEST(CoreCache, DeterministicLeafOfEitherVendorBeforeTheOlderExtendedLeaves)
{
    const struct {
        const char* what;
        std::vector<FakeLeaf> leaves;
        int bytes;
    } cases[] = {
        {"Kelvo: leaf 4", kelvoLaptopLeaves(), KELVO_LAPTOP_L3},
        {"other vendor: 0x8000001D, the L3 of one core complex", amdLaptopLeaves(), AMD_LAPTOP_L3},
        {"other vendor without topology extensions: 0x80000006, the package's L3",
            withoutTopologyExtensions(amdLaptopLeaves()), int(AMD_LAPTOP_PACKAGE_L3_KB << 10)},
        // 1016 units of 512 KB, as that server names its L3.
        {"virtual server without 0x8000001D: 0x80000006", amdLikeLeaves(), 1016 * (512 << 10)},
    };
    for (const auto& c : cases) {
        FakeCpu cpu(c.leaves, 0x7);
        int bytes = -1;
        EXPECT_EQ(tvkGetMaxCacheSizeB(&bytes), tvkStsNoErr) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
    }
}
