// How surely and how fast the search finds the best design of a box, at its
// defaults, against the best design known of that box. BM_Optimize runs seeds
// 1 to 10 (HENE_OPTIMIZE_SEEDS for fewer) and counts those ending within
// 0.5 % of the best known ("reached"), the mean evaluations used, the seeds
// that said converged and those that said so while short of the best known
// by more than 0.5 % ("falseConverged", which must stay 0); its time is that
// of all the searches. The model is a parameter (the search's default, or
// another model named in kModels), and so is the budget, as a multiple of the
// default: the ridge's lesser optimum drew whole rounds of local searches at
// two and four times it, which then said converged there.
//
// The short form in CI: --benchmark_filter='BM_Optimize/[012]/0/1/' with
// HENE_OPTIMIZE_SEEDS=2 (the ctest optimize_benchmark_short).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "batch/available_cores.h"
#include "optimize/optimize_options.h"
#include "optimize/optimizer.h"

namespace {

using namespace hene;

struct Box {
  const char* name;
  const char* what;
  std::array<const char*, kInputCount> inputs;  // a value or LO:HI
  const char* regime = "any";
  const char* maximize = nullptr;
  const char* minimize = nullptr;
  const char* maxVoltage = nullptr;
  const char* minPower = nullptr;
  const char* tolR1 = nullptr;
  const char* tolLr = nullptr;
  const char* samples = nullptr;
  // The best value known on the converged model and the command that found it.
  double best;
  const char* foundBy;
};

// The benchmark set, with the best design known of each box: the best of
// seeds 1 to 10 of this search at its defaults on the converged model, the
// command naming the seed that found it. Searches tried while choosing the
// method found no better design beyond 0.002 % (the ridge's 18.32819 mW); the
// stability-edge box's is above the 8.32 mW a long search found before, and
// those of boxes A and C above the fine grids' (16.70 and 73.60 mW).
const Box kBoxes[] = {
    {"A-inside",
     "optimum inside and on the Lr bound",
     {"0.1:0.5", "1:5", "1000", "30", "35:100", "1"},
     "any",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     16.844541540006936,
     "hene optimize --D 0.1:0.5 --R1 1:5 --R2 1000 --L 30 --Lr 35:100 --G 1 --seed 2"},
    {"B-stability-edge",
     "narrow valley at the stability edge, single-mode",
     {"0.1:0.3", "0.3:1", "0.3:1", "20", "25:60", "1"},
     "single",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     8.353535582239676,
     "hene optimize --D 0.1:0.3 --R1 0.3:1 --R2 0.3:1 --L 20 --Lr 25:60 --G 1 --regime single "
     "--seed 4"},
    {"C-tube-fills",
     "on L = Lr",
     {"0.1:0.4", "2", "1000", "30:100", "35:100", "1"},
     "any",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     73.68936390657981,
     "hene optimize --D 0.1:0.4 --R1 2 --R2 1000 --L 30:100 --Lr 35:100 --G 1 --seed 3"},
    {"ridge",
     "a voltage limit on a ridge, single-mode, margin 0.10",
     {"0.1:0.5", "0.5:10", "1000", "30:100", "35:100", "1"},
     "single",
     nullptr,
     nullptr,
     "1800",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     18.32797078108513,
     "hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 1000 --L 30:100 --Lr 35:100 --G 1 --regime "
     "single --max-voltage 1800 --seed 6"},
    {"min-pump",
     "the least Pn for 5 mW",
     {"0.1:0.5", "1:5", "1000", "30:100", "35:100", "1"},
     "any",
     nullptr,
     "Pn",
     nullptr,
     "5",
     nullptr,
     nullptr,
     nullptr,
     17.601122,
     "hene optimize --D 0.1:0.5 --R1 1:5 --R2 1000 --L 30:100 --Lr 35:100 --G 1 --minimize Pn "
     "--min-power 5 --seed 2"},
    {"P05",
     "the 5th percentile over tolerance samples",
     {"0.2", "0.5:2", "1000", "30", "35:60", "1"},
     "any",
     "P05",
     nullptr,
     nullptr,
     nullptr,
     "2%",
     "0.2",
     "10",
     14.189067070437885,
     "hene optimize --D 0.2 --R1 0.5:2 --R2 1000 --L 30 --Lr 35:60 --G 1 --maximize P05 --tol-R1 "
     "2% --tol-Lr 0.2 --samples 10 --seed 8"},
    {"six",
     "six free inputs",
     {"0.1:0.5", "0.5:10", "0.5:1000", "20:100", "25:100", "0.5:2"},
     "any",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     177.7922053220268,
     "hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 0.5:1000 --L 20:100 --Lr 25:100 --G 0.5:2 --seed "
     "9"},
    {"corner",
     "nothing but a corner feasible",
     {"0.15:0.19", "2", "1000", "60:99.9", "90:99.9", "1"},
     "any",
     nullptr,
     nullptr,
     nullptr,
     "43.2",
     nullptr,
     nullptr,
     nullptr,
     43.27122833574418,
     "hene optimize --D 0.15:0.19 --R1 2 --R2 1000 --L 60:99.9 --Lr 90:99.9 --G 1 --min-power "
     "43.2"},
};

// 0: the search's own default model.
const char* const kModels[] = {nullptr, "converged", "dialogue"};

OptimizeProblem problemOf(const Box& box, std::uint64_t seed, unsigned jobs, const char* model,
                          std::uint64_t budgets) {
  OptimizeOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    options.inputs[std::size_t(input)] = box.inputs[std::size_t(input)];
  }
  options.regime = box.regime;
  auto set = [](std::optional<std::string>& option, const char* text) {
    if (text) option = text;
  };
  set(options.maximize, box.maximize);
  set(options.minimize, box.minimize);
  set(options.maxVoltage, box.maxVoltage);
  set(options.minPower, box.minPower);
  set(options.tolerances[1], box.tolR1);
  set(options.tolerances[4], box.tolLr);
  set(options.samples, box.samples);
  set(options.model, model);
  options.seed = std::to_string(seed);
  options.jobs = std::to_string(jobs);
  OptimizeProblem problem = makeOptimizePlan(options).problem;
  problem.maxEvaluations *= budgets;
  return problem;
}

