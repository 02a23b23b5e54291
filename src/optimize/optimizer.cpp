#include "optimize/optimizer.h"

#include <nlopt.hpp>
#include <pagmo/algorithms/cmaes.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/spare_threads.h"
#include "batch/random_numbers.h"
#include "batch/thread_pool.h"
#include "optimize/edge_coordinates.h"
#include "optimize/space_filling.h"

namespace hene {

namespace {

// Tasks side by side, each writing only its own slot; `tick` tells the
// progress while they run, also when many short tasks leave the pool no
// pause to call it in.
void runSideBySide(std::size_t count, unsigned jobs, const std::function<void(std::uint64_t)>& run,
                   const std::function<void()>& tick) {
  PoolTasks tasks;
  tasks.count = count;
  tasks.threads = jobs;
  tasks.run = run;
  tasks.tick = tick;
  auto last = std::chrono::steady_clock::now();
  tasks.taken = [&](std::uint64_t) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < tasks.interval) return;
    last = now;
    tick();
  };
  runPoolTasks(tasks);
}

// The evaluations that may run at once: one a thread asked for. Searches
// side by side, more of them than threads, each take one for an evaluation,
// so that all of them go on together and none waits for a thread of its own
// while others end: the threads stay busy until the last search ends.
// A mutex and a condition rather than std::counting_semaphore, whose GCC 12
// build once left a search asleep in acquire with every permit free (the
// benchmark hung); and the permit comes back also when an evaluation throws.
class EvaluationPermits : public SpareThreads {
 public:
  explicit EvaluationPermits(unsigned count) : free_(count) {}

  Evaluation judge(const OptimizeProblem& problem, const DesignInputs& inputs) {
    {
      std::unique_lock lock(mutex_);
      freed_.wait(lock, [&] { return free_ > 0; });
      --free_;
    }
    struct Back {
      EvaluationPermits& permits;
      ~Back() { permits.giveBack(); }
    } back{*this};
    // A long evaluation may borrow the threads the other searches leave idle.
    const BorrowingFrom borrowing(*this);
    return judgeDesign(problem, inputs);
  }

  bool tryTake() override {
    const std::lock_guard lock(mutex_);
    if (free_ == 0) return false;
    --free_;
    return true;
  }

  void giveBack() override {
    {
      const std::lock_guard lock(mutex_);
      ++free_;
    }
    freed_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable freed_;
  unsigned free_;
};

// The evaluations of one stage or run, in the order it made them.
struct RunLog {
  std::vector<Evaluation> evaluations;  // number left 0 until they are merged
  std::size_t best = SIZE_MAX;          // index of the best one

  void add(const Evaluation& evaluation) {
    evaluations.push_back(evaluation);
    const std::size_t index = evaluations.size() - 1;
    if (best == SIZE_MAX || evaluations[index].score.betterThan(evaluations[best].score)) {
      best = index;
    }
  }
  const Evaluation* bestOne() const { return best == SIZE_MAX ? nullptr : &evaluations[best]; }
};

// The limits a search follows as constraints: every one asked.
std::vector<Limit> askedLimits(const DesignConstraints& c) {
  std::vector<Limit> asked = {Limit::Lasing, Limit::Clearance};
  if (c.regime != RegimeWanted::Any) asked.push_back(Limit::Regime);
  if (c.maxModes) asked.push_back(Limit::Modes);
  if (c.maxVoltage) asked.push_back(Limit::Voltage);
  if (c.maxPump) asked.push_back(Limit::Pump);
  if (c.minMargin > 0) asked.push_back(Limit::Margin);
  if (c.minPower) asked.push_back(Limit::Power);
  if (c.minEfficiency) asked.push_back(Limit::Efficiency);
  if (c.minYield) asked.push_back(Limit::Yield);
  return asked;
}

// Evaluates a batch of designs over the threads, each its own slot.
std::vector<Evaluation> judgeAll(const OptimizeProblem& problem,
                                 const std::vector<DesignInputs>& designs,
                                 std::atomic<std::uint64_t>& done, const std::atomic<bool>& stopped,
                                 const std::function<void()>& tick) {
  std::vector<Evaluation> judged(designs.size());
  std::vector<char> made(designs.size(), 0);
  // A batch smaller than the threads, or its last long designs, lend the rest.
  EvaluationPermits permits(std::max(problem.jobs, 1u));
  runSideBySide(
      designs.size(), problem.jobs,
      [&](std::uint64_t i) {
        if (stopped.load(std::memory_order_relaxed)) return;
        judged[i] = permits.judge(problem, designs[i]);
        made[i] = 1;
        done.fetch_add(1, std::memory_order_relaxed);
      },
      tick);
  // Those a stop left out are dropped: only a time limit leaves gaps in a
  // batch, and its output is not kept the same anyway.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < judged.size(); ++i) {
    if (made[i]) judged[kept++] = judged[i];
  }
  judged.resize(kept);
  return judged;
}

