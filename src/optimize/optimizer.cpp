#include "optimize/optimizer.h"

#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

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
  runSideBySide(
      designs.size(), problem.jobs,
      [&](std::uint64_t i) {
        if (stopped.load(std::memory_order_relaxed)) return;
        judged[i] = judgeDesign(problem, designs[i]);
        done.fetch_add(1, std::memory_order_relaxed);
      },
      tick);
  return judged;
}

// One bounded local search by NLopt's Subplex (Nelder-Mead on subspaces), on
// the order of the scores: a feasible design by its value scaled to about 1,
// an infeasible one above every feasible one by how far it breaks the limits.
// Measured on boxes whose power has kinks (a mode entering) and steps (the
// regime), it ends within 0.5 % of a fine grid's best far more often than
// COBYLA with each limit a constraint, whose trust region shrinks at them.
class LocalSearch {
 public:
  LocalSearch(const OptimizeProblem& problem, std::atomic<std::uint64_t>& done,
              const std::atomic<bool>& stopped, RunLog& log, double scale, bool alongEdge)
      : problem_(problem),
        frame_(problem.box, alongEdge),
        done_(done),
        stopped_(stopped),
        log_(log),
        scale_(scale > 0 ? scale : 1) {}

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
  static double objective(unsigned, const double* x, double*, void* data) {
    LocalSearch& search = *static_cast<LocalSearch*>(data);
    if (search.used_ >= search.budget_ || search.stopped_.load(std::memory_order_relaxed)) {
      search.opt_->force_stop();
      return HUGE_VAL;
    }
    ++search.used_;
    const std::size_t n = search.problem_.box.freeInputs().size();
    search.log_.add(judgeDesign(search.problem_, search.frame_.at({x, x + n})));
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

// The starts of the local searches: the best designs of the start, each at
// least `apart` from those chosen before it, at most `count`.
std::vector<std::size_t> chooseStarts(const OptimizeProblem& problem,
                                      const std::vector<Evaluation>& start, std::size_t count) {
  std::vector<std::size_t> order(start.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return start[a].score.betterThan(start[b].score);
  });
  std::vector<std::size_t> chosen;
  std::vector<std::vector<double>> points;
  const double apart = 0.1 * std::sqrt(double(problem.box.freeInputs().size()));
  for (const std::size_t i : order) {
    if (chosen.size() == count) break;
    const std::vector<double> point = problem.box.unitOf(start[i].result.inputs);
    const bool far = std::all_of(points.begin(), points.end(), [&](const std::vector<double>& p) {
      return unitDistance(p, point) >= apart;
    });
    if (!far) continue;
    chosen.push_back(i);
    points.push_back(point);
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
void mergeRuns(std::vector<RunLog>& logs, OptimizeResult& result,
               const OptimizeCallbacks& callbacks) {
  std::size_t longest = 0;
  for (const RunLog& log : logs) longest = std::max(longest, log.evaluations.size());
  for (std::size_t round = 0; round < longest; ++round) {
    for (RunLog& log : logs) {
      if (round < log.evaluations.size()) merge(log.evaluations[round], result, callbacks);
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
  // exception is rethrown once the threads have stopped.
  std::atomic<bool> stopped{false};
  std::exception_ptr stopping;
  auto tick = [&] {
    if (!callbacks.progress || stopping) return;
    try {
      callbacks.progress(done.load(std::memory_order_relaxed));
    } catch (...) {
      stopping = std::current_exception();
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
    return result;
  }

  // 1. The start: enough points to see the box, never the whole budget.
  const std::uint64_t startCount =
      std::clamp<std::uint64_t>(std::uint64_t(double(budget) * method.startShare),
                                std::min<std::uint64_t>(budget, 2 * n + 2), budget);
  std::vector<DesignInputs> startDesigns;
  const EdgeCoordinates edge(problem.box, true);
  for (const std::vector<double>& point : latinHypercube(startCount, n, problem.seed)) {
    startDesigns.push_back(startDesigns.size() % 2 == 1 ? edge.at(point) : problem.box.at(point));
  }
  std::vector<Evaluation> start = judgeAll(problem, startDesigns, done, stopped, tick);
  rethrowIfStopped();

  // 2. The local searches, side by side, each with its share of what is left
  // after the polish's part.
  const std::uint64_t polishBudget = std::min<std::uint64_t>(
      budget - startCount, std::uint64_t(double(budget) * method.polishShare));
  const std::uint64_t localBudget = budget - startCount - polishBudget;
  const std::vector<std::size_t> starts = chooseStarts(
      problem, start,
      std::size_t(std::clamp<std::uint64_t>(localBudget / (10 * (n + 1)), 0,
                                            std::uint64_t(std::max(method.localSearches, 0)))));
  const Evaluation* bestStart = nullptr;
  for (const Evaluation& e : start) {
    if (!bestStart || e.score.betterThan(bestStart->score)) bestStart = &e;
  }
  const double scale = bestStart && bestStart->power.lases ? std::fabs(bestStart->score.value) : 1;
  std::vector<RunLog> local(starts.size());
  runSideBySide(
      local.size(), problem.jobs,
      [&](std::uint64_t run) {
        LocalSearch(problem, done, stopped, local[run], scale, true)
            .run(problem.box.unitOf(start[starts[run]].result.inputs),
                 shareOf(localBudget, local.size(), run), method.localStep);
      },
      tick);
  rethrowIfStopped();
  mergeBatch(start, result, callbacks);
  mergeRuns(local, result, callbacks);

  // 3. The polish: from the best design so far and from the ends of the next
  // best local searches, side by side, with what the local searches left.
  const std::uint64_t probeCount =
      result.evaluations < budget ? std::min<std::uint64_t>(2 * n, budget - result.evaluations) : 0;
  std::vector<const Evaluation*> ends;
  for (const RunLog& log : local) {
    if (const Evaluation* own = log.bestOne()) ends.push_back(own);
  }
  std::stable_sort(ends.begin(), ends.end(), [](const Evaluation* a, const Evaluation* b) {
    return a->score.betterThan(b->score);
  });
  std::vector<std::vector<double>> polishStarts = {problem.box.unitOf(result.best.result.inputs)};
  for (const Evaluation* end : ends) {
    if (polishStarts.size() >= std::size_t(std::max(method.polishes, 1))) break;
    std::vector<double> point = problem.box.unitOf(end->result.inputs);
    if (point != polishStarts.front()) polishStarts.push_back(std::move(point));
  }
  std::vector<RunLog> polish(polishStarts.size());
  const std::uint64_t polishLeft = budget - result.evaluations - probeCount;
  runSideBySide(
      polish.size(), problem.jobs,
      [&](std::uint64_t k) {
        LocalSearch(problem, done, stopped, polish[k], scale, k % 2 == 1)
            .run(polishStarts[k], shareOf(polishLeft, polish.size(), k), method.polishStep);
      },
      tick);
  rethrowIfStopped();
  mergeRuns(polish, result, callbacks);

  // 4. The probe of the best design's neighbours.
  const std::vector<double> centre = problem.box.unitOf(result.best.result.inputs);
  std::vector<DesignInputs> around;
  for (std::size_t k = 0; k < n && around.size() < probeCount; ++k) {
    for (const double sign : {-1.0, 1.0}) {
      if (around.size() == probeCount) break;
      std::vector<double> point = centre;
      point[k] = std::clamp(point[k] + sign * method.probeStep, 0.0, 1.0);
      around.push_back(problem.box.at(point));
    }
  }
  std::vector<Evaluation> neighbours = judgeAll(problem, around, done, stopped, tick);
  rethrowIfStopped();
  mergeBatch(neighbours, result, callbacks);

  result.found = result.best.score.feasible;
  result.localSearches = int(local.size());
  for (const RunLog& log : local) {
    const Evaluation* own = log.bestOne();
    if (result.found && own && own->score.feasible &&
        agrees(own->score.value, result.best.score.value, 1e-3)) {
      ++result.agreeing;
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (centre[k] <= 1e-6) result.activeBounds.push_back({problem.box.freeInputs()[k], false});
    if (centre[k] >= 1 - 1e-6) result.activeBounds.push_back({problem.box.freeInputs()[k], true});
  }
  if (result.found) result.binding = bindingLimits(problem, result.best, neighbours);
  return result;
}

}  // namespace hene
