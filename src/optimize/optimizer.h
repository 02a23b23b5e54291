#pragma once
// The best design within a box of inputs: a library call, no command line.
//
// Method, over the unit cube of the free inputs (a log scale for positive
// boxes that span a factor of ten or more), in rounds:
//  1. global phase: a Latin hypercube of the box, seeded from --seed and the
//     round, each round's twice the last's, evaluated in batches over every
//     thread;
//  2. local searches from the best points of that phase, far enough apart,
//     run side by side, each until it stops gaining or reaches its cap: every
//     other one by NLopt's Subplex (Nelder-Mead on subspaces), the others by
//     pagmo's CMA-ES, both on the order of the scores. Measured over the
//     benchmark's boxes, Subplex alone stalls in narrow valleys and on
//     minimised goals, CMA-ES alone in the basins of a box with its optimum
//     inside; the mixture reaches the best known on the most seeds;
//  The rounds end when at least three local searches and a quarter of them,
//  of more than one round, end within 0.1 % of the best after a round whose
//  phase and searches found nothing better, and the phases about the best
//  (3) find nothing better either (converged); or when the budget leaves no
//  room for another round. A few searches of many, or of one round, can all
//  end at one lesser optimum: on the ridge of the benchmark they did.
//  3. phases about the best: Latin hypercubes in boxes centred on the best
//     so far, each half as wide as the last, with a share of the budget of
//     their own; run when the rounds would stop, before they do. They took
//     the ridge of the benchmark from 4 to 12 seeds of 20, the stability
//     edge from 12 to 17;
//  4. polish: Subplex runs, with a smaller first step, from the best design,
//     from the best points of the phases about it that lie apart from it and
//     from each other, and from the ends of the next best local searches when
//     those are fewer; when it goes beyond the best the searches agreed on by
//     more than 0.1 %, they did not converge. A staircase of nearly equal
//     designs (the ridge of the benchmark) keeps its best step among the
//     points about the best where the local searches missed it: over seeds
//     1 to 20 these starts and the frame below took the ridge from 12 to 16,
//     the stability edge from 17 to 20 and the six inputs from 15 to 19;
//  5. probe: the neighbours of the best design a small step along each free
//     input, evaluated in one batch, tell which limits bind it.
// With Lr and a mirror radius free, a third of each phase's points and the
// local searches use the frame of edge_coordinates.h; another third, half the
// local searches and every polish use it also for radii on a log scale, which
// took the box of six free inputs from 1 to 7 seeds of 10.
// Infeasible designs are ranked below every feasible one (design_goal.h),
// the nearer to feasible the better. Every stage's evaluations are numbered in
// a fixed order (a phase's in order, the local searches' round by round,
// the phases about the best, then the polish and the probe), and what decides the next round is
// known only from them, so that the same seed gives the same evaluations whatever the number of
// threads.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "batch/tolerance_draws.h"
#include "design/design_run.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"
#include "optimize/power_figures.h"

namespace hene {

struct OptimizeMethod {
  double globalPointsPerInput = 40;       // points of each global phase, per free input and one
  int localSearches = 16;                 // of each round, at most
  double localEvaluationsPerInput = 200;  // the most one local search takes, per free input and one
  double localLeastPerInput = 50;         // fewer searches rather than shorter ones than this
  double localTolerance = 1e-7;  // a local search ends when a step changes its score by less
  double agreement = 1e-3;       // local searches ending within this share of the best agree
  int agreeingToStop = 3;
  double agreeingShare = 0.25;  // of the local searches, at least, to stop
  double polishShare = 0.05;    // of the evaluations, kept for the polish and the probe
  double aboutShare = 0.3;      // of the evaluations, kept for the phases about the best
  int aboutStages = 5;
  double aboutWidth = 0.2;  // half the side of the first one's box, in the unit cube
  double localStep = 0.2;   // first step of the local searches, in the unit cube
  double polishStep = 0.05;
  int polishes = 4;  // polish runs: from the best design, the phases about it and the local ends
  int polishesFromAbout = 3;  // of them, at most, from the best points of the phases about the best
  double polishApart = 0.04;  // those points' least distance from the best and each other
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
  // Seconds of wall time, checked between evaluations: the output then
  // depends on the machine.
  std::optional<double> maxSeconds;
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

// What ended a search.
enum class SearchStop {
  Converged,  // enough local searches of two rounds agree, and nothing better was found about them
  Budget,     // --max-evals ran out first
  Time,       // --max-seconds ran out first
};

struct OptimizeResult {
  bool found = false;  // a feasible design was found
  Evaluation best;     // the best feasible one (the first of equals), else the least infeasible
  std::uint64_t evaluations = 0;
  int localSearches = 0;  // run from the global phases' best
  int globalPhases = 0;
  SearchStop stop = SearchStop::Budget;
  int agreeing = 0;  // of them, ending within 0.1 % of the best
  std::vector<BoundHit> activeBounds;
  std::vector<Limit> binding;  // limits that hold the best design where it is
};

// Throws std::invalid_argument for a problem without evaluations. With no
// free input the one design is evaluated once.
OptimizeResult optimizeDesign(const OptimizeProblem& problem,
                              const OptimizeCallbacks& callbacks = {});

}  // namespace hene
