#include "power/coupling_scan.h"

#include <gtest/gtest.h>

#include "base/checked.h"
#include "power/power_test_support.h"
#include "power/power_work.h"
#include "power/regime.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using testing::faultOf;
using testing::RecordingObserver;

TEST(PowerConstants, WorkedExample) {
  DesignState state = testing::workedDesign();
  PowerWork work;
  setLosses(work, state);
  setLineConstants(work, state);
  EXPECT_FLOAT_EQ(work.cavityLoss, 0.02f);
  EXPECT_FLOAT_EQ(work.roundTripGain, 0.232f);
  EXPECT_NEAR(work.saturationIntensity, 13.9, 0.05);
  EXPECT_NEAR(work.voigtA, 0.163, 0.0005);
  EXPECT_NEAR(work.modeSpacing, 0.370, 0.0005);
  EXPECT_EQ(state.modeFactor, 1.0f);
  ASSERT_TRUE(startScan(work, state));
  // (1 - e^(-0.5 * 0.232/0.02)) * (sqrt(0.02 * 0.232) - 0.02), and a fifth of it.
  EXPECT_NEAR(state.T2, 0.0479719, 1e-7);
  EXPECT_NEAR(work.t2Step, 0.0095944, 1e-7);
}

struct Scan : ::testing::Test {
  void prepare() {
    setLosses(work, state);
    setLineConstants(work, state);
    work.tableBuilt = false;
    work.tableColumn = 0;
    ASSERT_TRUE(startScan(work, state));
  }
  DesignState state = testing::workedDesign();
  PowerWork work;
  RecordingObserver observer;
};

TEST_F(Scan, OrdinaryDesignStopsAfterStepDownAtTheEstimate) {
  prepare();
  const float estimate = state.T2, step = work.t2Step;
  const ScanResult result = scanTransmissions(work, state, observer);
  ASSERT_EQ(result.outcome, ScanOutcome::Completed);
  ASSERT_EQ(observer.columns.size(), 3u);  // estimate, one step up, one step down
  EXPECT_EQ(work.scanState, 2);
  // 4.79719 %, then one step of 0.95944 % up and two down.
  const double percents[] = {4.79719, 5.75662, 3.83775};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(observer.columns[i].percent, percents[i], 1e-5) << i;
    EXPECT_EQ(observer.columns[i].tableColumn, 7 * i);
  }
  EXPECT_EQ(step, work.t2Step / -2);  // reversed: minus twice the step, and stepped again
  // Neither neighbour is better: the estimate is the best point, and the power
  // is the one its column of the table showed.
  EXPECT_EQ(result.bestT2, estimate);
  EXPECT_LT(observer.columns[1].power, observer.columns[0].power);
  EXPECT_LE(observer.columns[2].power, observer.columns[0].power);
  EXPECT_NEAR(state.P, observer.columns[0].power, 1e-6 * state.P);
  EXPECT_GT(state.P, 0);
  EXPECT_GE(state.N, 1);
  EXPECT_EQ(int(state.N) % 2, 1);
}

TEST_F(Scan, ClimbingScanReportsTheLastImprovingTransmission) {
  // Far too small an estimate: the scan climbs several steps.
  prepare();
  state.T2 = store(double(state.T2) / 3, testPlace);
  work.t2Step = store(double(state.T2) / 5, testPlace);
  const ScanResult result = scanTransmissions(work, state, observer);
  ASSERT_EQ(result.outcome, ScanOutcome::Completed);
  EXPECT_EQ(work.scanState, 1);
  ASSERT_GT(observer.columns.size(), 3u);
  const auto& lastImproving = observer.columns[observer.columns.size() - 2];
  EXPECT_EQ(100 * double(result.bestT2), lastImproving.percent);
}

TEST_F(Scan, AreaCappedAtTheBoreCrossSection) {
  state.D = 0.04f;
  state.modeArea = 0.002f;
  prepare();
  ASSERT_EQ(scanTransmissions(work, state, observer).outcome, ScanOutcome::Completed);
  EXPECT_FLOAT_EQ(state.modeArea, 0.001256f);  // 0.04^2 * 3.14 / 4
}

