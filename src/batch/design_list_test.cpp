/*
 * Checks the order in which a DesignGrid numbers the combinations of six inputs, and what size it
 * reports when their product no longer fits 64 bits.
 */
#include "batch/design_list.h"

#include <gtest/gtest.h>

#include <limits>

namespace hene {
namespace {

DesignGrid grid(const char* D, const char* R1, const char* R2, const char* L, const char* Lr,
                const char* G) {
  return DesignGrid({SweepValues::parse(D, "--D"), SweepValues::parse(R1, "--R1"),
                     SweepValues::parse(R2, "--R2"), SweepValues::parse(L, "--L"),
                     SweepValues::parse(Lr, "--Lr"), SweepValues::parse(G, "--G")});
}

// 2 * 1 * 1 * 1 * 2 * 3 = 12 designs. Index 7 is 1 * 6 + 0 * 3 + 1: the second D, the first Lr and
// the second G, so 2, 6, 9.
TEST(DesignGrid, EveryCombinationDSlowestGFastest) {
  const DesignGrid designs = grid("1,2", "3", "4", "5", "6,7", "8,9,10");
  ASSERT_EQ(designs.size(), 12u);
  EXPECT_EQ(designs.sweptInputs(), (std::vector<int>{0, 4, 5}));
  const float expected[12][3] = {{1, 6, 8},  {1, 6, 9},  {1, 6, 10}, {1, 7, 8},
                                 {1, 7, 9},  {1, 7, 10}, {2, 6, 8},  {2, 6, 9},
                                 {2, 6, 10}, {2, 7, 8},  {2, 7, 9},  {2, 7, 10}};
  for (std::uint64_t i = 0; i < 12; ++i) {
    const DesignInputs d = designs.at(i);
    EXPECT_EQ(d.D, expected[i][0]);
    EXPECT_EQ(d.Lr, expected[i][1]);
    EXPECT_EQ(d.G, expected[i][2]);
    EXPECT_EQ(d.R1, 3);
    EXPECT_EQ(d.R2, 4);
    EXPECT_EQ(d.L, 5);
  }
}

TEST(DesignGrid, ACountBeyondSixtyFourBitsIsSaturated) {
  // Two ranges of about 1e15 values each make about 1e30 designs; 64 bits hold about 1.8e19.
  const DesignGrid designs = grid("0:1e15:1", "0:1e15:1", "1", "1", "1", "1");
  EXPECT_EQ(designs.size(), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace hene