// One bounded local search by NLopt's Subplex (Nelder-Mead on subspaces), on
// the order of the scores: a feasible design by its value scaled to about 1,
// an infeasible one above every feasible one by how far it breaks the limits.
// Measured on boxes whose power has kinks (a mode entering) and steps (the
// regime), it ends within 0.5 % of a fine grid's best far more often than
// COBYLA with each limit a constraint, whose trust region shrinks at them.
// runCmaes is the same search by pagmo's CMA-ES, its population drawn about
// the start, on the same scores.
class LocalSearch {
 public:
  LocalSearch(const OptimizeProblem& problem, std::atomic<std::uint64_t>& done,
              const std::atomic<bool>& stopped, RunLog& log, double scale, int frame,
              double tolerance)
      : problem_(problem),
        frame_(problem.box, frame > 0, frame > 1),
        done_(done),
        stopped_(stopped),
        log_(log),
        scale_(scale > 0 ? scale : 1),
        tolerance_(tolerance) {}

  // Evaluations then wait for one of `permits`, shared by the searches.
  void share(EvaluationPermits& permits) { permits_ = &permits; }

  void runCmaes(const std::vector<double>& start, std::uint64_t budget, double step,
                std::uint64_t seed) {
    const unsigned n = unsigned(problem_.box.freeInputs().size());
    if (budget == 0 || n == 0) return;
    budget_ = budget;
    // The population CMA-ES takes by default, and the least pagmo accepts.
    const unsigned lambda = std::max(5u, 4 + unsigned(3 * std::log(double(n))));
    pagmo::problem prob{CmaesProblem{this, n}};
    pagmo::population pop(prob, 0u, unsigned(seed));
    RandomNumbers random(seed);
    const std::vector<double> x0 = frame_.pointOf(problem_.box.at(start));
    for (unsigned k = 0; k < lambda; ++k) {
      std::vector<double> x = x0;
      if (k > 0) {
        for (double& v : x) v = std::clamp(v + step * random.normal(), 0.0, 1.0);
      }
      pop.push_back(x);
    }
    const unsigned generations = unsigned(std::max<std::uint64_t>(1, budget / lambda));
    pagmo::cmaes algorithm(generations, -1, -1, -1, -1, step, tolerance_, 1e-6, false, true,
                           unsigned(seed));
    try {
      algorithm.evolve(pop);
    } catch (const std::exception&) {
      // As for Subplex: what was evaluated stands.
    }
  }

  void run(const std::vector<double>& start, std::uint64_t budget, double step) {
    const unsigned n = unsigned(problem_.box.freeInputs().size());
    if (budget == 0 || n == 0) return;
    budget_ = budget;
    nlopt::opt opt(nlopt::LN_SBPLX, n);
    opt.set_lower_bounds(std::vector<double>(n, 0.0));
    opt.set_upper_bounds(std::vector<double>(n, 1.0));
    opt.set_maxeval(int(std::min<std::uint64_t>(budget + 1, INT32_MAX)));
    opt.set_initial_step(std::vector<double>(n, step));
    opt.set_xtol_abs(std::vector<double>(n, 1e-6));
    // Ends by itself once its steps change the score by less than this share.
    opt.set_ftol_rel(tolerance_);
    opt.set_min_objective(&LocalSearch::objective, this);
    opt_ = &opt;
    std::vector<double> x = frame_.pointOf(problem_.box.at(start));
    double value = 0;
    try {
      opt.optimize(x, value);
    } catch (const std::exception&) {
      // A forced stop (the budget), a round-off limit or a failure of the
      // method: the evaluations made so far stand.
    }
    opt_ = nullptr;
  }

