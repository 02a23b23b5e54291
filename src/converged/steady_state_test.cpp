#include "converged/steady_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "converged/mode_comb.h"

namespace hene {
namespace {

// A line of width a = 0.15 with gainNorm so that the centre gain is 1, and the
// comb of one spacing at one phase down to the lowest threshold asked for.
struct Line {
  explicit Line(double spacing, double phase = 0, double lowest = 0.05)
      : rule(makeLineRule(0.15)),
        gainNorm(1 / lineIntegral(rule, 0.0)),
        comb(buildComb(rule, gainNorm, spacing, phase, lowest, 200)) {}

  SteadyProblem at(double threshold) const {
    SteadyProblem problem;
    problem.rule = &rule;
    problem.holes = comb.holes.data();
    problem.count = comb.candidates(threshold);
    problem.gainScale = gainNorm / rule.aSquared;
    problem.thresholdGain = threshold;
    return problem;
  }
  // The saturated gain of entry p at J, summed plainly.
  double saturatedGain(const std::vector<double>& J, int p) const {
    double sum = 0;
    for (std::size_t k = 0; k < rule.nodes; ++k) {
      double H = 0;
      for (std::size_t q = 0; q < J.size(); ++q) H += J[q] * comb.holeRow(int(q), rule)[k];
      sum += rule.weight[k] * comb.holeRow(p, rule)[k] / (1 + H);
    }
    return gainNorm / rule.aSquared * sum;
  }

  LineRule rule;
  double gainNorm;
  ModeComb comb;
};

// Every entry that oscillates has its gain at the threshold; every other one at
// most there.
void expectSteady(const Line& line, const std::vector<double>& J, double threshold) {
  for (std::size_t p = 0; p < J.size(); ++p) {
    const double ratio = line.saturatedGain(J, int(p)) / threshold;
    if (J[p] > 0) {
      EXPECT_NEAR(ratio, 1, 1e-11) << p;
    } else {
      EXPECT_LE(ratio, 1 + 1e-11) << p;
    }
  }
}

// Some entries oscillate, the outer candidates stay at 0 (their gain lies
// above the threshold alone, below it once the others burn their holes), and
// the same steady state is found from nothing and from far too much.
TEST(SteadyState, TheUniqueSteadyStateFromAnyStart) {
  const Line line(0.15);
  const double threshold = 0.3;
  const SteadyProblem problem = line.at(threshold);
  ASSERT_EQ(problem.count, 9);
  SteadyState steady;
  std::vector<double> fromNothing;
  ASSERT_EQ(steady.settle(problem, fromNothing), SteadyOutcome::Settled);
  expectSteady(line, fromNothing, threshold);
  EXPECT_GT(fromNothing.front(), 0);
  EXPECT_EQ(fromNothing.back(), 0);  // a candidate that does not oscillate
  std::vector<double> fromTooMuch(problem.count, 50.0);
  ASSERT_EQ(steady.settle(problem, fromTooMuch), SteadyOutcome::Settled);
  for (int p = 0; p < problem.count; ++p) EXPECT_NEAR(fromTooMuch[p], fromNothing[p], 1e-9) << p;
}

// One mode alone: its gain at threshold, the intensity found by bisection.
TEST(SteadyState, OneModeMeetsItsThreshold) {
  const Line line(2.5);  // the neighbours far out of the line
  const double threshold = 0.4;
  const SteadyProblem problem = line.at(threshold);
  ASSERT_EQ(problem.count, 1);
  std::vector<double> J;
  SteadyState steady;
  ASSERT_EQ(steady.settle(problem, J), SteadyOutcome::Settled);
  double lo = 0, hi = 100;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    (line.saturatedGain({mid}, 0) > threshold ? lo : hi) = mid;
  }
  EXPECT_NEAR(J[0], lo, 1e-10 * lo);
  EXPECT_DOUBLE_EQ(steady.saturatedGains()[0], line.saturatedGain(J, 0));
}

// A comb moved just off the centre: each mode at +f has a neighbour at almost
// -f, burning almost the same holes. Only the sum of such a pair is well
// determined, yet the steady state settles.
TEST(SteadyState, NearlyCoincidentModesSettle) {
  const Line line(0.25, 1.0 / 64);
  const double threshold = 0.3;
  const SteadyProblem problem = line.at(threshold);
  std::vector<double> J;
  SteadyState steady;
  ASSERT_EQ(steady.settle(problem, J), SteadyOutcome::Settled);
  expectSteady(line, J, threshold);
  EXPECT_LT(steady.iterations(), 40);
}

// The tangent dJ/dg_th is the start for a nearby threshold: off by the square
// of the step only.
TEST(SteadyState, TheTangentPredictsANearbyThreshold) {
  const Line line(0.25);
  SteadyState steady;
  std::vector<double> J, tangent;
  const double threshold = 0.3, step = 1e-4;
  ASSERT_EQ(steady.settle(line.at(threshold), J), SteadyOutcome::Settled);
  steady.thresholdTangent(J, tangent);
  std::vector<double> next;
  ASSERT_EQ(steady.settle(line.at(threshold + step), next), SteadyOutcome::Settled);
  for (std::size_t p = 0; p < J.size(); ++p) {
    if (J[p] == 0) continue;
    EXPECT_NEAR(J[p] + step * tangent[p], next[p], 1e-6) << p;
    EXPECT_LT(tangent[p] * step, 0);  // a higher threshold, less intensity
  }
}

TEST(SteadyState, NothingToSettleAndNotConverging) {
  const Line line(0.25);
  std::vector<double> J = {1, 2};
  SteadyState steady;
  ASSERT_EQ(steady.settle(line.at(2.0), J), SteadyOutcome::Settled);  // above the centre gain
  EXPECT_TRUE(J.empty());
  SteadyState impatient(1);
  EXPECT_EQ(impatient.settle(line.at(0.3), J), SteadyOutcome::NotConverging);
}

}  // namespace
}  // namespace hene
