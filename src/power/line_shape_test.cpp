#include "power/line_shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/checked.h"
#include "power/coupling_scan.h"
#include "power/power_test_support.h"
#include "power/power_work.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using testing::faultOf;
using testing::RecordingObserver;

TEST(IntegrationGrid, WholeStepCountGivesOneMorePointThanSteps) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  ASSERT_EQ(grid.t.size(), 21u);  // n = 20 exactly
  EXPECT_EQ(grid.t.front(), -1.9f);
  EXPECT_NEAR(grid.t.back(), 2.1, 1e-6);
  for (std::size_t j = 1; j < grid.t.size(); ++j) EXPECT_NEAR(grid.t[j] - grid.t[j - 1], 0.2, 1e-6);
}

TEST(IntegrationGrid, FractionalStepCountAndWideLine) {
  // voigtA of p = 1.83 mm Hg: n about 24.6, so 25 points.
  PowerWork work;
  DesignState state;
  state.p = 1.83f;
  state.Kmax = 0.0029f;
  state.L = 40;
  state.Lr = 45;
  setLineConstants(work, state);
  EXPECT_NEAR(work.voigtA, 0.163, 0.0005);
  EXPECT_EQ(work.grid.t.size(), 25u);
  EXPECT_NEAR(lineShapeSum(work.grid, 0), 100.1, 0.1);

  // voigtA above 4: n below 1, a single point at -2 + h/2.
  const IntegrationGrid wide = makeIntegrationGrid(5.0f);
  ASSERT_EQ(wide.t.size(), 1u);
  EXPECT_FLOAT_EQ(wide.t[0], -2 + 2.5f);
}

TEST(IntegrationGrid, ZeroAndNegativeDamping) {
  EXPECT_EQ(faultOf([] { makeIntegrationGrid(0.0f); }), 11);
  const IntegrationGrid none = makeIntegrationGrid(-0.1f);
  EXPECT_TRUE(none.t.empty());
  EXPECT_EQ(lineShapeSum(none, 0), 0.0f);
  RecordingObserver observer;
  float count = 7;
  const float offset = 0, intensity = 1;
  EXPECT_EQ(saturatedGain(none, 1, 1, &offset, &intensity, 0, count, observer), 0.0f);
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(observer.counts.empty());
}

TEST(LineShapeSum, AsymmetricGridFavoursPositiveOffsets) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  const float above = lineShapeSum(grid, 2), below = lineShapeSum(grid, -2);
  EXPECT_NEAR(above, 4.62, 0.005);
  EXPECT_NEAR(below, 4.38, 0.005);
}

// The sum runs unchecked and is redone checked when a term cannot be stored:
// an offset so far out that a^2 + (x - t)^2 passes the float range is fault 6.
TEST(LineShapeSum, DenominatorBeyondTheFloatRangeIsAFault) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  EXPECT_EQ(faultOf([&] { lineShapeSum(grid, 3e19f); }), 6);
  EXPECT_EQ(faultOf([&] { lineShapeSum(grid, 1e19f); }), 0);
}

TEST(SaturatedGain, WithoutIntensityEqualsScaledSumAndCountsEveryPoint) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  const float offsets[] = {-0.5f, 0, 0.5f}, intensities[] = {0, 0, 0};
  RecordingObserver observer;
  float count = 0;
  const float gainNorm = 0.003f;
  for (float x : {-0.7f, 0.0f, 1.3f}) {
    EXPECT_EQ(saturatedGain(grid, gainNorm, 3, offsets, intensities, x, count, observer),
              store(double(lineShapeSum(grid, x)) * gainNorm, testPlace));
    EXPECT_EQ(saturatedGain(grid, gainNorm, 0, offsets, intensities, x, count, observer),
              store(double(lineShapeSum(grid, x)) * gainNorm, testPlace));
  }
  EXPECT_EQ(count, 6 * 21);
  // Told once per sum, with the count after its last point.
  ASSERT_EQ(observer.counts.size(), 6u);
  for (std::size_t i = 0; i < observer.counts.size(); ++i)
    EXPECT_EQ(observer.counts[i], 21 * (i + 1));
}

// The float counter stops where adding one no longer changes it, whether it
// crosses 2^24 inside a sum or starts there.
TEST(SaturatedGain, CounterStopsAtTwoToThe24) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);  // 21 points
  const float offset = 0, intensity = 1;
  RecordingObserver observer;
  for (const float start : {16777216.0f - 10, 16777216.0f}) {
    float count = start;
    saturatedGain(grid, 1, 1, &offset, &intensity, 0, count, observer);
    EXPECT_EQ(count, 16777216.0f);
    EXPECT_EQ(observer.counts.back(), 16777216.0f);
  }
}