 private:
  struct CmaesProblem {
    LocalSearch* search = nullptr;
    unsigned n = 0;
    pagmo::vector_double fitness(const pagmo::vector_double& x) const {
      if (search->used_ >= search->budget_ || search->stopped_.load(std::memory_order_relaxed)) {
        return {1e300};
      }
      return {objective(n, x.data(), nullptr, search)};
    }
    std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
      return {pagmo::vector_double(n, 0.0), pagmo::vector_double(n, 1.0)};
    }
  };

  static double objective(unsigned, const double* x, double*, void* data) {
    LocalSearch& search = *static_cast<LocalSearch*>(data);
    if (search.used_ >= search.budget_ || search.stopped_.load(std::memory_order_relaxed)) {
      if (search.opt_) search.opt_->force_stop();
      return HUGE_VAL;
    }
    ++search.used_;
    const std::size_t n = search.problem_.box.freeInputs().size();
    const DesignInputs inputs = search.frame_.at({x, x + n});
    Evaluation evaluation = search.permits_ ? search.permits_->judge(search.problem_, inputs)
                                            : judgeDesign(search.problem_, inputs);
    search.log_.add(evaluation);
    search.done_.fetch_add(1, std::memory_order_relaxed);
    const DesignScore& score = search.log_.evaluations.back().score;
    if (!score.feasible) return 10 + score.violation;
    return (score.minimize ? score.value : -score.value) / search.scale_;
  }

  const OptimizeProblem& problem_;
  const EdgeCoordinates frame_;
  std::atomic<std::uint64_t>& done_;
  const std::atomic<bool>& stopped_;  // the caller gave up: stop at the next evaluation
  RunLog& log_;
  double scale_;
  double tolerance_;
  EvaluationPermits* permits_ = nullptr;
  nlopt::opt* opt_ = nullptr;
  std::uint64_t budget_ = 0, used_ = 0;
};

// Shares `total` among `parts`, the first ones one more where it does not divide.
std::uint64_t shareOf(std::uint64_t total, std::size_t parts, std::size_t part) {
  return total / parts + (part < total % parts ? 1 : 0);
}

double unitDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(sum);
}

// The starts of a round's local searches: the best points of its global
// phase, each at least `apart` from those chosen before it, at most `count`.
std::vector<std::size_t> chooseStarts(const OptimizeProblem& problem,
                                      const std::vector<Evaluation>& phase, std::size_t count,
                                      double apart) {
  std::vector<std::size_t> order(phase.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return phase[a].score.betterThan(phase[b].score);
  });
  std::vector<std::size_t> chosen;
  std::vector<std::vector<double>> taken;
  for (const std::size_t i : order) {
    if (chosen.size() == count) break;
    const std::vector<double> point = problem.box.unitOf(phase[i].result.inputs);
    const bool far = std::all_of(taken.begin(), taken.end(), [&](const std::vector<double>& p) {
      return unitDistance(p, point) >= apart;
    });
    if (!far) continue;
    chosen.push_back(i);
    taken.push_back(point);
  }
  return chosen;
}

// A design's place in the unit cube and its score, without the rest of it.
struct ScoredPoint {
  std::vector<double> point;
  DesignScore score;
};

