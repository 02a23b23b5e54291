#include "converged/converged_power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "converged/power_at_coupling.h"
#include "stage/design_state.h"
#include "stage/power_physics.h"

namespace hene {
namespace {

// The jump example's resonator (D 0.2, R1 6.5, R2 9.7, L 50, Lr 60) as its
// stages leave it, with G = 1 %.
DesignState jumpExample() {
  DesignState s;
  s.p = 1.5f, s.Kmax = 0.00186266f, s.L = 50, s.Lr = 60, s.D = 0.2f;
  s.loss00 = 0.0148039f, s.loss01 = 0.104313f, s.modeArea = 0.00952038f, s.G = 1;
  return s;
}

TEST(ConvergedPower, TheJumpExample) {
  const ConvergedPower result = convergedPower(jumpExample());
  ASSERT_EQ(result.verdict, ConvergedVerdict::Lasing);
  EXPECT_FALSE(result.multimode);
  EXPECT_NEAR(result.P, 14.68, 0.005);
  EXPECT_NEAR(result.T2, 0.0337, 0.00005);  // where the dialogue's scan reports 4.2 %
  EXPECT_EQ(result.N, 7);
  // The band as the modes drift; its lowest point is the comb with a mode on
  // the centre.
  EXPECT_EQ(result.driftMin, result.P);
  EXPECT_NEAR(result.driftMax, 14.73, 0.005);
  EXPECT_GT(result.driftMean, result.driftMin);
  EXPECT_LT(result.driftMean, result.driftMax);
}

// The comb at 1 - phase is the mirror image of the comb at phase: the drift
// band evaluates only half the phases for that.
TEST(ConvergedPower, TheMirroredCombGivesThePower) {
  LineConstants line;
  line.rule = makeLineRule(0.133);
  line.gainNorm = 0.0019 / lineIntegral(line.rule, 0.0);
  line.spacing = 0.2775;
  line.saturationIntensity = 12.2;
  line.roundTripGain = 0.19;
  line.L = 50;
  const Cavity cavity{0.025, 0.0095};
  PowerAtCoupling power;
  for (const double phase : {0.125, 0.3, 0.47}) {
    const double threshold = thresholdAt(line, cavity, 0.034);
    const ModeComb comb = buildComb(line.rule, line.gainNorm, line.spacing, phase, threshold, 200);
    const ModeComb mirror =
        buildComb(line.rule, line.gainNorm, line.spacing, 1 - phase, threshold, 200);
    std::vector<double> J, mirrorJ;
    const PowerPoint at = power.evaluate(line, cavity, comb, 0.034, J);
    const PowerPoint mirrored = power.evaluate(line, cavity, mirror, 0.034, mirrorJ);
    ASSERT_EQ(at.outcome, ConvergedVerdict::Lasing);
    EXPECT_NEAR(mirrored.P, at.P, 1e-12 * at.P) << phase;
    EXPECT_EQ(mirrored.N, at.N) << phase;
  }
}

// No coupling lases where the round-trip gain does not exceed the loss; nor
// where only the multimode loss makes it so (the regime is decided at the
// TEM00 optimum, as the dialogue decides it).
TEST(ConvergedPower, NoGeneration) {
  DesignState weak = jumpExample();
  weak.Kmax = 0.0002f;  // 2 Kmax L = 0.02 < 0.0248
  EXPECT_EQ(convergedPower(weak).verdict, ConvergedVerdict::NoGeneration);

  DesignState s = jumpExample();
  s.Kmax = 0.0006f, s.G = 0, s.loss00 = 0.05f, s.loss01 = 0.015f;  // 0.05 < 0.06 < 0.065
  const ConvergedPower result = convergedPower(s);
  EXPECT_TRUE(result.multimode);
  EXPECT_EQ(result.verdict, ConvergedVerdict::NoGeneration);
}

// Along the resonator length the comb spreads and a pair of modes stops
// oscillating; the power changes smoothly across.
TEST(ConvergedPower, SmoothAcrossAChangeOfTheModeCount) {
  DesignState s = jumpExample();
  double previous = 0;
  int fewest = 1000, most = 0;
  for (int step = 0; step <= 80; ++step) {
    s.Lr = 56 + 0.1f * float(step);
    const ConvergedPower result = convergedPower(s);
    ASSERT_EQ(result.verdict, ConvergedVerdict::Lasing) << s.Lr;
    if (step > 0) {
      EXPECT_LT(std::fabs(result.P / previous - 1), 0.01) << s.Lr;
    }
    previous = result.P;
    fewest = std::min(fewest, result.N);
    most = std::max(most, result.N);
  }
  EXPECT_LT(fewest, most);
}

}  // namespace
}  // namespace hene
