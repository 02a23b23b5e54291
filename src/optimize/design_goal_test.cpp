/*
 * Checks the two orderings of DesignScore on hand-made scores that fill in only the fields the
 * comparisons read, so no design has to be calculated.
 */
#include "optimize/design_goal.h"

#include <gtest/gtest.h>

namespace hene {
namespace {

DesignScore feasible(double value, bool minimize = false) {
  DesignScore score;
  score.feasible = true;
  score.minimize = minimize;
  score.value = value;
  return score;
}

// `feasible` keeps its default of false. Violation and value are set apart, so a case can pair a
// tiny violation with a tempting value such as 99.
DesignScore infeasible(double violation, double value = 0, bool minimize = false) {
  DesignScore score;
  score.minimize = minimize;
  score.violation = violation;
  score.value = value;
  return score;
}

// Equal scores must compare false, since the ordering is strict. Both sides of a case share one
// direction because betterThan reads `minimize` from its left side only.
TEST(DesignScoreTest, BetterThanRanksFeasibleFirstThenTheGoalOrTheLeastViolation) {
  struct Case {
    const char* what;
    DesignScore a, b;
    bool better;
  } const cases[] = {
      {"more power", feasible(2), feasible(1), true},
      {"less power", feasible(1), feasible(2), false},
      {"equal power", feasible(1), feasible(1), false},
      {"a shorter tube when minimising", feasible(30, true), feasible(40, true), true},
      {"a longer tube when minimising", feasible(40, true), feasible(30, true), false},
      {"feasible with little power over infeasible with much", feasible(0.1), infeasible(0.5, 99),
       true},
      {"infeasible under feasible", infeasible(0.01, 99), feasible(0.1), false},
      {"a smaller violation", infeasible(0.1), infeasible(0.2), true},
      {"a larger violation, whatever its power", infeasible(0.2, 99), infeasible(0.1, 1), false},
      {"an equal violation", infeasible(0.1), infeasible(0.1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a.betterThan(c.b), c.better) << c.what;
}

TEST(DesignScoreTest, GoalBetterThanLooksAtTheValueAloneFeasibleOrNot) {
  // The value 3 beats 2 despite a violation of 5; in the next line, minimising, the same 3 loses.
  EXPECT_TRUE(infeasible(5, 3).goalBetterThan(feasible(2)));
  EXPECT_FALSE(infeasible(5, 3, true).goalBetterThan(feasible(2, true)));
  EXPECT_FALSE(feasible(2).goalBetterThan(feasible(2)));
}

}  // namespace
}  // namespace hene
