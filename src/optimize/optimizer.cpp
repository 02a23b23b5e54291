#include "optimize/optimizer.h"

#include <nlopt.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

#include "batch/thread_pool.h"

namespace hene {

namespace {

// The runs of a stage side by side, each writing only its own log; `tick`
// tells the progress while they run.
void runRuns(std::size_t count, unsigned jobs, const std::function<void(std::uint64_t)>& run,
             const std::function<void()>& tick) {
  PoolTasks tasks;
  tasks.count = count;
  tasks.threads = jobs;
  tasks.run = run;
  tasks.tick = tick;
  runPoolTasks(tasks);
}

// The evaluations of one run, in the order it made them.
struct RunLog {
  std::vector<Evaluation> evaluations;  // number left 0 until they are merged
  std::size_t best = SIZE_MAX;          // index of the best one
};

// A seed for each run, well apart for neighbouring seeds and runs.
std::uint32_t runSeed(std::uint64_t seed, int stage, int run) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * std::uint64_t(stage * 1000 + run + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return std::uint32_t((z ^ (z >> 31)) & 0xFFFFFFFFu);
}

// The value NLopt minimises. Only its order matters to the methods chosen:
// feasible designs below 0, infeasible ones above, the nearer the lower.
double minimised(const DesignScore& score) {
  return score.feasible ? -score.value : 1e6 * score.infeasibility;
}

class Run {
 public:
  Run(const OptimizeProblem& problem, std::atomic<std::uint64_t>& done,
      const std::atomic<bool>& stopped, RunLog& log)
      : problem_(problem), done_(done), stopped_(stopped), log_(log) {}

  void optimize(nlopt::algorithm algorithm, std::vector<double> start, std::uint64_t budget,
                std::uint32_t seed, double step, unsigned population = 0) {
    const unsigned n = unsigned(problem_.box.freeInputs().size());
    if (budget == 0) return;
    if (n == 0) {
      evaluate({});
      return;
    }
    budget_ = budget;
    nlopt::opt opt(algorithm, n);
    opt.set_lower_bounds(std::vector<double>(n, 0.0));
    opt.set_upper_bounds(std::vector<double>(n, 1.0));
    opt.set_maxeval(int(std::min<std::uint64_t>(budget, INT32_MAX)));
    if (step > 0) opt.set_initial_step(std::vector<double>(n, step));
    if (population > 0) opt.set_population(population);
    opt.set_min_objective(&Run::objective, this);
    opt_ = &opt;
    nlopt::srand(seed);  // NLopt's generator is the thread's own
    double value = 0;
    try {
      opt.optimize(start, value);
    } catch (const std::runtime_error&) {
      // A forced stop (the budget), a round-off limit or a failure of the
      // method: the evaluations made so far stand.
    }
    opt_ = nullptr;
  }

 private:
  static double objective(unsigned, const double* x, double*, void* data) {
    Run& run = *static_cast<Run*>(data);
    if (run.used_ >= run.budget_ || run.stopped_.load(std::memory_order_relaxed)) {
      run.opt_->force_stop();
      return HUGE_VAL;
    }
    ++run.used_;
    const std::size_t n = run.problem_.box.freeInputs().size();
    return minimised(run.evaluate(std::vector<double>(x, x + n)));
  }

  const DesignScore& evaluate(const std::vector<double>& unit) {
    Evaluation evaluation;
    evaluation.result = runDesign(problem_.box.at(unit));
    evaluation.score = scoreDesign(evaluation.result, problem_.objective, problem_.constraints);
    log_.evaluations.push_back(std::move(evaluation));
    const std::size_t index = log_.evaluations.size() - 1;
    if (log_.best == SIZE_MAX ||
        log_.evaluations[index].score.betterThan(log_.evaluations[log_.best].score)) {
      log_.best = index;
    }
    done_.fetch_add(1, std::memory_order_relaxed);
    return log_.evaluations[index].score;
  }

