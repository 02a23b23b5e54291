#pragma once
// The best design within a box of inputs: a library call, no command line.
//
// Method, in four stages over the unit cube of the free inputs (a log scale
// for positive boxes that span a factor of ten or more):
//  1. start: a Latin hypercube of the box, seeded from --seed, evaluated in
//     batches over every thread;
//  2. local: from the best few of those, far enough apart, bounded local
//     searches by NLopt's Subplex (Nelder-Mead on subspaces) on the order of
//     the scores, independent and run side by side;
//  3. polish: more Subplex runs, with a smaller first step, from the best
//     design found and from the ends of the next best local searches;
//  4. probe: the neighbours of the best design a small step along each free
//     input, evaluated in one batch, tell which limits bind it.
// With Lr and a mirror radius free, every second point of the start, the
// local searches and every second polish use the frame of edge_coordinates.h.
// Infeasible designs are ranked below every feasible one (design_goal.h),
// the nearer to feasible the better. Every stage's evaluations are numbered in
// a fixed order (the start's in order, the local searches' round by round,
// then the polish and the probe), so that the same seed gives the same
// evaluations whatever the number of threads.

#include <cstdint>
#include <functional>
#include <vector>

#include "batch/tolerance_draws.h"
#include "design/design_run.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"
#include "optimize/power_figures.h"

namespace hene {

struct OptimizeMethod {
  double startShare = 0.25;   // of the evaluations, for the space-filling start
  int localSearches = 16;     // at most
  double polishShare = 0.25;  // of the evaluations, for the polish and the probe
  double localStep = 0.2;     // first step of the local searches, in the unit cube
  double polishStep = 0.05;
  int polishes = 4;  // polish runs: from the best design and the next local ends
  double probeStep = 0.005;
};

struct OptimizeProblem {
  InputBox box;
  Goal goal;
  DesignConstraints constraints;
  PowerModel model = kStudyModel;
  // The tolerance samples every candidate is judged on, when the goal or a
  // limit needs them (the same draws for every candidate).
  ToleranceDraws draws;
  std::uint64_t samples = 0;
  std::uint64_t maxEvaluations = 2000;
  std::uint64_t seed = 1;
  unsigned jobs = 1;  // threads
  OptimizeMethod method;

  bool needsSamples() const;
};

struct Evaluation {
  std::uint64_t number = 0;  // from 1, in the fixed order
  DesignResult result;
  PowerFigures power;
  SampleFigures samples;
  DesignScore score;
};

// One design judged as the problem asks: run, its tolerance samples drawn
// when needed, scored.
Evaluation judgeDesign(const OptimizeProblem& problem, const DesignInputs& inputs);

struct OptimizeCallbacks {
  // Every evaluation in the order of its number, on the calling thread, as
  // each stage of the search (the start, the local searches, the polish, the
  // probe of the neighbours) ends.
  std::function<void(const Evaluation&)> evaluated;
  // While the search runs, on the calling thread: evaluations done so far.
  // What it throws stops every run at its next evaluation and is rethrown
  // from optimizeDesign once they have stopped.
  std::function<void(std::uint64_t done)> progress;
};

struct BoundHit {
  int input = 0;
  bool high = false;  // at the high end of its box, else at the low end
};

struct OptimizeResult {
  bool found = false;  // a feasible design was found
  Evaluation best;     // the best feasible one (the first of equals), else the least infeasible
  std::uint64_t evaluations = 0;
  int localSearches = 0;  // run from the start's best
  int agreeing = 0;       // of them, ending within 0.1 % of the best
  std::vector<BoundHit> activeBounds;
  std::vector<Limit> binding;  // limits that hold the best design where it is
};

// Throws std::invalid_argument for a problem without evaluations. With no
// free input the one design is evaluated once.
OptimizeResult optimizeDesign(const OptimizeProblem& problem,
                              const OptimizeCallbacks& callbacks = {});

}  // namespace hene
