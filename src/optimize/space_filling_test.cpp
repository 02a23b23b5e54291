/*
 * Checks that latinHypercube fills each slice once per axis, repeats itself for a seed and
 * shuffles its axes independently.
 */
#include "optimize/space_filling.h"

#include <gtest/gtest.h>

#include <set>

namespace hene {
namespace {

TEST(LatinHypercubeTest, EverySliceOfEveryAxisHoldsOnePoint) {
  for (const std::uint64_t count : {1u, 2u, 7u, 100u}) {
    const auto points = latinHypercube(count, 3, 11);
    ASSERT_EQ(points.size(), count);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      std::set<std::uint64_t> slices;
      for (const std::vector<double>& point : points) {
        ASSERT_EQ(point.size(), 3u);
        ASSERT_GE(point[axis], 0.0);
        ASSERT_LT(point[axis], 1.0);
        // Scaling back and truncating recovers the slice: 0.625 of 4 points is slice 2. A set
        // drops repeats, so a shared slice shows as a smaller size.
        slices.insert(std::uint64_t(point[axis] * double(count)));
      }
      EXPECT_EQ(slices.size(), count) << count << " points, axis " << axis;
    }
  }
}

TEST(LatinHypercubeTest, TheSameSeedTheSamePointsAnotherSeedOthers) {
  EXPECT_EQ(latinHypercube(50, 4, 3), latinHypercube(50, 4, 3));
  EXPECT_NE(latinHypercube(50, 4, 3), latinHypercube(50, 4, 4));
  // The axes are shuffled apart: no axis repeats another's order.
  const auto points = latinHypercube(50, 2, 3);
  std::size_t same = 0;
  for (const std::vector<double>& point : points) {
    same += std::uint64_t(point[0] * 50) == std::uint64_t(point[1] * 50);
  }
  // Independent shuffles of 50 agree about once on average, while identical orders would agree 50
  // times.
  EXPECT_LT(same, 10u);
  EXPECT_TRUE(latinHypercube(0, 3, 1).empty());
}

}  // namespace
}  // namespace hene