// The best `count` of `points` that are each at least `apart` from every
// better one taken before it, those within `apart` of `avoid` left out (they
// and their neighbours stand for its own basin).
std::vector<std::vector<double>> distinctBest(const std::vector<ScoredPoint>& points, int count,
                                              double apart, const std::vector<double>& avoid) {
  std::vector<std::size_t> order(points.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return points[a].score.betterThan(points[b].score);
  });
  std::vector<std::vector<double>> taken, chosen;
  for (const std::size_t i : order) {
    if (chosen.size() >= std::size_t(std::max(count, 0))) break;
    const std::vector<double>& point = points[i].point;
    if (std::any_of(taken.begin(), taken.end(),
                    [&](const std::vector<double>& p) { return unitDistance(p, point) < apart; })) {
      continue;
    }
    taken.push_back(point);
    if (unitDistance(point, avoid) >= apart) chosen.push_back(point);
  }
  return chosen;
}

// Numbers one evaluation, keeps it if it is the best so far and hands it on.
void merge(Evaluation& evaluation, OptimizeResult& result, const OptimizeCallbacks& callbacks) {
  evaluation.number = ++result.evaluations;
  if (result.best.number == 0 || evaluation.score.betterThan(result.best.score)) {
    result.best = evaluation;
  }
  if (callbacks.evaluated) callbacks.evaluated(evaluation);
}

// Numbers the evaluations of the runs round by round, and hands them on in
// that order.
void mergeRuns(std::vector<std::unique_ptr<RunLog>>& logs, OptimizeResult& result,
               const OptimizeCallbacks& callbacks) {
  std::size_t longest = 0;
  for (const auto& log : logs) longest = std::max(longest, log->evaluations.size());
  for (std::size_t round = 0; round < longest; ++round) {
    for (auto& log : logs) {
      if (round < log->evaluations.size()) merge(log->evaluations[round], result, callbacks);
    }
  }
}

void mergeBatch(std::vector<Evaluation>& batch, OptimizeResult& result,
                const OptimizeCallbacks& callbacks) {
  for (Evaluation& evaluation : batch) merge(evaluation, result, callbacks);
}

// True when `a` is within a share `within` of `b` in the goal's sense.
bool agrees(double a, double b, double within) {
  return std::fabs(a - b) <= within * std::max(std::fabs(b), 1e-300);
}

// The end of one local search: its own best, and the round it ran in.
struct SearchEnd {
  const Evaluation* best = nullptr;
  int round = 0;
};

// The local searches whose own best is feasible and within `within` of `best`.
int agreeingEnds(const std::vector<SearchEnd>& ends, const Evaluation& best, double within) {
  int count = 0;
  for (const SearchEnd& end : ends) {
    count += end.best->score.feasible && agrees(end.best->score.value, best.score.value, within);
  }
  return count;
}

// True when enough local searches agree on `best`: at least `method`'s
// count and share of them, started from the points of more than one global
// phase. Searches of one round alone, or a few of many, can all end at one
// lesser optimum with a wide basin: on the ridge of the benchmark, at two and
// four times its budget, 3 or 4 of 32 did, of one round and then of two.
bool enoughAgree(const std::vector<SearchEnd>& ends, const Evaluation& best,
                 const OptimizeMethod& method) {
  int count = 0, first = -1;
  bool rounds = false;
  for (const SearchEnd& end : ends) {
    if (!end.best->score.feasible ||
        !agrees(end.best->score.value, best.score.value, method.agreement)) {
      continue;
    }
    ++count;
    rounds = rounds || (first >= 0 && end.round != first);
    first = end.round;
  }
  return best.score.feasible && rounds && count >= method.agreeingToStop &&
         double(count) >= method.agreeingShare * double(ends.size());
}

// Which limits hold the best design: one it keeps with little room to spare,
// or one a neighbour breaks that would otherwise be better.
std::vector<Limit> bindingLimits(const OptimizeProblem& problem, const Evaluation& best,
                                 const std::vector<Evaluation>& neighbours) {
  std::vector<Limit> binding;
  for (const Limit limit : askedLimits(problem.constraints)) {
    if (limit == Limit::Lasing) continue;
    const double slack = best.score.slack[std::size_t(limit)];
    bool holds = limit != Limit::Regime && slack <= 0 && slack > -2e-3;
    for (const Evaluation& neighbour : neighbours) {
      if (holds) break;
      holds = neighbour.power.lases && neighbour.score.violations[std::size_t(limit)] > 0 &&
              neighbour.score.goalBetterThan(best.score);
    }
    if (holds) binding.push_back(limit);
  }
  return binding;
}

