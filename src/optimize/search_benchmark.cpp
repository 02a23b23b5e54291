// How surely and how fast the search finds the best design of a box, against
// a fine grid of the same box judged the same way (feasibility, regime,
// model). Three boxes of the kinds a search finds hard: the optimum inside, at
// a bound where the resonator nears the edge of stability, and on L = Lr.
// BM_Grid times the grid on every core; BM_Search runs seeds 1 to 10 and
// counts those ending within 0.5 % of the grid's best ("reached", of 10),
// with the mean evaluations used; its time is that of the ten searches.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "batch/available_cores.h"
#include "batch/thread_pool.h"
#include "optimize/optimize_options.h"
#include "optimize/optimizer.h"

namespace {

using namespace hene;

struct Box {
  const char* name;
  std::array<const char*, kInputCount> inputs;  // a value or LO:HI
  const char* regime;
  int gridPoints;  // along each free input
};

// Optimum inside; on the stability edge (short, strongly curved mirrors,
// single-mode); on L = Lr (the tube free to fill its resonator).
constexpr Box kBoxes[] = {
    {"inside", {"0.1:0.5", "1:5", "1000", "30", "35:100", "1"}, "any", 61},
    {"stability-edge", {"0.1:0.3", "0.3:1", "0.3:1", "20", "25:60", "1"}, "single", 31},
    {"tube-fills", {"0.1:0.4", "2", "1000", "30:100", "35:100", "1"}, "any", 61},
};

OptimizeProblem problemOf(const Box& box, std::uint64_t seed, unsigned jobs) {
  OptimizeOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    options.inputs[std::size_t(input)] = box.inputs[std::size_t(input)];
  }
  options.regime = box.regime;
  options.seed = std::to_string(seed);
  options.jobs = std::to_string(jobs);
  return makeOptimizePlan(options).problem;
}

struct GridBest {
  double value = 0;
  double seconds = 0;
};

// The best feasible value of the grid: each free input at gridPoints evenly
// spaced points of the search's own scale (log for wide boxes).
GridBest gridBest(const Box& box) {
  static std::mutex mutex;
  static std::map<std::string, GridBest> known;
  std::lock_guard lock(mutex);
  if (const auto it = known.find(box.name); it != known.end()) return it->second;
  const OptimizeProblem problem = problemOf(box, 1, availableCores());
  const std::size_t n = problem.box.freeInputs().size();
  std::uint64_t count = 1;
  for (std::size_t k = 0; k < n; ++k) count *= std::uint64_t(box.gridPoints);
  std::vector<double> values(count, -1);
  const auto started = std::chrono::steady_clock::now();
  PoolTasks tasks;
  tasks.count = count;
  tasks.threads = availableCores();
  tasks.run = [&](std::uint64_t index) {
    std::vector<double> unit(n);
    std::uint64_t rest = index;
    for (std::size_t k = 0; k < n; ++k) {
      unit[k] = double(rest % std::uint64_t(box.gridPoints)) / (box.gridPoints - 1);
      rest /= std::uint64_t(box.gridPoints);
    }
    const Evaluation e = judgeDesign(problem, problem.box.at(unit));
    if (e.score.feasible) values[index] = e.score.value;
  };
  runPoolTasks(tasks);
  GridBest best;
  best.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const double v : values) best.value = std::max(best.value, v);
  known[box.name] = best;
  return best;
}

void BM_Grid(benchmark::State& state) {
  const Box& box = kBoxes[state.range(0)];
  const GridBest best = gridBest(box);
  for (auto _ : state) benchmark::DoNotOptimize(best.value);
  state.SetLabel(box.name);
  state.counters["best"] = best.value;
  state.counters["gridSeconds"] = best.seconds;
}

void BM_Search(benchmark::State& state) {
  const Box& box = kBoxes[state.range(0)];
  const unsigned jobs = state.range(1) == 0 ? availableCores() : unsigned(state.range(1));
  const double best = gridBest(box).value;
  int reached = 0;
  double evaluations = 0, worst = 1e300;
  for (auto _ : state) {
    reached = 0;
    evaluations = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      const OptimizeResult found = optimizeDesign(problemOf(box, seed, jobs));
      const double value = found.found ? found.best.score.value : 0;
      reached += value >= 0.995 * best;
      worst = std::min(worst, value / best);
      evaluations += double(found.evaluations) / 10;
    }
  }
  state.SetLabel(box.name);
  state.counters["reached"] = reached;
  state.counters["evaluations"] = evaluations;
  state.counters["worstShare"] = worst;
  state.counters["jobs"] = jobs;
}

void boxesAndJobs(benchmark::internal::Benchmark* benchmark) {
  for (int box = 0; box < int(std::size(kBoxes)); ++box) {
    benchmark->Args({box, 1});
    benchmark->Args({box, 0});  // every core
  }
  benchmark->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Grid)->DenseRange(0, int(std::size(kBoxes)) - 1)->Iterations(1);
BENCHMARK(BM_Search)->Apply(boxesAndJobs);

}  // namespace
