// The cost of the converged model: the same ordinary designs run with the
// dialogue's power stage and with the converged model in its place (drift band
// included), one thread, and the ratio of the two per design.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "design/benchmark_designs.h"
#include "design/design_run.h"

namespace {

using namespace hene;

double secondsFor(const std::vector<DesignInputs>& designs, PowerModel model) {
  const auto start = std::chrono::steady_clock::now();
  for (const DesignInputs& inputs : designs)
    benchmark::DoNotOptimize(runDesign(inputs, nullptr, model));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counters: microseconds per design of each and convergedOverDialogue, the
// goal being at most 30.
void BM_ConvergedAgainstDialogue(benchmark::State& state) {
  static const std::vector<DesignInputs> designs = benchmark_designs::ordinaryDesigns();
  double dialogue = 0, converged = 0;
  for (auto _ : state) {
    dialogue += secondsFor(designs, PowerModel::Dialogue);
    converged += secondsFor(designs, PowerModel::Converged);
  }
  const double runs = double(state.iterations()) * double(designs.size());
  state.counters["dialogueUs"] = 1e6 * dialogue / runs;
  state.counters["convergedUs"] = 1e6 * converged / runs;
  state.counters["convergedOverDialogue"] = converged / dialogue;
}
BENCHMARK(BM_ConvergedAgainstDialogue)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