// The frames a phase's points take in turn: the box's own, then those of
// edge_coordinates.h without and with the radii on a log scale.
struct PhaseFrames {
  EdgeCoordinates box, edge, edgeAll;
  explicit PhaseFrames(const InputBox& inputs)
      : box(inputs, false), edge(inputs, true), edgeAll(inputs, true, true) {}
  const EdgeCoordinates& operator[](std::size_t k) const {
    return k % 3 == 0 ? box : k % 3 == 1 ? edge : edgeAll;
  }
};

std::uint64_t phaseSeed(std::uint64_t seed, std::uint64_t phase) {
  return seed + 0x9E3779B97F4A7C15ull * phase;
}

}  // namespace

bool OptimizeProblem::needsSamples() const {
  return samples > 0 && (quantityInfo(goal.quantity).fromSamples || constraints.minYield);
}

Evaluation judgeDesign(const OptimizeProblem& problem, const DesignInputs& inputs) {
  Evaluation evaluation;
  evaluation.result = runDesignWith(inputs, problem.model);
  evaluation.power = powerFigures(evaluation.result, problem.model);
  SampleFigures& figures = evaluation.samples;
  if (problem.needsSamples() && evaluation.power.lases) {
    std::vector<double> powers;
    powers.reserve(problem.samples);
    for (std::uint64_t k = 0; k < problem.samples; ++k) {
      const DesignResult sample =
          runDesignWith(drawnInputs(inputs, problem.draws, k), problem.model);
      const SampleVerdict verdict =
          judgeSample(sample, powerFigures(sample, problem.model), problem.constraints);
      ++figures.samples;
      figures.working += verdict.works;
      figures.yielding += verdict.yields;
      powers.push_back(verdict.P);
    }
    std::sort(powers.begin(), powers.end());
    figures.P05 = quantile(powers, 0.05);
  }
  evaluation.score =
      scoreDesign(evaluation.result, evaluation.power, figures, problem.goal, problem.constraints);
  return evaluation;
}