std::uint64_t seedCount() {
  const char* text = std::getenv("HENE_OPTIMIZE_SEEDS");
  return text ? std::max<std::uint64_t>(1, std::strtoull(text, nullptr, 10)) : 10;
}

void BM_Optimize(benchmark::State& state) {
  const Box& box = kBoxes[state.range(0)];
  const unsigned jobs = state.range(1) == 0 ? availableCores() : unsigned(state.range(1));
  const char* model = kModels[state.range(2)];
  const std::uint64_t budgets = std::uint64_t(state.range(3));
  const std::uint64_t seeds = seedCount();
  int reached = 0, converged = 0, falseConverged = 0;
  double evaluations = 0, worst = 1e300;
  for (auto _ : state) {
    reached = converged = falseConverged = 0;
    evaluations = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
      const OptimizeResult found = optimizeDesign(problemOf(box, seed, jobs, model, budgets));
      const double value = found.found ? found.best.score.value : 0;
      const bool minimized = found.best.score.minimize;
      const double share = minimized ? (value > 0 ? box.best / value : 0) : value / box.best;
      const bool near = found.found && share >= 0.995;
      reached += near;
      converged += found.stop == SearchStop::Converged;
      falseConverged += found.stop == SearchStop::Converged && !near;
      worst = std::min(worst, share);
      evaluations += double(found.evaluations) / double(seeds);
    }
  }
  state.SetLabel(std::string(box.name) + (model ? std::string(" ") + model : "") +
                 (budgets > 1 ? " x" + std::to_string(budgets) : ""));
  state.counters["reached"] = reached;
  state.counters["seeds"] = double(seeds);
  state.counters["converged"] = converged;
  state.counters["falseConverged"] = falseConverged;
  state.counters["evaluations"] = evaluations;
  state.counters["worstShare"] = worst;
  state.counters["jobs"] = jobs;
}

void boxesAndJobs(benchmark::internal::Benchmark* benchmark) {
  for (int box = 0; box < int(std::size(kBoxes)); ++box) {
    // On the converged model, whose best values the boxes know (the default,
    // the physical model, has other optima).
    benchmark->Args({box, 0, 1, 1});  // every core
    benchmark->Args({box, 1, 1, 1});
  }
  for (const int budgets : {2, 4}) benchmark->Args({3, 0, 1, budgets});  // the ridge
  benchmark->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Optimize)->Apply(boxesAndJobs);

}  // namespace