TEST(SaturatedGain, HolesLowerTheGainAndNegativeIntensityRaisesIt) {
  const IntegrationGrid grid = makeIntegrationGrid(0.163f);
  RecordingObserver observer;
  float count = 100;
  const float offsets[] = {-0.37f, 0, 0.37f};
  const float burning[] = {2, 3, 2};
  const float withNegative[] = {-0.5f, 3, 2};  // a dropped entry left below zero
  const float plain = store(double(lineShapeSum(grid, 0)) * 0.01, testPlace);
  const float burnt = saturatedGain(grid, 0.01f, 3, offsets, burning, 0, count, observer);
  const float raised = saturatedGain(grid, 0.01f, 3, offsets, withNegative, 0, count, observer);
  EXPECT_LT(burnt, plain);
  EXPECT_GT(raised, burnt);
  EXPECT_EQ(count, 150);  // two calls of 25 points
}

TEST(SaturatedGain, StrongOverflowingIntensityIsAFault) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  RecordingObserver observer;
  float count = 0;
  const float offset = 0, intensity = 3e38f;
  EXPECT_EQ(faultOf([&] { saturatedGain(grid, 1, 1, &offset, &intensity, 0, count, observer); }),
            6);
}

// The sums of several grid points are formed side by side; an overflow at a
// point inside such a group must still fault at that point, after the points
// before it have been counted and shown.
TEST(SaturatedGain, OverflowFaultsAtTheGridPointWhereItArises) {
  // a = 0.2: points -1.9, -1.7, -1.5 ... 2.1. With holes at -1.4 and +1.4 the
  // hole sum 1/(a^2 + (1.4 - t)^2) + 1/(a^2 + (t + 1.4)^2) is 3.54, 7.79 and
  // 20.12 at the first three points (its peak, 20.13, at -1.3), so the
  // intensity times it passes the single-precision range 3.4e38 here:
  const struct {
    float intensity;
    int fault;
    float counted;  // grid points done (and shown) before it
  } cases[] = {
      {1e37f, 0, 21},   // 2.0e38 at the peak: no overflow
      {2e37f, 6, 2},    // 7.1e37, 1.6e38, then 4.0e38
      {4e37f, 6, 2},    // 1.4e38, 3.1e38, then 8.0e38
      {8e37f, 6, 1},    // 2.8e38, then 6.2e38
      {1.5e38f, 6, 0},  // 5.3e38 at the first point
  };
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  const float offset = 1.4f;
  for (const auto& c : cases) {
    RecordingObserver observer;
    float count = 0;
    EXPECT_EQ(
        faultOf([&] { saturatedGain(grid, 1, 1, &offset, &c.intensity, 0, count, observer); }),
        c.fault)
        << c.intensity;
    EXPECT_EQ(count, c.counted) << c.intensity;
    // Told once for a sum that ends, after each point before a fault.
    EXPECT_EQ(observer.counts.size(), c.fault == 0 ? 1 : std::size_t(c.counted)) << c.intensity;
    if (!observer.counts.empty()) {
      EXPECT_EQ(observer.counts.back(), c.counted) << c.intensity;
    }
  }
}

// (H + 1) d = 0 at one grid point: a strongly negative intensity that brings
// the saturation term to exactly -1 there. Fault 11 at that point, after the
// points before it have been counted and shown.
TEST(SaturatedGain, ZeroDenominatorFaultsAtItsOwnGridPoint) {
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  const double a2 = grid.aSquared;
  const float offset = 0.7f;
  auto shape = [&](std::size_t j) {
    const double t = grid.t[j];
    return 1.0 / (a2 + (offset - t) * (offset - t)) + 1.0 / (a2 + (t + offset) * (t + offset));
  };
  auto term = [&](float intensity, std::size_t j) {
    return static_cast<float>(a2 * static_cast<float>(0.0f + double(intensity) * shape(j)));
  };
  const std::size_t target = 7;
  float intensity = static_cast<float>(-1 / (a2 * shape(target)));
  for (int step = 0; step < 256 && term(intensity, target) != -1.0f; ++step)
    intensity = std::nextafter(intensity, term(intensity, target) > -1.0f ? -1e30f : 0.0f);
  ASSERT_EQ(term(intensity, target), -1.0f);
  for (std::size_t j = 0; j < target; ++j) ASSERT_NE(term(intensity, j), -1.0f);

  RecordingObserver observer;
  float count = 40;
  EXPECT_EQ(faultOf([&] { saturatedGain(grid, 1, 1, &offset, &intensity, 0, count, observer); }),
            11);
  EXPECT_EQ(count, 40 + float(target));
  ASSERT_EQ(observer.counts.size(), target);
  EXPECT_EQ(observer.counts.back(), 40 + float(target));
}

}  // namespace
}  // namespace hene
