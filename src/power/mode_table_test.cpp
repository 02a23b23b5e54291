/*
 * Runs evaluateTransmission on small mode tables and checks the table, the intensities, the
 * outcome and the column handed to the observer. Some tests let the first call build the table
 * from a spacing and a threshold placed between two known gains. Others fill the entries by hand
 * and set tableBuilt, which skips both the build and the starting intensities. The fixture's work
 * carries the table, column number and intensities from one call to the next, so tests with two
 * calls depend on their order. The two limits inlined in the header are tested on their own.
 */
#include "power/mode_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "power/line_shape.h"
#include "power/power_test_support.h"
#include "power/power_work.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using testing::faultOf;
using testing::RecordingObserver;

// gainNorm 1, L = 0.5 and no cavity loss: the threshold gain is the
// transmission itself and a candidate's gain is its raw line-shape sum.
class ModeTable : public ::testing::Test {
 protected:
  void SetUp() override {
    useGrid(0.2f);
    work.gainNorm = 1;
    work.saturationIntensity = 1;
    work.cavityLoss = 0;
    state.L = 0.5f;
    // Enters only the starting intensities of a fresh table: 0.2025 - 1.062 + 1.7 gives a factor
    // of about 0.84, so an unsaturated ratio of 3 starts at about 1.68.
    state.Lr = 45;
    state.modeArea = 1;
    state.modeFactor = 1;
  }
  void useGrid(float a) {
    work.voigtA = a;
    work.grid = makeIntegrationGrid(a);
  }
  // Rounded once from the double product, as the table build does it, so offsets can be compared
  // for exact equality.
  float offset(int spacings) const { return store(double(spacings) * work.modeSpacing, testPlace); }
  float gain(int spacings) const { return lineShapeSum(work.grid, offset(spacings)); }
  TransmissionOutcome evaluate(float threshold) {
    return evaluateTransmission(work, state, threshold, observer);
  }
  void expectMirroredIntensities() const {
    const int K = work.modeCount;
    for (int k = 0; k < K; ++k)
      EXPECT_EQ(work.modeIntensity[k], work.modeIntensity[K - 1 - k]) << k;
  }
  // Only the lower half has ratios to check: the relaxation computes no saturatedRatio above
  // middleIndex and just copies the intensities across.
  void expectLowerHalfSettled() const {
    for (int k = work.firstActive; k <= work.middleIndex; ++k) {
      EXPECT_TRUE(withinBand(work.saturatedRatio[k])) << k;
    }
  }
  const float* I() const { return work.modeIntensity.data(); }
  // Twice every active entry of the lower half, less the entry at the middle.
  double expectedSum() const {
    // Summed in double, whereas the code stores a float after every addition; hence the relative
    // tolerance of 1e-5 in the callers.
    double sum = 0;
    for (int k = work.firstActive; k <= work.middleIndex; ++k) sum += 2 * double(I()[k]);
    // A middle index ending in .5 goes to the even neighbour: 2.5 and 1.5 both pick entry 2.
    return sum - I()[int(std::nearbyint(work.middleIndex))];
  }

  PowerWork work;
  DesignState state;
  RecordingObserver observer;
};

TEST_F(ModeTable, OnlyTheCentre) {
  work.modeSpacing = 0.5f;
  const float outer = std::max(gain(-1), gain(1));
  const float threshold = (outer + gain(0)) / 2;
  ASSERT_GT(threshold, outer);

  ASSERT_EQ(evaluate(threshold), TransmissionOutcome::Settled);
  EXPECT_EQ(work.modeCount, 1);
  EXPECT_EQ(work.middleIndex, 0.0f);
  EXPECT_EQ(work.intensitySum, work.modeIntensity[0]);
  expectLowerHalfSettled();
  ASSERT_EQ(observer.columns.size(), 1u);
  EXPECT_EQ(observer.columns[0].tableColumn, 0);
  EXPECT_DOUBLE_EQ(observer.columns[0].percent, 100 * double(threshold));
  EXPECT_DOUBLE_EQ(observer.columns[0].power, double(threshold) * work.intensitySum * 1000);
  EXPECT_EQ(work.tableColumn, 7);
  EXPECT_TRUE(work.tableBuilt);
}

