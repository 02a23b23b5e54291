// Sweep throughput: designs per second on one thread and on every core, for
// ordinary designs (tubes of 30-150 cm, all kinds of verdicts) and for heavy
// ones (long resonators with up to some thirty longitudinal modes), with the
// dialogue's power and with both models.
// Parallel efficiency = (rate on all cores / rate on one) / cores.

#include <benchmark/benchmark.h>

#include "batch/available_cores.h"
#include "batch/design_list.h"
#include "batch/design_runs.h"
#include "design/design_run.h"

namespace {

using namespace hene;

DesignGrid grid(const char* D, const char* R1, const char* R2, const char* L, const char* Lr,
                const char* G) {
  return DesignGrid({SweepValues::parse(D, "--D"), SweepValues::parse(R1, "--R1"),
                     SweepValues::parse(R2, "--R2"), SweepValues::parse(L, "--L"),
                     SweepValues::parse(Lr, "--Lr"), SweepValues::parse(G, "--G")});
}

// 11760 designs, about two thirds of them accepted.
const DesignGrid& ordinaryDesigns() {
  static const DesignGrid designs =
      grid("0.1:0.3:0.05", "1,2,5,10", "1,2,5,10", "30:150:20", "40:160:20", "0.5,1,2");
  return designs;
}

// 162 designs, long tubes, most with many modes above threshold.
const DesignGrid& heavyDesigns() {
  static const DesignGrid designs =
      grid("0.3", "5,10,20", "5,10,20", "200,250,280", "210,260,290", "0.3,1");
  return designs;
}

void runDesigns(benchmark::State& state, const DesignList& designs,
                PowerModel model = PowerModel::Dialogue) {
  const unsigned jobs = unsigned(state.range(0));
  std::uint64_t accepted = 0;
  DesignRunCallbacks callbacks;
  callbacks.result = [&](const DesignResult& result) {
    accepted += result.verdict == DesignVerdict::Accepted;
  };
  for (auto _ : state) runDesigns(designs, jobs, callbacks, model);
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(designs.size()));
  state.counters["jobs"] = jobs;
}

void BM_SweepOrdinary(benchmark::State& state) { runDesigns(state, ordinaryDesigns()); }
void BM_SweepHeavy(benchmark::State& state) { runDesigns(state, heavyDesigns()); }
void BM_SweepOrdinaryBoth(benchmark::State& state) {
  runDesigns(state, ordinaryDesigns(), PowerModel::Both);
}

void threadCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1);
  if (availableCores() > 1) benchmark->Arg(availableCores());
  benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SweepOrdinary)->Apply(threadCounts);
BENCHMARK(BM_SweepHeavy)->Apply(threadCounts);
BENCHMARK(BM_SweepOrdinaryBoth)->Apply(threadCounts);

}  // namespace