  const OptimizeProblem& problem_;
  std::atomic<std::uint64_t>& done_;
  const std::atomic<bool>& stopped_;  // the caller gave up: stop at the next evaluation
  RunLog& log_;
  nlopt::opt* opt_ = nullptr;
  std::uint64_t budget_ = 0, used_ = 0;
};

// Shares `total` among `parts`, the first ones one more where it does not divide.
std::uint64_t shareOf(std::uint64_t total, int parts, int part) {
  return total / std::uint64_t(parts) +
         (std::uint64_t(part) < total % std::uint64_t(parts) ? 1 : 0);
}

// Numbers the evaluations of a stage round by round across its runs, and
// hands them on in that order.
void mergeStage(std::vector<RunLog>& logs, OptimizeResult& result,
                const OptimizeCallbacks& callbacks) {
  std::size_t longest = 0;
  for (const RunLog& log : logs) longest = std::max(longest, log.evaluations.size());
  for (std::size_t round = 0; round < longest; ++round) {
    for (RunLog& log : logs) {
      if (round >= log.evaluations.size()) continue;
      Evaluation& evaluation = log.evaluations[round];
      evaluation.number = ++result.evaluations;
      if (result.best.number == 0 || evaluation.score.betterThan(result.best.score)) {
        result.best = evaluation;
      }
      if (callbacks.evaluated) callbacks.evaluated(evaluation);
    }
  }
}

}  // namespace

OptimizeResult optimizeDesign(const OptimizeProblem& problem, const OptimizeCallbacks& callbacks) {
  if (problem.maxEvaluations == 0) throw std::invalid_argument("no evaluations allowed");
  const OptimizeMethod& method = problem.method;
  const int runs = std::max(1, method.runs);
  const std::size_t n = problem.box.freeInputs().size();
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
    std::vector<RunLog> logs(1);
    Run(problem, done, stopped, logs[0]).optimize(nlopt::LN_SBPLX, {}, 1, 0, 0);
    tick();
    rethrowIfStopped();
    mergeStage(logs, result, callbacks);
    result.found = result.best.score.feasible;
    return result;
  }

  // The global stage: CRS2 needs a population of more than n + 1 points.
  const std::uint64_t globalBudget =
      std::uint64_t(double(problem.maxEvaluations) * std::clamp(method.globalShare, 0.0, 1.0));
  const int globalRuns =
      int(std::clamp<std::uint64_t>(globalBudget / (10 * (n + 1)), 0, std::uint64_t(runs)));
  std::vector<RunLog> global(std::size_t(std::max(globalRuns, 0)));
  runRuns(
      global.size(), problem.jobs,
      [&](std::uint64_t run) {
        Run(problem, done, stopped, global[run])
            .optimize(nlopt::GN_CRS2_LM, std::vector<double>(n, 0.5),
                      shareOf(globalBudget, globalRuns, int(run)),
                      runSeed(problem.seed, 0, int(run)), 0, method.population);
      },
      tick);
  rethrowIfStopped();
  std::uint64_t used = 0;
  for (const RunLog& log : global) used += log.evaluations.size();

  // The local stage, from the best design of each global run (the middle of
  // the box when there was none).
  std::vector<std::vector<double>> starts;
  for (const RunLog& log : global) {
    if (log.best != SIZE_MAX)
      starts.push_back(problem.box.unitOf(log.evaluations[log.best].result.inputs));
  }
  if (starts.empty()) starts.emplace_back(n, 0.5);
  const std::uint64_t localBudget = problem.maxEvaluations - used;
  const int localRuns =
      int(std::min<std::uint64_t>(starts.size(), std::max<std::uint64_t>(localBudget, 1)));
  std::vector<RunLog> local(static_cast<std::size_t>(localRuns));
  runRuns(
      local.size(), problem.jobs,
      [&](std::uint64_t run) {
        Run(problem, done, stopped, local[run])
            .optimize(nlopt::LN_SBPLX, starts[run], shareOf(localBudget, localRuns, int(run)),
                      runSeed(problem.seed, 1, int(run)), method.localStep);
      },
      tick);
  rethrowIfStopped();

  mergeStage(global, result, callbacks);
  mergeStage(local, result, callbacks);
  result.found = result.best.score.feasible;
  return result;
}

}  // namespace hene
