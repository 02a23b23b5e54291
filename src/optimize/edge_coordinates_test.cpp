#include "optimize/edge_coordinates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "batch/sweep_values.h"
#include "optimize/input_box_test_support.h"

namespace hene {
namespace {

using optimize_test::box;

// A short curved resonator: R1 and Lr free, R1 within a factor of ten (a linear scale).
const std::array<const char*, kInputCount> kShortCurved = {"0.2", "0.5:3",  "1000",
                                                           "30",  "35:100", "1"};

// The ratio Lr/R spans the whole box, so at one Lr part of the radius axis
// asks for a radius beyond the box, which is clamped to its end: there the
// point of the design is another, but it gives the same design again.
TEST(EdgeCoordinatesTest, APointComesBackFromItsDesign) {
  const InputBox inputs = box(kShortCurved);
  const EdgeCoordinates frame(inputs, true);
  int inside = 0;
  for (int k = 0; k <= 40; ++k) {
    for (const double v : {0.0, 0.3, 0.5, 1.0}) {
      const double u = k / 40.0;
      const std::vector<double> point = {u, v};
      const DesignInputs design = frame.at(point);
      EXPECT_GE(design.R1, 0.5f);
      EXPECT_LE(design.R1, 3.0f);
      EXPECT_EQ(typedFloat(design.R1), design.R1);
      const std::vector<double> back = frame.pointOf(design);
      ASSERT_EQ(back.size(), 2u);
      EXPECT_NEAR(back[1], v, 1e-6) << u << ", " << v;
      const DesignInputs again = frame.at(back);
      EXPECT_EQ(again.R1, design.R1) << u << ", " << v;
      EXPECT_EQ(again.Lr, design.Lr) << u << ", " << v;
      if (design.R1 == 0.5f || design.R1 == 3.0f) continue;
      ++inside;
      // The radius is rounded as if typed: a few parts in 10^5 of the axis at most.
      EXPECT_NEAR(back[0], u, 1e-4) << u << ", " << v;
    }
  }
  EXPECT_GT(inside, 40);
}

TEST(EdgeCoordinatesTest, TheRadiusAxisIsGFinestNearTheEdge) {
  const InputBox inputs = box(kShortCurved);
  const EdgeCoordinates frame(inputs, true);
  // At a fixed Lr, g = 1 - Lr/R rises along the axis; the stretch puts far
  // more of the axis next to g = 0 than the box's own frame does.
  double previous = -INFINITY;
  for (double u = 0; u <= 1.0001; u += 0.05) {
    const DesignInputs design = frame.at({u, 0.5});
    const double g = 1 - double(design.Lr) / (100 * double(design.R1));
    EXPECT_GE(g, previous) << u;
    previous = g;
  }
  const auto gAt = [&](const std::vector<double>& point, const auto& map) {
    const DesignInputs design = map(point);
    return 1 - double(design.Lr) / (100 * double(design.R1));
  };
  const auto edge = [&](const std::vector<double>& p) { return frame.at(p); };
  const auto own = [&](const std::vector<double>& p) { return inputs.at(p); };
  // The share of the axis with |g| below 0.01, at the middle of the Lr box.
  const auto share = [&](const auto& map) {
    int near = 0;
    for (int k = 0; k <= 1000; ++k) near += std::fabs(gAt({k / 1000.0, 0.5}, map)) < 0.01;
    return near / 1001.0;
  };
  EXPECT_GT(share(edge), 5 * share(own));
}

TEST(EdgeCoordinatesTest, TheFrameIsTheBoxsOwnWhenOffLrHeldOrTheRadiusOnALogScale) {
  const InputBox curved = box(kShortCurved);
  const InputBox lrHeld = box({"0.2", "0.5:3", "1000", "30", "50", "1"});
  const InputBox logRadius = box({"0.2", "0.5:10", "1000", "30", "35:100", "1"});
  ASSERT_TRUE(logRadius.logarithmic(1));
  const std::pair<const InputBox*, bool> cases[] = {
      {&curved, false}, {&lrHeld, true}, {&logRadius, true}};
  for (const auto& [inputs, on] : cases) {
    const EdgeCoordinates frame(*inputs, on);
    for (const double u : {0.0, 0.37, 1.0}) {
      std::vector<double> point(inputs->freeInputs().size(), u);
      const DesignInputs design = frame.at(point);
      const DesignInputs own = inputs->at(point);
      for (int input = 0; input < kInputCount; ++input) EXPECT_EQ(design[input], own[input]);
      EXPECT_EQ(frame.pointOf(design), inputs->unitOf(design));
    }
  }
}

}  // namespace
}  // namespace hene
