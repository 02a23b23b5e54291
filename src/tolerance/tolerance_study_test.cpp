/*
 * Checks the tolerance study from the outside: parseTolerance turns text into a half width,
 * toleranceSample draws the design of one index, and runToleranceStudy hands samples to a callback
 * and returns a ToleranceSummary. Several tests start from problemAround, change a few fields and
 * compare the summary with values worked out separately. rowsOf turns a run into CSV text, so that
 * two runs compare byte for byte. Inputs go by position, 0 to 5 for D, R1, R2, L, Lr and G.
 */
#include "tolerance/tolerance_study.h"

#include <gtest/gtest.h>

#include "base/input_error.h"
#include "batch/sweep_values.h"
#include "design/result_csv.h"
#include "optimize/input_box.h"
#include "optimize/power_figures.h"

namespace hene {
namespace {

// A single-mode design of some 10 mW.
// On the converged model: the study's behaviour does not depend on the model,
// and the physical model's eigenmodes cost ten times as much.
ToleranceProblem problemAround() {
  ToleranceProblem problem;
  problem.model = PowerModel::Converged;
  problem.nominal = {0.15f, 2, 1000, 30, 39.9f, 1};
  problem.samples = 300;
  problem.jobs = 3;
  return problem;
}

// The counter and the text are captured by reference with no lock, so this relies on the study
// calling back one sample at a time, in index order, whatever problem.jobs is.
std::string rowsOf(const ToleranceProblem& problem, ToleranceSummary* summary = nullptr) {
  std::string rows;
  ToleranceCallbacks callbacks;
  std::uint64_t expected = 0;
  callbacks.sample = [&](std::uint64_t index, const DesignResult& result) {
    EXPECT_EQ(index, expected++);
    appendCsvRow(rows, result);
  };
  const ToleranceSummary found = runToleranceStudy(problem, callbacks);
  EXPECT_EQ(found.samples, problem.samples);
  if (summary) *summary = found;
  return rows;
}

TEST(ToleranceStudyTest, ZeroTolerancesGiveTheNominalDesignExactly) {
  ToleranceProblem problem = problemAround();
  problem.samples = 20;
  for (const bool normal : {false, true}) {
    problem.draws.normal = normal;
    ToleranceSummary summary;
    const std::string rows = rowsOf(problem, &summary);
    std::string nominal;
    appendCsvRow(nominal, runDesign(problem.nominal));
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += nominal;
    EXPECT_EQ(rows, twenty);
    ASSERT_TRUE(summary.nominalLases);
    EXPECT_EQ(summary.lasing, 20u);
    EXPECT_EQ(summary.inNominalRegime, 20u);
    const double P = powerFigures(summary.nominal, problem.model).P;
    // Interpolating between equal neighbours adds no error, so these compare exactly; only the
    // mean goes through a sum and a division.
    for (const double statistic :
         {summary.minP, summary.maxP, summary.p5, summary.p50, summary.p95}) {
      EXPECT_EQ(statistic, P);
    }
    EXPECT_DOUBLE_EQ(summary.meanP, P);  // twenty times P over twenty, rounded
  }
}

TEST(ToleranceStudyTest, SamplesLieWithinTheTolerancesAndDependOnTheSeedOnly) {
  ToleranceProblem problem = problemAround();
  // R1 may range over 2 +- 3 %, 1.94 to 2.06; Lr takes an absolute 0.5 about 39.9, so 39.4 to
  // 40.4.
  problem.draws.tolerances[1] = parseTolerance("3%", 1);
  problem.draws.tolerances[4] = parseTolerance("0.5", 4);
  for (const bool normal : {false, true}) {
    SCOPED_TRACE(normal ? "normal" : "uniform");
    problem.draws.normal = normal;
    double lowest = 1e9, highest = -1e9;
    for (std::uint64_t i = 0; i < 2000; ++i) {
      const DesignInputs sample = toleranceSample(problem, i);
      EXPECT_EQ(sample.D, problem.nominal.D);
      EXPECT_EQ(sample.R2, problem.nominal.R2);
      EXPECT_GE(sample.R1, typedFloat(2 * 0.97));
      EXPECT_LE(sample.R1, typedFloat(2 * 1.03));
      EXPECT_EQ(typedFloat(sample.Lr), sample.Lr);
      lowest = std::min(lowest, double(sample.Lr));
      highest = std::max(highest, double(sample.Lr));
    }
    // Floats near 40 lie about 4e-6 apart, so 1e-5 allows for rounding only.
    EXPECT_GE(lowest, 39.4 - 1e-5);
    EXPECT_LE(highest, 40.4 + 1e-5);
    // Uniform draws reach near both ends; normal ones (3 sigma) keep nearer the middle.
    EXPECT_LT(lowest, normal ? 39.7 : 39.41);
    // The last 0.01 of a range 1 wide takes about 20 of 2000 uniform draws. With sigma 0.5 / 3,
    // 40.1 is 1.2 sigma above the middle, passed by roughly one normal draw in nine.
    EXPECT_GT(highest, normal ? 40.1 : 40.39);
  }
  problem.draws.normal = false;
  problem.jobs = 1;
  ToleranceSummary one;
  const std::string rows = rowsOf(problem, &one);
  problem.jobs = 5;
  // The same text from one worker and from five: a draw must hang on its index and the seed, not
  // on which worker makes it.
  EXPECT_EQ(rowsOf(problem), rows);
  problem.draws.seed = 7;
  EXPECT_NE(rowsOf(problem), rows);
  EXPECT_GT(one.lasing, 0u);
  EXPECT_LE(one.inNominalRegime, one.lasing);
  EXPECT_LE(one.minP, one.p5);
  EXPECT_LE(one.p5, one.p50);
  EXPECT_LE(one.p50, one.p95);
  EXPECT_LE(one.p95, one.maxP);
}

TEST(ToleranceStudyTest, SensitivityIsTheCentralDifferenceAtTheNominalDesign) {
  const ToleranceProblem problem = problemAround();
  const ToleranceSummary summary = runToleranceStudy(problem);
  // More harmful loss, less power.
  const InputSensitivity& G = summary.sensitivity[5];
  ASSERT_TRUE(G.known);
  EXPECT_EQ(G.below, typedFloat(0.999));
  EXPECT_EQ(G.above, typedFloat(1.001));
  EXPECT_LT(G.dPdx, -1);
  DesignInputs above = problem.nominal;
  above.G = 1.001f;
  EXPECT_EQ(G.Pabove, powerFigures(runDesignWith(above, problem.model), problem.model).P);
  // The divisor is the distance between the two floats actually run, not twice the step: rounding
  // near 1 can shift it by nearly 1e-7, which over 0.002 is far more than EXPECT_DOUBLE_EQ
  // forgives.
  EXPECT_DOUBLE_EQ(G.dPdx, (double(G.Pabove) - G.Pbelow) / (double(G.above) - G.below));
}

TEST(ToleranceStudyTest, TheStepIsTheInputsToleranceAndTheDialoguesJumpsAreFound) {
  // The dialogue's power has a dip of some 24 % at R1 6.5 of this design:
  // its mode table has an even count there, and R1 6.49 and 6.51 have not.
  ToleranceProblem problem;
  problem.nominal = {0.2f, 6.5f, 9.7f, 50, 60, 1};
  // The tolerance serves as the step too: 6.5 +- 0.02 puts the dip strictly between the ends 6.48
  // and 6.52, where the difference of the ends alone need not show it.
  problem.draws.tolerances[1] = parseTolerance("0.02", 1);
  problem.samples = 10;
  problem.jobs = 2;
  const ToleranceSummary summary = runToleranceStudy(problem);
  const InputSensitivity& R1 = summary.sensitivity[1];
  EXPECT_EQ(R1.step, 0.02);
  EXPECT_EQ(R1.below, 6.48f);
  EXPECT_EQ(R1.above, 6.52f);
  ASSERT_TRUE(R1.jump);
  EXPECT_NEAR(R1.jump->at, 6.5, 0.01);
  EXPECT_LT(R1.jump->share, -0.2);
  // Without a tolerance: 0.1 % of the value; along G the dip is no jump.
  EXPECT_DOUBLE_EQ(summary.sensitivity[5].step, 0.001);
  EXPECT_FALSE(summary.sensitivity[5].jump);
}

TEST(ToleranceStudyTest, SharesComeWithWilsonsIntervalAndEverySampleItsClearance) {
  // These are 95 % intervals, z = 1.96: none of 20 gives z² / (20 + z²) = 3.84 / 23.84 = 0.161, so
  // no hits still leave an upper limit above 0.
  const ShareInterval none = wilsonInterval(0, 20), half = wilsonInterval(50, 100);
  EXPECT_EQ(none.low, 0);
  EXPECT_NEAR(none.high, 0.1611, 1e-4);
  EXPECT_NEAR(half.low, 0.4038, 1e-4);
  EXPECT_NEAR(half.high, 0.5962, 1e-4);
  // A tube 0.5 cm shorter than its resonator, drawn +-1 cm: some samples stick out.
  ToleranceProblem problem = problemAround();
  problem.nominal.L = 39.4f;
  // L may run from 38.4 to 40.4 against Lr fixed at 39.9, so the clearance Lr - L runs from 1.5
  // down to -0.5.
  problem.draws.tolerances[3] = parseTolerance("1", 3);
  const ToleranceSummary summary = runToleranceStudy(problem);
  ASSERT_EQ(summary.clearances.size(), problem.samples);
  ASSERT_EQ(summary.margins.size(), problem.samples);
  std::uint64_t fitting = 0;
  for (std::uint64_t k = 0; k < problem.samples; ++k) {
    const DesignInputs sample = toleranceSample(problem, k);
    EXPECT_EQ(summary.clearances[k], double(sample.Lr) - sample.L);
    fitting += summary.clearances[k] >= 0;
  }
  EXPECT_EQ(summary.built, fitting);
  EXPECT_GT(fitting, 0u);
  EXPECT_LT(fitting, problem.samples);
  EXPECT_LE(summary.lasing, summary.built);
}

TEST(ToleranceStudyTest, ReadsAmountsAndPercentagesAndRefusesTheRest) {
  // The second argument is the input's position, which settles the unit of a bare number: m for
  // R1, cm for D and L. A percentage is taken of the value given to halfWidth; an amount ignores
  // that value.
  EXPECT_DOUBLE_EQ(parseTolerance("3%", 1).halfWidth(2), 0.06);
  EXPECT_DOUBLE_EQ(parseTolerance("0.5", 3).halfWidth(30), 0.5);
  EXPECT_DOUBLE_EQ(parseTolerance("0", 3).halfWidth(30), 0);
  // An amount in another unit of the input's quantity is that amount.
  EXPECT_DOUBLE_EQ(parseTolerance("5cm", 1).halfWidth(2), 0.05);
  EXPECT_DOUBLE_EQ(parseTolerance("2mm", 3).halfWidth(30), 0.2);
  EXPECT_DOUBLE_EQ(parseTolerance("20um", 0).halfWidth(0.2f), 0.002);
  for (const auto& [bad, told] : {
           std::pair{"-0.5", "option --tol-L: the tolerance -0.5 is below 0"},
           std::pair{"-3%", "option --tol-L: the tolerance -3% is below 0"},
           std::pair{
               "",
               "option --tol-L: '' is no tolerance; write an amount (0.5) or a percentage (3%)"},
           std::pair{"%", "option --tol-L: '%' is no tolerance"},
           std::pair{"x", "option --tol-L: 'x' is no tolerance"},
           std::pair{"3 %", "option --tol-L: '3 %' is no tolerance"},
           std::pair{
               "0.5kg",
               "option --tol-L: unknown unit 'kg' in '0.5kg': --tol-L takes um, µm, mm, cm or m "
               "(a bare number is in cm)"},
       }) {
    try {
      parseTolerance(bad, 3);
      ADD_FAILURE() << bad;
    } catch (const InputError& error) {
      // Found at 0 means the message begins with told, so a case may give just the start of a long
      // message.
      EXPECT_EQ(std::string(error.what()).find(told), 0u) << error.what();
    }
  }
}

TEST(ToleranceStudyTest, QuantilesInterpolateBetweenNeighbours) {
  const std::vector<float> sorted = {1, 2, 3, 4, 5};
  EXPECT_EQ(quantile(sorted, 0), 1);
  EXPECT_EQ(quantile(sorted, 0.5), 3);
  EXPECT_EQ(quantile(sorted, 1), 5);
  // The position is 0.05 * (5 - 1) = 0.2 of the way from the first value to the second, hence 1.2.
  EXPECT_DOUBLE_EQ(quantile(sorted, 0.05), 1.2);
  EXPECT_EQ(quantile(std::vector<float>{7}, 0.95), 7);
}

}  // namespace
}  // namespace hene