TEST_F(ModeTable, EqualSidesGiveOddTableWithOppositeMirrors) {
  work.modeSpacing = 0.3f;
  // A threshold between these two lets exactly three spacings qualify on either side, despite the
  // asymmetric grid: 4 entries from 0 to -3, then 3 positive ones.
  const float inner = std::min(gain(-3), gain(3)), outer = std::max(gain(-4), gain(4));
  ASSERT_GT(inner, outer);
  ASSERT_EQ(evaluate((inner + outer) / 2), TransmissionOutcome::Settled);

  ASSERT_EQ(work.modeCount, 7);
  EXPECT_EQ(work.middleIndex, 3.0f);
  EXPECT_EQ(work.modeOffset[3], 0.0f);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(work.modeOffset[k], offset(k - 3)) << k;
    EXPECT_EQ(work.modeOffset[k], -work.modeOffset[6 - k]) << k;
    EXPECT_EQ(work.modeGain[k], gain(k - 3)) << k;
  }
  expectMirroredIntensities();
  expectLowerHalfSettled();
  EXPECT_NEAR(work.intensitySum, expectedSum(), 1e-5 * work.intensitySum);
}

TEST_F(ModeTable, LongerPositiveSideGivesEvenTable) {
  work.modeSpacing = 0.6f;
  // At equal distance the positive offset has the larger gain here, so this mean admits +3 and
  // rejects -3. That leaves offsets -2 to +3, with the centre at entry 2 and its mirror, entry 3,
  // at +1.
  const float threshold = (gain(-3) + gain(3)) / 2;
  ASSERT_LT(gain(-3), threshold);
  ASSERT_GE(gain(-2), threshold);
  ASSERT_GE(gain(3), threshold);
  ASSERT_LT(gain(4), threshold);

  ASSERT_EQ(evaluate(threshold), TransmissionOutcome::Settled);
  ASSERT_EQ(work.modeCount, 6);
  EXPECT_EQ(work.middleIndex, 2.5f);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(work.modeOffset[k], offset(k - 2)) << k;
  expectMirroredIntensities();  // entries 0, 1, 2 copied to 5, 4, 3
  expectLowerHalfSettled();
  EXPECT_NEAR(work.intensitySum, expectedSum(), 1e-5 * work.intensitySum);  // middle 2.5 -> 2
}

TEST_F(ModeTable, ShorterPositiveSideCopiesTheMinusOneEntryToTheCentre) {
  // A table of offsets -2, -1, 0, +1 spacings as a build would leave it.
  work.modeSpacing = 0.6f;
  const float threshold = gain(-2) * 0.9f;
  work.modeCount = 4;
  work.firstActive = 0;
  work.lastEntry = 3;
  work.middleIndex = 1.5f;
  for (int k = 0; k < 4; ++k) {
    work.modeOffset[k] = offset(k - 2);
    work.modeGain[k] = gain(k - 2);
    work.modeIntensity[k] = 0.5f;
  }
  // Keeps the entries set above; otherwise the call would build its own table over them. The sweep
  // then visits entries 0 and 1 only, and entry 2, the centre, receives the intensity of entry 1.
  work.tableBuilt = true;

  ASSERT_EQ(evaluate(threshold), TransmissionOutcome::Settled);
  EXPECT_EQ(work.modeIntensity[3], work.modeIntensity[0]);
  EXPECT_EQ(work.modeIntensity[2], work.modeIntensity[1]);
  EXPECT_NEAR(work.intensitySum, expectedSum(), 1e-5 * work.intensitySum);  // middle 1.5 -> 2
}

TEST(SettlingBand, LimitsAreExactDecimals) {
  EXPECT_FALSE(withinBand(0.95f));  // the stored 0.95 lies below 0.95
  EXPECT_TRUE(withinBand(std::nextafter(0.95f, 1.0f)));
  EXPECT_TRUE(withinBand(1.05f));  // and the stored 1.05 below 1.05
  EXPECT_FALSE(withinBand(std::nextafter(1.05f, 2.0f)));
  EXPECT_TRUE(dying(0.95f, 0.05f));
  EXPECT_FALSE(dying(std::nextafter(0.95f, 1.0f), 0.05f));
  EXPECT_FALSE(dying(0.5f, 0.1f));  // the stored 0.1 lies above 0.1
  EXPECT_TRUE(dying(0.5f, std::nextafter(0.1f, 0.0f)));
  // The intensity has no lower limit, so an entry pushed below zero by a step counts as dying too.
  EXPECT_TRUE(dying(0.5f, -3.0f));
}