TEST(PowerFlow, EstimateOfExactlyZero) {
  // Round-trip gain equal to the cavity loss: 2 * 0.0025f * 4 == 0.02f.
  DesignState state = testing::workedDesign();
  state.Kmax = 0.0025f;
  state.L = 4;
  state.G = 0;
  state.loss00 = 0.02f;
  PowerWork work;
  const PowerEnd end = testing::runPowerScripted(state, work, 0);
  EXPECT_EQ(end.stop, PowerStop::Results);
  EXPECT_EQ(work.t2Step, 0);
  EXPECT_EQ(work.scanState, 0);
  EXPECT_EQ(state.T2, 0);
  EXPECT_EQ(state.P, 0);
  EXPECT_EQ(state.N, 1);
  // The centre alone, exactly at threshold and without intensity: its step is
  // 0, not 0/0.
  EXPECT_EQ(work.modeCount, 1);
  EXPECT_EQ(work.saturatedRatio[0], 1.0f);
}

TEST(PowerFlow, ZeroAndNegativeCavityLoss) {
  DesignState state = testing::workedDesign();
  state.loss00 = 0.5f;
  PowerWork work;
  EXPECT_EQ(faultOf([&] { testing::runPowerScripted(state, work, -50); }), 11);
  EXPECT_EQ(testing::runPowerScripted(state, work, -60).stop, PowerStop::NegativeLoss);
}

TEST(PowerFlow, NoGenerationGoesToTheTitle) {
  DesignState state = testing::workedDesign();
  PowerWork work;
  const PowerEnd end = testing::runPowerScripted(state, work, 30);  // loss far above the gain
  EXPECT_EQ(end.stop, PowerStop::NoGeneration);
  EXPECT_EQ(end.next, NavigationState::Title);
}

TEST(PowerFlow, MultimodeRescanReusesTheTableWithTheEnlargedArea) {
  DesignState state = testing::workedDesign();
  state.loss01 = 0.02f;
  PowerWork work;
  // First the TEM00 scan alone, to see what the re-scan starts from.
  DesignState tem00 = state;
  PowerWork tem00Work;
  testing::ScriptedPowerDialogue declining(1, 0, 0);
  ASSERT_EQ(runPowerFlow(declining, tem00, tem00Work).stop, PowerStop::Results);
  ASSERT_TRUE(declining.multimodeVerdict());
  EXPECT_EQ(tem00.modeFactor, 1.5f);  // answer 0: the TEM00 figures, N = 0
  EXPECT_EQ(tem00.N, 0);
  EXPECT_GT(tem00.P, 0);

  testing::ScriptedPowerDialogue accepting(1, 1, 0);
  ASSERT_EQ(runPowerFlow(accepting, state, work).stop, PowerStop::Results);
  EXPECT_EQ(accepting.scans(), 2);
  EXPECT_EQ(state.modeFactor, 1.5f);
  EXPECT_EQ(tem00.modeArea, 0.002f);
  EXPECT_FLOAT_EQ(state.modeArea, 0.0045f);  // 2.25 * 0.002: the bore is wider, no cap
  EXPECT_EQ(work.modeCount, tem00Work.modeCount);
  EXPECT_FLOAT_EQ(work.cavityLoss, 0.04f);  // loss00 + loss01 + G/100
  EXPECT_EQ(int(state.N) % 2, 1);
  EXPECT_NE(state.T2, tem00.T2);
}

TEST(Regime, VerdictFollowsTheRatioOfTem01) {
  DesignState state = testing::workedDesign();
  EXPECT_FALSE(multimodeOscillates(state, 0.048f));
  state.loss01 = 0.02f;
  EXPECT_TRUE(multimodeOscillates(state, 0.048f));
  state.G = -100;  // a non-positive total loss of TEM00
  EXPECT_NE(faultOf([&] { multimodeOscillates(state, 0.048f); }), 0);
}

}  // namespace
}  // namespace hene
