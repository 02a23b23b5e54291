/*
 * Checks the search of optimizeDesign by running real designs over small boxes and comparing the
 * result with independent evidence: a dense sweep of the same box, a rerun of the winning design,
 * or the limits that were asked for. The helpers build a problem, sweep a grid through the same
 * scoring and turn a run into one text, and each test changes only the settings it is about. Since
 * the search is not exhaustive, comparisons with a sweep or between runs mostly allow a small
 * margin, while counts, numbering and reruns must match exactly. The later tests cover the parts
 * around the search: the trade-off front, the ranking of scores, the reading of boxes and the
 * mapping of the unit cube onto input values.
 */
#include "optimize/optimizer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/design_runs.h"
#include "batch/sweep_values.h"
#include "design/result_csv.h"
#include "optimize/input_box_test_support.h"
#include "optimize/trade_off.h"

namespace hene {
namespace {

using optimize_test::box;

// The bore and resonator length of a 30 cm tube between a 2 m and a flat
// mirror: the best of both regimes lies inside the box.
InputBox boreAndLength() { return box({"0.1:0.5", "2", "1000", "30", "35:100", "1"}); }

// Scores a finished run as a search without tolerance samples would. The sample figures are passed
// empty, so it suits only goals and limits that need none. The model must be the one the problem
// under test uses, or the two scores are not comparable.
DesignScore scoreOf(const DesignResult& result, Quantity quantity,
                    const DesignConstraints& constraints, PowerModel model = PowerModel::Dialogue) {
  return scoreDesign(result, powerFigures(result, model), {}, Goal{quantity}, constraints);
}

// The best feasible score over a grid of the same box, by `model`'s power.
double bestOfSweep(const DesignGrid& grid, Quantity objective, const DesignConstraints& constraints,
                   PowerModel model = PowerModel::Dialogue) {
  // The start value is returned when no design of the grid is feasible. Callers that assert a
  // sweep above 0 therefore also catch an empty sweep, which would make their comparison pass
  // trivially.
  double best = -1;
  DesignRunCallbacks callbacks;
  // The callback updates best without a lock, so it relies on runDesigns not making two of these
  // calls at once.
  callbacks.result = [&](const DesignResult& result) {
    const DesignScore score = scoreOf(result, objective, constraints, model);
    if (score.feasible) best = std::max(best, score.value);
  };
  runDesigns(grid, 4, callbacks, model);
  return best;
}

// The bore takes 81 values (0.1 to 0.5 by 0.005) and the resonator 66 (35 to 100 by 1), hence 81 *
// 66 = 5346 designs. The ranges must stay those of boreAndLength, or the sweep and the search no
// longer cover the same box.
DesignGrid boreAndLengthGrid() {
  return DesignGrid({SweepValues::parse("0.1:0.5:0.005", "--D"), SweepValues::parse("2", "--R1"),
                     SweepValues::parse("1000", "--R2"), SweepValues::parse("30", "--L"),
                     SweepValues::parse("35:100:1", "--Lr"), SweepValues::parse("1", "--G")});
}

// On the converged model: the search's behaviour does not depend on the
// model, and the physical model's eigenmodes cost ten times as much.
OptimizeProblem problemOver(InputBox inputs, std::uint64_t evaluations) {
  OptimizeProblem problem;
  problem.model = PowerModel::Converged;
  problem.box = std::move(inputs);
  problem.maxEvaluations = evaluations;
  // More than one thread, so that these tests also exercise the parallel batches; the evaluations
  // do not depend on the number.
  problem.jobs = 3;
  return problem;
}

TEST(OptimizerTest, FindsAtLeastTheBestOfADenseSweepInAFractionOfItsDesigns) {
  // 5346 designs in the grid, 300 evaluations for the search, on the
  // dialogue's model (the grid is fine enough to hold its best).
  for (const RegimeWanted regime : {RegimeWanted::Any, RegimeWanted::Single}) {
    SCOPED_TRACE(std::string(regimeWantedName(regime)));
    OptimizeProblem problem = problemOver(boreAndLength(), 300);
    problem.model = PowerModel::Dialogue;
    problem.constraints.regime = regime;
    const double swept = bestOfSweep(boreAndLengthGrid(), Quantity::P, problem.constraints);
    ASSERT_GT(swept, 0);
    const OptimizeResult found = optimizeDesign(problem);
    ASSERT_TRUE(found.found);
    // Half a percent of slack, because the dialogue's power jumps and the grid may land on a step
    // that 300 evaluations miss.
    EXPECT_GE(found.best.score.value, 0.995 * swept);
    EXPECT_LE(found.evaluations, 300u);
    if (regime == RegimeWanted::Single) {
      EXPECT_TRUE(isSingleMode(found.best.result));
    }
  }
}

// The converged model, smooth in the resonator where the
// dialogue's power jumps: the search ends at least as high as a sweep of the
// converged power over the same box. (Along D the discharge stage's own search
// makes the pressure and current, and so either power, step.)
TEST(OptimizerTest, FindsAtLeastTheBestOfASweepOfTheConvergedPower) {
  // The bore is held at 0.2, which keeps the steps along D out of the comparison. R1 takes 37
  // values and Lr 66, so the sweep judges 2442 designs against 300 for the search.
  const DesignGrid grid({SweepValues::parse("0.2", "--D"), SweepValues::parse("1:10:0.25", "--R1"),
                         SweepValues::parse("1000", "--R2"), SweepValues::parse("30", "--L"),
                         SweepValues::parse("35:100:1", "--Lr"), SweepValues::parse("1", "--G")});
  const double swept = bestOfSweep(grid, Quantity::P, {}, PowerModel::Converged);
  ASSERT_GT(swept, 0);
  OptimizeProblem problem = problemOver(box({"0.2", "1:10", "1000", "30", "35:100", "1"}), 300);
  problem.model = PowerModel::Converged;
  const OptimizeResult found = optimizeDesign(problem);
  ASSERT_TRUE(found.found);
  // No slack here, unlike on the dialogue's model: on a smooth power the search can settle between
  // the grid's points and so has to reach at least the best of them.
  EXPECT_GE(found.best.score.value, swept);
  // Exact equality holds because the score of a power goal is the model's own figure, carried over
  // without scaling.
  EXPECT_EQ(found.best.score.value, found.best.result.converged.power.P);
}

TEST(OptimizerTest, EveryEvaluationIsATypedDesignInTheBoxAndTheBestRunsAgainTheSame) {
  const InputBox inputs = box({"0.1:0.5", "0.5:10", "0.5:1000", "30", "35:100", "1"});
  OptimizeProblem problem = problemOver(inputs, 400);
  std::uint64_t count = 0;
  OptimizeCallbacks callbacks;
  callbacks.evaluated = [&](const Evaluation& evaluation) {
    // The counter steps with each call, so this checks that numbers start at 1, leave no gaps and
    // arrive in order.
    EXPECT_EQ(evaluation.number, ++count);
    for (int input = 0; input < kInputCount; ++input) {
      const float value = evaluation.result.inputs[input];
      // A value that survives typedFloat unchanged is one a user can type in its shortest form and
      // get back exactly, which is what lets a reported design be run again.
      EXPECT_EQ(typedFloat(value), value);
      EXPECT_GE(value, inputs.range(input).lo);
      EXPECT_LE(value, inputs.range(input).hi);
    }
  };
  const OptimizeResult found = optimizeDesign(problem, callbacks);
  EXPECT_EQ(count, found.evaluations);
  ASSERT_TRUE(found.found);
  std::string reported, again;
  appendCsvRow(reported, found.best.result);
  // The rerun starts from the inputs alone. Comparing whole rows rather than the power shows that
  // no other written figure depends on the state of the search.
  appendCsvRow(again, runDesign(found.best.result.inputs));
  EXPECT_EQ(reported, again);
}

// Writes a run as one string: a row for each evaluation in the order reported, then the number of
// the best. Two equal strings therefore mean the same designs in the same order and the same
// winner. No time limit may be set on the problem, as the trace would then depend on the machine.
std::string traceOf(const OptimizeProblem& problem) {
  std::string trace;
  OptimizeCallbacks callbacks;
  callbacks.evaluated = [&](const Evaluation& evaluation) {
    appendCsvRow(trace, evaluation.result);
  };
  const OptimizeResult found = optimizeDesign(problem, callbacks);
  trace += std::to_string(found.best.number) + "\n";
  return trace;
}

TEST(OptimizerTest, TheSameSeedGivesTheSameEvaluationsWhateverTheThreads) {
  OptimizeProblem problem =
      problemOver(box({"0.1:0.5", "0.5:10", "0.5:1000", "30", "35:100", "0.5:2"}), 500);
  problem.jobs = 1;
  const std::string one = traceOf(problem);
  for (const unsigned jobs : {2u, 7u}) {
    problem.jobs = jobs;
    EXPECT_EQ(traceOf(problem), one) << jobs << " threads";
  }
  // The thread count is still 7 from the loop. As the loop has shown that it does not alter the
  // trace, a difference here comes from the seed.
  problem.seed = 2;
  EXPECT_NE(traceOf(problem), one);
}

TEST(OptimizerTest, EveryConstraintHolds) {
  // Unconstrained, the best of this box on the dialogue's model is multimode
  // with 5 modes; every constraint below but multi excludes it.
  const InputBox inputs = boreAndLength();
  OptimizeProblem unconstrainedProblem = problemOver(inputs, 300);
  unconstrainedProblem.model = PowerModel::Dialogue;
  const OptimizeResult free = optimizeDesign(unconstrainedProblem);
  ASSERT_TRUE(free.found);
  const DesignState& unconstrained = free.best.result.state;
  struct Case {
    const char* name;
    DesignConstraints constraints;
  };
  DesignConstraints single, multi, modes, voltage, pump;
  single.regime = RegimeWanted::Single;
  multi.regime = RegimeWanted::Multi;
  modes.maxModes = 2;
  // Nine tenths of what the free optimum uses, so that design breaks the limit by construction and
  // the search has to move elsewhere. The pump limit is set the same way, which is why the free
  // search must run first.
  voltage.maxVoltage = 0.9 * unconstrained.Utr;
  pump.maxPump = 0.9 * unconstrained.Pn;
  const Case cases[] = {
      {"single", single}, {"multi", multi}, {"modes", modes}, {"voltage", voltage}, {"pump", pump}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptimizeProblem problem = problemOver(inputs, 300);
    problem.model = PowerModel::Dialogue;
    problem.constraints = c.constraints;
    const OptimizeResult found = optimizeDesign(problem);
    ASSERT_TRUE(found.found);
    const DesignResult& best = found.best.result;
    // Scores the design afresh instead of reading the flag the search stored. The helper's default
    // model matches the one set on the problem above.
    EXPECT_TRUE(scoreOf(best, Quantity::P, c.constraints).feasible);
    if (c.constraints.regime == RegimeWanted::Single) {
      EXPECT_TRUE(isSingleMode(best));
    }
    if (c.constraints.regime == RegimeWanted::Multi) {
      EXPECT_FALSE(isSingleMode(best));
    }
    if (c.constraints.maxModes) {
      EXPECT_LE(best.state.N, *c.constraints.maxModes);
    }
    if (c.constraints.maxVoltage) {
      EXPECT_LE(best.state.Utr, *c.constraints.maxVoltage);
    }
    if (c.constraints.maxPump) {
      EXPECT_LE(best.state.Pn, *c.constraints.maxPump);
    }
    // The search is not exhaustive on the dialogue's jumps: a constrained
    // one may end a little above the free one, never far.
    EXPECT_LE(found.best.score.value, 1.005 * free.best.score.value);
  }
}

TEST(OptimizerTest, MaximisesEfficiencyWhenAsked) {
  OptimizeProblem problem = problemOver(boreAndLength(), 600);
  problem.goal.quantity = Quantity::Efficiency;
  problem.model = PowerModel::Dialogue;
  // The sweep uses its default model, the dialogue's, which is also the one set on the problem, so
  // both efficiencies rest on the same power.
  const double swept = bestOfSweep(boreAndLengthGrid(), Quantity::Efficiency, {});
  const OptimizeResult found = optimizeDesign(problem);
  ASSERT_TRUE(found.found);
  EXPECT_EQ(found.best.score.value, powerFigures(found.best.result, problem.model).efficiency);
  EXPECT_GE(found.best.score.value, 0.995 * swept);
}

TEST(OptimizerTest, ABoxWhereNothingLasesFindsNothingRatherThanZeroPower) {
  // Harmful losses of 40 % leave no gain to spare anywhere in this box.
  const OptimizeResult found =
      optimizeDesign(problemOver(box({"0.1:0.5", "2", "1000", "30", "35:100", "40"}), 200));
  EXPECT_FALSE(found.found);
  EXPECT_FALSE(found.best.score.feasible);
  // Even with nothing found, best holds the least infeasible design, and its reason can be shown
  // to the user.
  EXPECT_FALSE(found.best.score.reason.empty());
  EXPECT_LE(found.evaluations, 200u);
}

TEST(OptimizerTest, WithEveryInputHeldTheOneDesignIsEvaluatedOnce) {
  const OptimizeResult found =
      optimizeDesign(problemOver(box({"0.15", "2", "1000", "30", "40", "1"}), 100));
  EXPECT_EQ(found.evaluations, 1u);
  ASSERT_TRUE(found.found);
  EXPECT_EQ(found.best.result.inputs.Lr, 40.0f);
}

TEST(OptimizerTest, TheTubeAlwaysFitsItsResonatorAndTheClearanceAskedBinds) {
  // Free to be as long as the resonator or longer, the tube fills it.
  const InputBox inputs = box({"0.15:0.3", "2", "1000", "30:100", "35:100", "1"});
  for (const double asked : {0.0, 5.0}) {
    SCOPED_TRACE(asked);
    OptimizeProblem problem = problemOver(inputs, 600);
    problem.constraints.minClearance = asked;
    problem.constraints.lengthScale = 65;
    const OptimizeResult found = optimizeDesign(problem);
    ASSERT_TRUE(found.found);
    const DesignInputs& best = found.best.result.inputs;
    // Widened to double before subtracting, so that the difference is not rounded to float. With 5
    // asked, this line and the next hold the gap between 5 and 6.
    EXPECT_GE(double(best.Lr) - best.L, asked);
    EXPECT_LE(double(best.Lr) - best.L, asked + 1) << "the longer tube gives more power";
    // A gap near the limit could come about by chance; the probe of the neighbours must also name
    // the clearance as what holds the design there.
    EXPECT_NE(std::find(found.binding.begin(), found.binding.end(), Limit::Clearance),
              found.binding.end());
  }
}

TEST(OptimizerTest, MinimisesTheTubeForThePowerAsked) {
  const InputBox inputs = box({"0.1:0.3", "2", "1000", "20:80", "85", "1"});
  OptimizeProblem problem = problemOver(inputs, 300);
  problem.goal.quantity = Quantity::L;
  problem.constraints.minPower = 10;
  const OptimizeResult found = optimizeDesign(problem);
  ASSERT_TRUE(found.found);
  EXPECT_GE(found.best.power.P, 10);
  // For a minimised goal the score still carries the plain length, not its negative. The direction
  // is applied when scores are compared, so the value can be reported as it is.
  EXPECT_EQ(found.best.score.value, found.best.result.inputs.L);
  // No tube 2 % shorter gives the power, whatever its bore (a grid of bores).
  DesignInputs shorter = found.best.result.inputs;
  shorter.L = float(0.98 * shorter.L);
  for (float D = 0.1f; D <= 0.3f; D += 0.005f) {
    shorter.D = D;
    const DesignResult result = runDesign(shorter);
    // Power counts only if the run got as far as computing it, hence the test of reach first. A
    // shorter tube that fails earlier gives no power and so agrees with the claim.
    EXPECT_FALSE(result.reach.power && result.state.P >= 10) << D;
  }
}

TEST(OptimizerTest, TheSamplesAreTheSameDrawsForEveryCandidate) {
  OptimizeProblem problem = problemOver(boreAndLength(), 60);
  problem.goal.quantity = Quantity::P05;
  problem.samples = 40;
  // Tolerances are indexed in the order of the inputs (D, R1, R2, L, Lr, G), so 1 is R1 and 4 is
  // Lr. One is relative and the other absolute, which covers both kinds of draw.
  problem.draws.tolerances[1] = parseTolerance("3%", 1);
  problem.draws.tolerances[4] = parseTolerance("0.5", 4);
  const DesignInputs design{0.15f, 2, 1000, 30, 39.9f, 1};
  const Evaluation once = judgeDesign(problem, design);
  const Evaluation again = judgeDesign(problem, design);
  EXPECT_EQ(once.samples.P05, again.samples.P05);
  EXPECT_EQ(once.samples.samples, 40u);
  EXPECT_LE(once.samples.P05, once.power.P);
  EXPECT_EQ(once.score.value, once.samples.P05);
  // The draws are offsets of the candidate's own inputs: a shifted design
  // sees its samples shifted alike.
  DesignInputs moved = design;
  moved.Lr = 45;
  for (const std::uint64_t k : {0u, 7u, 39u}) {
    const DesignInputs a = drawnInputs(design, problem.draws, k);
    const DesignInputs b = drawnInputs(moved, problem.draws, k);
    // An absolute tolerance shifts by the same amount: if draw k takes Lr from 39.9 to 40.1, it
    // takes 45 to 45.2. The relative one on R1 is compared as a ratio instead. The margins absorb
    // the rounding to float.
    EXPECT_NEAR(double(a.Lr) - design.Lr, double(b.Lr) - moved.Lr, 1e-5);
    EXPECT_NEAR(double(a.R1) / design.R1, double(b.R1) / moved.R1, 1e-6);
  }
  // No sample can reach this power, so the share of samples that meet the limits must come out as
  // exactly 0.
  problem.constraints.minPower = 1e6;
  problem.goal.quantity = Quantity::Yield;
  EXPECT_EQ(judgeDesign(problem, design).score.value, 0);
}

TEST(OptimizerTest, WithNothingFeasibleTheDesignBreakingTheLimitsLeastIsKept) {
  OptimizeProblem problem = problemOver(boreAndLength(), 200);
  problem.constraints.maxVoltage = 100;
  problem.constraints.maxPump = 1;
  const OptimizeResult found = optimizeDesign(problem);
  ASSERT_FALSE(found.found);
  const DesignScore& nearest = found.best.score;
  ASSERT_TRUE(nearest.hardest);
  EXPECT_EQ(*nearest.hardest, Limit::Pump);  // 20 W over 1 W breaks it most
  // The total equals the sum of these two alone, so the nearest design breaks no other limit, and
  // violations add up rather than the worst one counting.
  EXPECT_NEAR(nearest.violation,
              nearest.violations[std::size_t(Limit::Voltage)] +
                  nearest.violations[std::size_t(Limit::Pump)],
              1e-12);
  EXPECT_GT(nearest.violations[std::size_t(Limit::Voltage)], 0);
  EXPECT_LT(nearest.violation, 100) << "a design that lases is nearer than one that does not";
}

TEST(TradeOffTest, TheFrontGivesMorePowerForMorePump) {
  OptimizeProblem problem = problemOver(boreAndLength(), 150);
  const Front traced = traceFront(problem, TradeOff{TradeOffAxis::Pn, 4});
  const std::vector<FrontPoint>& front = traced.points;
  // Each of the four searches is accounted for once: kept as a point, or counted as a duplicate or
  // as dominated.
  ASSERT_EQ(front.size() + traced.duplicates + traced.dominated, 4u);
  for (std::size_t k = 0; k < front.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(front[k].result.found);
    EXPECT_LE(front[k].result.best.power.Pn, front[k].bound * (1 + 1e-6));
    if (k > 0) {
      EXPECT_GT(front[k].bound, front[k - 1].bound);
      // Each point is a separate search with its own small error, so a little less power than its
      // neighbour is tolerated.
      EXPECT_GE(front[k].result.best.power.P, 0.98 * front[k - 1].result.best.power.P);
    }
  }
}

TEST(TradeOffTest, TheFrontHoldsNoDominatedPointAndNoDesignTwice) {
  // A small budget for many points: searches end at the same designs, and
  // some below a neighbour's power.
  OptimizeProblem problem = problemOver(boreAndLength(), 60);
  const Front traced = traceFront(problem, TradeOff{TradeOffAxis::Pn, 10});
  ASSERT_FALSE(traced.points.empty());
  EXPECT_EQ(traced.points.size() + traced.duplicates + traced.dominated, 10u);
  for (const FrontPoint& a : traced.points) {
    for (const FrontPoint& b : traced.points) {
      if (&a == &b) continue;
      const Evaluation &x = a.result.best, &y = b.result.best;
      // Both comparisons include equality, so a design met twice fails as well as a dominated one.
      // The loops visit each pair in both orders, so testing one direction is enough.
      EXPECT_FALSE(x.power.P >= y.power.P && x.power.Pn <= y.power.Pn)
          << "P " << y.power.P << " at Pn " << y.power.Pn << " is dominated or a duplicate";
    }
  }
}

TEST(OptimizerTest, SaysWhetherItConvergedOrRanOutOfBudget) {
  OptimizeProblem problem = problemOver(boreAndLength(), 8000);
  problem.model = PowerModel::Converged;
  const OptimizeResult ample = optimizeDesign(problem);
  EXPECT_EQ(ample.stop, SearchStop::Converged);
  EXPECT_LT(ample.evaluations, 8000u) << "it stops once its searches agree";
  EXPECT_GE(ample.agreeing, 3);
  EXPECT_GE(ample.globalPhases, 2);
  problem.maxEvaluations = 200;
  const OptimizeResult short_ = optimizeDesign(problem);
  EXPECT_EQ(short_.stop, SearchStop::Budget);
  // A search stopped by its budget must have used all of it, with nothing left over from the
  // shares kept for the later stages.
  EXPECT_EQ(short_.evaluations, 200u);
  // The budget is made so large that the clock is what should end the search, and a stop by time
  // must leave evaluations unused.
  problem.maxEvaluations = 1'000'000;
  problem.maxSeconds = 0.2;
  const OptimizeResult timed = optimizeDesign(problem);
  EXPECT_EQ(timed.stop == SearchStop::Time, timed.evaluations < 1'000'000u);
}

TEST(ScoreTest, DesignsThatDoNotWorkAreInfeasibleAndRankBelowEveryWorkingOne) {
  DesignInputs rejected{0.15f, 2, 1000, 30, 40, 1};
  rejected.R1 = 0.01f;  // an unstable resonator
  DesignInputs weak{0.15f, 2, 1000, 30, 40, 1};
  weak.G = 4;
  const DesignScore refused = scoreOf(runDesign(rejected), Quantity::P, {});
  const DesignScore working = scoreOf(runDesign(weak), Quantity::P, {});
  DesignConstraints strict;
  strict.maxModes = 1;
  // The same design as the working one, judged under a stricter limit, so only the constraint
  // separates the two scores.
  const DesignScore broken = scoreOf(runDesign(weak), Quantity::P, strict);
  EXPECT_FALSE(refused.feasible);
  EXPECT_EQ(refused.reason, "unstable");
  ASSERT_TRUE(working.feasible);
  EXPECT_FALSE(broken.feasible);
  EXPECT_TRUE(working.betterThan(broken));
  EXPECT_TRUE(broken.betterThan(refused));  // a broken constraint is nearer than a refusal
  EXPECT_FALSE(refused.betterThan(working));
}

TEST(InputBoxTest, ReadsValuesAndBoxesAndRefusesTheRest) {
  EXPECT_EQ(parseInputRange("0.2", "--D").lo, 0.2f);
  EXPECT_FALSE(parseInputRange("0.2", "--D").free());
  const InputRange range = parseInputRange("0.1:0.5", "--D");
  EXPECT_EQ(range.lo, 0.1f);
  EXPECT_EQ(range.hi, 0.5f);
  // Equal ends are accepted and mean a held input, whereas reversed ends are refused as an empty
  // box.
  EXPECT_FALSE(parseInputRange("3:3", "--D").free());
  for (const char* bad : {"", "0.5:0.1", "0.1:", ":0.5", "1:2:3", "x", "0.1:y"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseInputRange(bad, "--D"), InputError);
  }
  try {
    // If this did not throw, the block would pass unnoticed, but the loop above already requires
    // the same text to throw. Only the wording is at stake here.
    parseInputRange("0.5:0.1", "--D");
  } catch (const InputError& error) {
    EXPECT_NE(std::string(error.what()).find("--D: the box 0.5:0.1 is empty"), std::string::npos);
  }
}

TEST(InputBoxTest, MapsTheUnitCubeOntoTypedValuesWithWideBoxesOnALogScale) {
  const InputBox inputs = box({"0.1:0.5", "0.5:10", "0.5:1000", "30", "35:100", "1"});
  // Points of the unit cube have one coordinate per free input, in this order. Coordinate 3 is
  // thus input 4 (Lr), since the held L is skipped.
  EXPECT_EQ(inputs.freeInputs(), (std::vector<int>{0, 1, 2, 4}));
  // 0.1 to 0.5 spans a factor of 5, below the ten that calls for a log scale; 0.5 to 1000 spans
  // 2000.
  EXPECT_FALSE(inputs.logarithmic(0));
  EXPECT_TRUE(inputs.logarithmic(2));
  const DesignInputs low = inputs.at({0, 0, 0, 0}), high = inputs.at({1, 1, 1, 1});
  EXPECT_EQ(low.D, 0.1f);
  EXPECT_EQ(high.R2, 1000.0f);
  EXPECT_EQ(low.L, 30.0f);
  const DesignInputs middle = inputs.at({0.5, 0.5, 0.5, 0.5});
  EXPECT_EQ(middle.D, 0.3f);            // linear: typed as 0.3
  EXPECT_NEAR(middle.R2, 22.36, 0.01);  // geometric mean of 0.5 and 1000
  EXPECT_EQ(typedFloat(middle.R2), middle.R2);
  const std::vector<double> back = inputs.unitOf(middle);
  // The way back is only approximate, because the middle was rounded to a typed value before it
  // was mapped again.
  EXPECT_NEAR(back[2], 0.5, 1e-6);
}

TEST(InputBoxTest, ShortestTextReadsBackAsTheSameFloat) {
  for (const float value : {0.1f, 1.0f / 3, 1000.0f, 1e-7f, 12345678.0f, 0.14362901f}) {
    EXPECT_EQ(typedFloat(value), value);
    EXPECT_EQ(std::stof(shortest(value)), value);
  }
  EXPECT_EQ(shortest(0.3f), "0.3");
  // The double differs from 0.3, but the nearest float to it is the same one, so both give the
  // same typed value.
  EXPECT_EQ(typedFloat(0.30000001), 0.3f);
}

}  // namespace
}  // namespace hene