TEST_F(ModeTable, DyingMiddleEntryRemovesTheOutermostPair) {
  // Deep holes at -+0.2 starve the centre, which dies in the first sweep.
  work.modeSpacing = 0.2f;
  const float threshold = gain(0) / 2;
  work.modeCount = 3;
  work.firstActive = 0;
  work.lastEntry = 2;
  work.middleIndex = 1;
  const float offsets[] = {offset(-1), 0, offset(1)};
  // A ratio of 10 keeps the outer steps small: even at r = 0 the step is 2 * (-1) * 20 / 10 = -4,
  // so entry 0 keeps at least 16 after the first sweep.
  const float gains[] = {10 * threshold, gain(0), 10 * threshold};
  const float intensities[] = {20, 0.05f, 20};
  for (int k = 0; k < 3; ++k) {
    work.modeOffset[k] = offsets[k];
    work.modeGain[k] = gains[k];
    work.modeIntensity[k] = intensities[k];
  }
  work.tableBuilt = true;
  const float pointsPerCall = float(work.grid.t.size());
  bool seen = false;
  observer.atProgress = [&](float count) {
    // The first sweep takes two sums, for entries 0 and 1. The third reports before its own step
    // is applied, so the callback still sees the state the first sweep left.
    if (count != 3 * pointsPerCall) return;  // the first sum of the second sweep
    seen = true;
    EXPECT_EQ(work.firstActive, 1);
    EXPECT_LE(work.modeIntensity[1], 0.1f);
    EXPECT_GT(work.modeIntensity[0], 0.1f);  // alive, but out of the range
  };
  evaluate(threshold);
  // Without this the test would pass even if the callback never reached that count.
  EXPECT_TRUE(seen);
}

TEST_F(ModeTable, AllDroppedOnTheFirstCallLeavesNoTable) {
  work.modeSpacing = 2;
  // Gives a length factor of about 1.62, so the ratio 1.08 starts the centre at about 1.62 * 0.08
  // = 0.13, just above the dying limit of 0.1.
  state.Lr = 3.5f;
  ASSERT_EQ(evaluate(gain(0) / 1.08f), TransmissionOutcome::AllDropped);
  EXPECT_EQ(work.modeCount, 1);
  EXPECT_FALSE(work.tableBuilt);
  EXPECT_EQ(work.tableColumn, 0);
  EXPECT_EQ(work.intensitySum, 0);
  ASSERT_EQ(observer.columns.size(), 1u);
  EXPECT_EQ(observer.columns[0].power, 0);

  // The drop left firstActive past the middle; only a rebuild sets it back to 0, which is why
  // tableBuilt must still be false here.
  work.modeSpacing = 0.5f;  // the next call builds afresh, with its own threshold
  evaluate(gain(0) / 2);
  EXPECT_GE(work.modeCount, 3);
  EXPECT_EQ(observer.columns.back().tableColumn, 0);
}

TEST_F(ModeTable, EmptyTable) {
  work.modeSpacing = 0.5f;
  ASSERT_EQ(evaluate(gain(0) * 2), TransmissionOutcome::AllDropped);
  EXPECT_EQ(work.lastEntry, -1);
  // (0 - 1) / 2 lies below firstActive = 0, so the call ends as all dropped before any sweep and
  // no grid point is counted.
  EXPECT_EQ(work.middleIndex, -0.5f);
  EXPECT_TRUE(observer.counts.empty());
}

