// How much the threads shorten one search: a box of five free inputs at the
// default budget and model, run with one thread and with every core in the
// same run, so that both see the same machine. "speedup" is the one's time
// over the other's; the two results are the same bytes (a test checks that),
// and "sameBest" says so here too.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "batch/available_cores.h"
#include "optimize/optimize_options.h"
#include "optimize/optimizer.h"

namespace {

using namespace hene;

double secondsOf(const OptimizeProblem& problem, OptimizeResult& found) {
  const auto start = std::chrono::steady_clock::now();
  found = optimizeDesign(problem);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

OptimizeProblem fiveFreeInputs(unsigned jobs, const char* model) {
  OptimizeOptions options;
  options.inputs = {"0.1:0.5", "1:5", "2:10", "30:60", "35:100", "1"};
  if (model) options.model = model;
  options.jobs = std::to_string(jobs);
  return makeOptimizePlan(options).problem;
}

// 0: the search's own default model.
const char* const kModels[] = {nullptr, "converged"};

void BM_OptimizeThreads(benchmark::State& state) {
  const char* model = kModels[state.range(0)];
  const unsigned cores = availableCores();
  double one = 0, every = 0;
  bool same = false;
  for (auto _ : state) {
    OptimizeResult alone, together;
    one = secondsOf(fiveFreeInputs(1, model), alone);
    every = secondsOf(fiveFreeInputs(cores, model), together);
    same = alone.evaluations == together.evaluations &&
           alone.best.score.value == together.best.score.value;
    for (int input = 0; input < kInputCount; ++input) {
      same = same && alone.best.result.inputs[input] == together.best.result.inputs[input];
    }
  }
  state.SetLabel(model ? model : "default model");
  state.counters["jobs"] = cores;
  state.counters["oneThreadSeconds"] = one;
  state.counters["everyCoreSeconds"] = every;
  state.counters["speedup"] = every > 0 ? one / every : 0;
  state.counters["sameBest"] = same;
}

BENCHMARK(BM_OptimizeThreads)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
