#pragma once
// The best design within a box of inputs: a library call, no command line.
//
// Method. The output power is piecewise: it jumps where the number of
// longitudinal modes or the regime changes, and whole regions of the box do
// not lase at all. Both stages therefore use NLopt methods that only compare
// values, never model them:
//  1. global: several independent runs of controlled random search with local
//     mutation (CRS2-LM), each seeded from --seed and its run number, over
//     the unit cube of the free inputs (a log scale for positive boxes that
//     span a factor of ten or more);
//  2. local: from the best design of each global run, a Subplex run (Nelder-
//     Mead on subspaces) with the rest of the budget.
// Infeasible designs are ranked below every feasible one (design_goal.h), the
// nearer to working the better, so the searches leave them without taking
// them for designs of zero power. The runs of a stage are independent: they
// go on as many threads as asked, and their evaluations are numbered in a
// fixed order (round by round across the runs of a stage, global stage
// first), so that the same seed gives the same evaluations whatever the
// number of threads.

#include <cstdint>
#include <functional>

#include "design/design_run.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"

namespace hene {

struct OptimizeMethod {
  int runs = 4;              // independent runs in each stage
  double globalShare = 0.6;  // of the evaluations, for the global stage
  double localStep = 0.05;   // first step of the local runs, in the unit cube
  unsigned population = 0;   // of each global run; 0: NLopt's own, 10 (n + 1)
};

struct OptimizeProblem {
  InputBox box;
  Objective objective = Objective::Power;
  DesignConstraints constraints;
  std::uint64_t maxEvaluations = 2000;
  std::uint64_t seed = 1;
  unsigned jobs = 1;  // threads
  OptimizeMethod method;
};

struct Evaluation {
  std::uint64_t number = 0;  // from 1, in the fixed order
  DesignResult result;
  DesignScore score;
};

struct OptimizeCallbacks {
  // Every evaluation in order, on the calling thread, after the search.
  std::function<void(const Evaluation&)> evaluated;
  // While the search runs, on the calling thread: evaluations done so far.
  // What it throws stops every run at its next evaluation and is rethrown
  // from optimizeDesign once they have stopped.
  std::function<void(std::uint64_t done)> progress;
};

struct OptimizeResult {
  bool found = false;  // a feasible design was found
  Evaluation best;     // the best feasible one (the first of equals), else the least infeasible
  std::uint64_t evaluations = 0;
};

// Throws std::invalid_argument for a problem without evaluations. With no
// free input the one design is evaluated once.
OptimizeResult optimizeDesign(const OptimizeProblem& problem,
                              const OptimizeCallbacks& callbacks = {});

}  // namespace hene