OptimizeResult optimizeDesign(const OptimizeProblem& problem, const OptimizeCallbacks& callbacks) {
  if (problem.maxEvaluations == 0) throw std::invalid_argument("no evaluations allowed");
  const OptimizeMethod& method = problem.method;
  const std::size_t n = problem.box.freeInputs().size();
  const std::uint64_t budget = problem.maxEvaluations;
  OptimizeResult result;
  std::atomic<std::uint64_t> done{0};
  // A progress callback that throws (Ctrl-C seen by Python) stops every run
  // at its next evaluation, rather than when the search is through; the
  // exception is rethrown once the threads have stopped. The time limit
  // stops them the same way, and what was evaluated stands.
  std::atomic<bool> stopped{false};
  std::exception_ptr stopping;
  const auto began = std::chrono::steady_clock::now();
  auto outOfTime = [&] {
    return problem.maxSeconds &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() >=
               *problem.maxSeconds;
  };
  bool timedOut = false;
  auto tick = [&] {
    if (!stopping && callbacks.progress) {
      try {
        callbacks.progress(done.load(std::memory_order_relaxed));
      } catch (...) {
        stopping = std::current_exception();
        stopped.store(true);
      }
    }
    if (!timedOut && outOfTime()) {
      timedOut = true;
      stopped.store(true);
    }
  };
  auto rethrowIfStopped = [&] {
    if (stopping) std::rethrow_exception(stopping);
  };
  if (n == 0) {
    std::vector<Evaluation> one = judgeAll(problem, {problem.box.at({})}, done, stopped, tick);
    rethrowIfStopped();
    mergeBatch(one, result, callbacks);
    result.found = result.best.score.feasible;
    result.stop = SearchStop::Converged;
    return result;
  }

  // What the polish and the probe keep back from the rounds.
  const std::uint64_t probeCount = std::min<std::uint64_t>(2 * n, budget / 2);
  const std::uint64_t polishBudget = std::min<std::uint64_t>(
      budget - probeCount, std::uint64_t(double(budget) * method.polishShare));
  const std::uint64_t aboutBudget = std::min<std::uint64_t>(
      budget - probeCount - polishBudget, std::uint64_t(double(budget) * method.aboutShare));
  // What the rounds may spend: the phases about the best take their share of
  // it once they have run.
  std::uint64_t roundsBudget = budget - probeCount - polishBudget - aboutBudget;
  const std::uint64_t phasePoints = std::max<std::uint64_t>(
      2 * n + 2, std::uint64_t(method.globalPointsPerInput * double(n + 1)));
  const std::uint64_t localCap = std::uint64_t(method.localEvaluationsPerInput * double(n + 1));
  const std::uint64_t localLeast =
      std::max<std::uint64_t>(1, std::uint64_t(method.localLeastPerInput * double(n + 1)));
  const PhaseFrames frames(problem.box);

  // Rounds of a global phase (fresh points of the box) and local searches
  // from the best of them, until enough searches agree
  // after a phase that found nothing better, or the budget is spent.
  std::vector<SearchEnd> endBest;  // of every local search
  std::vector<std::unique_ptr<RunLog>> localLogs;
  const double apart = 0.1 * std::sqrt(double(n));
  double scale = 1;
  bool converged = false;

  // True when the best design is better than `before` by more than the
  // share within which the searches agree.
  auto improvedOn = [&](const DesignScore& before, bool hadBest) {
    return !hadBest || !before.feasible ||
           (result.best.score.betterThan(before) &&
            !agrees(result.best.score.value, before.value, method.agreement));
  };
  // The phases about the best: Latin hypercubes in boxes centred on the best
  // design so far, each half as wide as the one before. A best design held
  // by a limit whose value steps (the tube voltage, through the discharge's
  // own choice of pressure and current) lies on a staircase of nearly equal
  // designs that the local searches stop at the first step of; points about
  // it find the steps beyond. In the frame of edge_coordinates.h with every
  // radius through g, whose boxes lie along the valley of a stability edge:
  // over 20 seeds that took the stability-edge box from 13 to 17 and the
  // six inputs from 12 to 15, where the box's own frame took them to 5 and 6
  // and the three frames in turn left them.
  bool aboutDone = false;
  std::vector<ScoredPoint> aboutPoints;  // in the box's unit cube
  auto searchAbout = [&](std::uint64_t count) {
    aboutDone = true;
    const std::size_t stages = std::size_t(std::max(method.aboutStages, 1));
    double width = method.aboutWidth;
    for (std::size_t stage = 0; stage < stages && !stopped.load(); ++stage, width /= 2) {
      const std::uint64_t points = shareOf(count, stages, stage);
      if (points == 0) continue;
      const EdgeCoordinates& frame = frames[2];
      const std::vector<double> centre = frame.pointOf(result.best.result.inputs);
      std::vector<DesignInputs> designs;
      for (const std::vector<double>& point :
           latinHypercube(points, n, phaseSeed(problem.seed, 1000 + stage))) {
        std::vector<double> near = centre;
        for (std::size_t d = 0; d < n; ++d) {
          near[d] = std::clamp(near[d] + (2 * point[d] - 1) * width, 0.0, 1.0);
        }
        designs.push_back(frame.at(near));
      }
      std::vector<Evaluation> batch = judgeAll(problem, designs, done, stopped, tick);
      rethrowIfStopped();
      for (const Evaluation& evaluation : batch) {
        aboutPoints.push_back({problem.box.unitOf(evaluation.result.inputs), evaluation.score});
      }
      mergeBatch(batch, result, callbacks);
    }
  };
  for (int round = 0;; ++round) {
    const std::uint64_t left =
        roundsBudget > result.evaluations ? roundsBudget - result.evaluations : 0;
    // The first round takes whatever is left if it must; later ones need room
    // for their points and a few local searches of some length.
    // Each phase twice the one before, so that a box whose best lies in a
    // small region is seen ever more finely while the budget lasts.
    const std::uint64_t grown = phasePoints << std::min(round, 20);
    const std::uint64_t points = round == 0 ? std::min(left, phasePoints) : grown;
    if (round > 0 && left < points + std::uint64_t(method.agreeingToStop) * localLeast) break;
    if (points == 0 || stopped.load()) break;
    std::vector<DesignInputs> designs;
    for (const std::vector<double>& point :
         latinHypercube(points, n, phaseSeed(problem.seed, std::uint64_t(round)))) {
      designs.push_back(frames[designs.size()].at(point));
    }
    std::vector<Evaluation> batch = judgeAll(problem, designs, done, stopped, tick);
    rethrowIfStopped();
    const DesignScore before = result.best.score;
    const bool hadBest = result.best.number != 0;
    mergeBatch(batch, result, callbacks);
    if (round == 0) {
      scale = result.best.power.lases ? std::fabs(result.best.score.value) : 1;
      if (scale == 0) scale = 1;
    }

    // The local searches, side by side, each up to its cap and its share.
    const std::uint64_t room =
        roundsBudget > result.evaluations ? roundsBudget - result.evaluations : 0;
    const std::size_t count = std::size_t(std::min<std::uint64_t>(
        std::uint64_t(std::max(method.localSearches, 0)), room / localLeast));
    const std::vector<std::size_t> starts = chooseStarts(problem, batch, count, apart);
    std::vector<std::unique_ptr<RunLog>> logs;
    for (std::size_t k = 0; k < starts.size(); ++k) logs.push_back(std::make_unique<RunLog>());
    const std::uint64_t each = starts.empty() ? 0 : std::min(localCap, room / starts.size());
    EvaluationPermits permits(std::max(problem.jobs, 1u));
    runSideBySide(
        logs.size(), unsigned(std::max<std::size_t>(logs.size(), problem.jobs)),
        [&](std::uint64_t run) {
          // Two methods and two frames in turn: a pair of each in every four.
          LocalSearch search(problem, done, stopped, *logs[run], scale, run / 2 % 2 == 0 ? 1 : 2,
                             method.localTolerance);
          search.share(permits);
          const std::vector<double> from = problem.box.unitOf(batch[starts[run]].result.inputs);
          if (run % 2 == 1) {
            search.runCmaes(from, each, method.localStep,
                            problem.seed * 1000003u + std::uint64_t(round) * 131u + run);
          } else {
            search.run(from, each, method.localStep);
          }
        },
        tick);
    rethrowIfStopped();
    mergeRuns(logs, result, callbacks);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      if (const Evaluation* own = logs[k]->bestOne()) endBest.push_back({own, round});
    }
    for (auto& log : logs) localLogs.push_back(std::move(log));
    ++result.globalPhases;

    // Converged: enough searches end at the best, this round's phase and
    // searches found nothing better than the rounds before, and nor do the
    // phases about the best; when these do, the rounds go on.
    if (round > 0 && !improvedOn(before, hadBest) && enoughAgree(endBest, result.best, method)) {
      if (aboutDone) {
        converged = true;
        break;
      }
      const DesignScore found = result.best.score;
      searchAbout(aboutBudget);
      roundsBudget += aboutBudget;
      if (!improvedOn(found, true)) {
        converged = true;
        break;
      }
    }
    if (timedOut || starts.empty()) break;
  }
  rethrowIfStopped();
  // What the rounds left goes to the polish, unless they converged.
  const std::uint64_t unspent = roundsBudget - std::min(roundsBudget, result.evaluations);
  if (!aboutDone && !timedOut) {
    searchAbout(std::min(
        aboutBudget, budget - std::min(budget, result.evaluations + polishBudget + probeCount)));
  }

  // The polish: from the best design so far, from the best points about it on
  // other steps or in other basins, and from the ends of the next best local
  // searches, side by side, with what the rounds left.
  const std::uint64_t probeLeft =
      result.evaluations < budget ? std::min<std::uint64_t>(2 * n, budget - result.evaluations) : 0;
  std::vector<const Evaluation*> sorted;
  sorted.reserve(endBest.size());
  for (const SearchEnd& end : endBest) sorted.push_back(end.best);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Evaluation* a, const Evaluation* b) {
    return a->score.betterThan(b->score);
  });
  std::vector<std::vector<double>> polishStarts = {problem.box.unitOf(result.best.result.inputs)};
  for (std::vector<double>& point : distinctBest(aboutPoints, method.polishesFromAbout,
                                                 method.polishApart, polishStarts.front())) {
    polishStarts.push_back(std::move(point));
  }
  for (const Evaluation* end : sorted) {
    if (polishStarts.size() >= std::size_t(std::max(method.polishes, 1))) break;
    std::vector<double> point = problem.box.unitOf(end->result.inputs);
    if (point != polishStarts.front()) polishStarts.push_back(std::move(point));
  }
  // Its own share and what the rounds left, or less when they took some of
  // it; a converged search leaves what the rounds left unspent.
  const std::uint64_t polishWanted = polishBudget + (converged ? 0 : unspent);
  const std::uint64_t polishLeft =
      result.evaluations + probeLeft < budget
          ? std::min(polishWanted, budget - result.evaluations - probeLeft)
          : 0;
  std::vector<std::unique_ptr<RunLog>> polish;
  for (std::size_t k = 0; k < polishStarts.size(); ++k)
    polish.push_back(std::make_unique<RunLog>());
  if (!stopped.load()) {
    // Fewer runs than threads: the permits lend the rest to long evaluations.
    EvaluationPermits permits(std::max(problem.jobs, 1u));
    runSideBySide(
        polish.size(), problem.jobs,
        [&](std::uint64_t k) {
          LocalSearch search(problem, done, stopped, *polish[k], scale, 2, method.localTolerance);
          search.share(permits);
          search.run(polishStarts[k], shareOf(polishLeft, polish.size(), k), method.polishStep);
        },
        tick);
    rethrowIfStopped();
    mergeRuns(polish, result, callbacks);
  }

  // The probe of the best design's neighbours.
  const std::vector<double> centre = problem.box.unitOf(result.best.result.inputs);
  std::vector<DesignInputs> around;
  const std::uint64_t probeRoom = result.evaluations < budget ? budget - result.evaluations : 0;
  for (std::size_t k = 0; k < n && around.size() < probeRoom; ++k) {
    for (const double sign : {-1.0, 1.0}) {
      if (around.size() == probeRoom) break;
      std::vector<double> point = centre;
      point[k] = std::clamp(point[k] + sign * method.probeStep, 0.0, 1.0);
      around.push_back(problem.box.at(point));
    }
  }
  std::vector<Evaluation> neighbours;
  if (!stopped.load()) neighbours = judgeAll(problem, around, done, stopped, tick);
  rethrowIfStopped();
  mergeBatch(neighbours, result, callbacks);

  result.found = result.best.score.feasible;
  result.localSearches = int(endBest.size());
  result.agreeing = result.found ? agreeingEnds(endBest, result.best, method.agreement) : 0;
  // A polish that went beyond what the searches agreed on found them short
  // of the best: they did not converge on it.
  converged = converged && enoughAgree(endBest, result.best, method);
  result.stop = timedOut    ? SearchStop::Time
                : converged ? SearchStop::Converged
                            : SearchStop::Budget;
  for (std::size_t k = 0; k < n; ++k) {
    if (centre[k] <= 1e-6) result.activeBounds.push_back({problem.box.freeInputs()[k], false});
    if (centre[k] >= 1 - 1e-6) result.activeBounds.push_back({problem.box.freeInputs()[k], true});
  }
  if (result.found) result.binding = bindingLimits(problem, result.best, neighbours);
  return result;
}

}  // namespace hene