TEST_F(ModeTable, ExactThresholdWithoutIntensityStepsByZero) {
  // u = r = 1 and no intensity: the step would be 0/0.
  work.modeSpacing = 0.5f;
  work.modeCount = 1;
  work.firstActive = 0;
  work.lastEntry = 0;
  work.middleIndex = 0;
  work.modeOffset[0] = 0;
  work.modeGain[0] = gain(0);
  work.modeIntensity[0] = 0;
  work.tableBuilt = true;
  ASSERT_EQ(evaluate(gain(0)), TransmissionOutcome::Settled);
  EXPECT_EQ(work.saturatedRatio[0], 1.0f);
  EXPECT_EQ(work.intensitySum, 0);
}

TEST_F(ModeTable, NonZeroStepOverZeroDenominatorIsAFault) {
  work.modeSpacing = 0.5f;
  work.modeCount = 1;
  work.firstActive = 0;
  work.lastEntry = 0;
  work.middleIndex = 0;
  work.modeOffset[0] = 0;
  work.modeIntensity[0] = 2;
  // The unsaturated gain set to what the burnt line gives: u = r != 1.
  float count = 0;
  // Uses the same offset and intensity as the first sweep will, so both ratios come from identical
  // floats and their difference is exactly 0.
  work.modeGain[0] = saturatedGain(work.grid, 1, 1, work.modeOffset.data(),
                                   work.modeIntensity.data(), 0, count, observer);
  work.tableBuilt = true;
  EXPECT_EQ(faultOf([&] { evaluate(gain(0) / 3); }), 11);
}

TEST_F(ModeTable, EveryCandidateQualifyingFillsTheTable) {
  work.modeSpacing = 0.01f;  // 26 spacings stay well inside the line
  evaluate(gain(0) / 2);
  EXPECT_TRUE(work.tableTruncated);
  // Both sides stop at 26 candidates, and the cap on a full positive side, min(26, 26), removes
  // nothing.
  ASSERT_EQ(work.modeCount, 52);  // 0 ... -25 and +1 ... +26 spacings
  EXPECT_EQ(work.middleIndex, 25.5f);
  for (int k = 0; k < 52; ++k) EXPECT_EQ(work.modeOffset[k], offset(k - 25)) << k;
}

TEST_F(ModeTable, SurvivingEdgeOfATruncatedTableIsNoResult) {
  work.modeSpacing = 0.5f;
  const float threshold = (std::max(gain(-1), gain(1)) + gain(0)) / 2;
  ASSERT_EQ(evaluate(threshold), TransmissionOutcome::Settled);  // the centre alone
  // Set after the first call because a build would overwrite it; the second call reuses the table,
  // and entry 0 is still active.
  work.tableTruncated = true;  // as if it stood for modes beyond the table
  EXPECT_EQ(evaluate(threshold), TransmissionOutcome::TooManyModes);
  EXPECT_EQ(observer.columns.size(), 1u);
}

TEST_F(ModeTable, SweepLimit) {
  work.modeSpacing = 0.3f;
  work.sweepLimit = 1;
  // Giving up needs both bounds reached, so a budget of 0 leaves the decision to the sweep limit
  // alone.
  work.relaxationCallBudget = 0;
  EXPECT_EQ(evaluate(gain(0) / 3), TransmissionOutcome::Unsettled);
  EXPECT_TRUE(observer.columns.empty());
}

TEST_F(ModeTable, LaterCallsKeepTheTableAndItsIntensities) {
  work.modeSpacing = 0.3f;
  ASSERT_EQ(evaluate(gain(0) / 3), TransmissionOutcome::Settled);
  const PowerWork after = work;
  bool checked = false;
  // The first report comes at the end of the first sum, before any intensity is stepped, so it
  // shows what the call started from.
  observer.atProgress = [&](float) {
    if (checked) return;
    checked = true;
    EXPECT_EQ(work.modeCount, after.modeCount);
    EXPECT_EQ(work.modeOffset, after.modeOffset);
    EXPECT_EQ(work.modeIntensity, after.modeIntensity);  // the starting point of this call
  };
  // The higher threshold changes only the unsaturated ratios; the entries are not selected again.
  ASSERT_EQ(evaluate(gain(0) / 2.5f), TransmissionOutcome::Settled);
  EXPECT_TRUE(checked);
  EXPECT_EQ(work.modeCount, after.modeCount);
  EXPECT_EQ(observer.columns.back().tableColumn, 7);
}

}  // namespace
}  // namespace hene
