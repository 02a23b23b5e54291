// How surely and how fast the search finds the best design of a box, at its
// defaults, against the best design known of that box. BM_Optimize runs seeds
// 1 to 10 (HENE_OPTIMIZE_SEEDS for fewer) and counts those ending within
// 0.5 % of the best known ("reached"), the mean evaluations used, the seeds
// that said converged and those that said so while short of the best known
// by more than 0.5 % ("falseConverged", which must stay 0); its time is that
// of all the searches. The model is a parameter (0: the search's default,
// the physical model; 1: the converged model), each box knowing its best
// design on each, and so is the budget, as a multiple of the default: the
// ridge's lesser optimum drew whole rounds of local searches at two and four
// times it, which then said converged there.
//
// The short form in CI: --benchmark_filter='BM_Optimize/[012]/0/1/' with
// HENE_OPTIMIZE_SEEDS=2 (the ctest optimize_benchmark_short), on the
// converged model, whose searches take a second where the physical model's
// take ten or more.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "batch/available_cores.h"
#include "design/power_model.h"
#include "optimize/optimize_options.h"
#include "optimize/optimizer.h"
#include "optimize/power_figures.h"

namespace {

using namespace hene;

struct Known {
  double best;
  const char* foundBy;
  // The box's --min-power on this model, where it is not the box's own: the
  // corner's limit sits just below the most power of the box, which is the
  // model's. On the physical model that lies not in the corner (38.46 mW)
  // but at D's bound on L = Lr = 95.0 cm (39.335 mW), the one spot the
  // limit leaves feasible.
  const char* minPower = nullptr;
};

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
  // The best value known on each model the benchmark runs, with the command
  // that found it; the models have their own optima.
  Known converged;
  Known physical;
};

// The benchmark set, with the best design known of each box on each model.
// The converged model's: the best of seeds 1 to 10 of the search at its
// defaults of the time, the command naming the seed that found it, but for
// the ridge's, the best of seeds 1 to 20 at 64000 evaluations (those
// searches ended from 18.2189 to 18.32824 mW, 18 of them within 0.5 % of
// it). Searches tried while choosing the method found no better design
// beyond 0.002 %; the stability-edge box's is above the 8.32 mW a long search
// found before, and those of boxes A and C above the fine grids' (16.70 and
// 73.60 mW). The physical model's: the best of seeds 1 to 10 at 4000
// evaluations a free input (the default before 12000) and of seeds 11 and 12
// at 16000 (P05: seeds 1 to 10 at 4000 alone, a search there taking four
// minutes on six threads), by the search before its polish started from the
// phases about the best. The long searches ended within 4e-5 of it, the
// ridge's at 18.49635 mW and the six inputs' at 88.590 and 88.591 mW, both
// below the best of 4000 a free input; the searches of 4000 a free input
// ended within 2.3e-3 of it, but for two of the six inputs' (85.4 and
// 85.6 mW). The model's numerics have moved since by a few parts in a
// million (box C's best design now gives 65.33218 mW), far below 0.5 %.
const Box kBoxes[] = {
    {.name = "A-inside",
     .what = "optimum inside and on the Lr bound",
     .inputs = {"0.1:0.5", "1:5", "1000", "30", "35:100", "1"},
     .converged = {16.844541540006936,
                   "hene optimize --D 0.1:0.5 --R1 1:5 --R2 1000 --L 30 --Lr 35:100 --G 1 --seed 2 "
                   "--model converged"},
     .physical = {13.866279892733067,
                  "hene optimize --D 0.1:0.5 --R1 1:5 --R2 1000 --L 30 --Lr 35:100 --G 1 --seed 10 "
                  "--max-evals 12000 --model physical"}},
    {.name = "B-stability-edge",
     .what = "narrow valley at the stability edge, single-mode",
     .inputs = {"0.1:0.3", "0.3:1", "0.3:1", "20", "25:60", "1"},
     .regime = "single",
     .converged = {8.353535582239676,
                   "hene optimize --D 0.1:0.3 --R1 0.3:1 --R2 0.3:1 --L 20 --Lr 25:60 --G 1 "
                   "--regime single --seed 4 --model converged"},
     .physical = {5.848912642307562,
                  "hene optimize --D 0.1:0.3 --R1 0.3:1 --R2 0.3:1 --L 20 --Lr 25:60 --G 1 "
                  "--regime single --seed 11 --max-evals 64000 --model physical"}},
    {.name = "C-tube-fills",
     .what = "on L = Lr",
     .inputs = {"0.1:0.4", "2", "1000", "30:100", "35:100", "1"},
     .converged = {73.68936390657981,
                   "hene optimize --D 0.1:0.4 --R1 2 --R2 1000 --L 30:100 --Lr 35:100 --G 1 "
                   "--seed 3 --model converged"},
     .physical = {65.33234176148642,
                  "hene optimize --D 0.1:0.4 --R1 2 --R2 1000 --L 30:100 --Lr 35:100 --G 1 --seed "
                  "1 --max-evals 12000 --model physical"}},
    {.name = "ridge",
     .what = "a voltage limit on a ridge, single-mode, margin 0.10",
     .inputs = {"0.1:0.5", "0.5:10", "1000", "30:100", "35:100", "1"},
     .regime = "single",
     .maxVoltage = "1800",
     .converged = {18.328236822411682,
                   "hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 1000 --L 30:100 --Lr 35:100 --G 1 "
                   "--regime single --max-voltage 1800 --seed 8 --max-evals 64000 --model "
                   "converged"},
     .physical =
         {18.49635445892462,
          "hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 1000 --L 30:100 --Lr 35:100 --G 1 --regime "
          "single --max-voltage 1800 --seed 3 --max-evals 16000 --model physical"}},
    {.name = "min-pump",
     .what = "the least Pn for 5 mW",
     .inputs = {"0.1:0.5", "1:5", "1000", "30:100", "35:100", "1"},
     .minimize = "Pn",
     .minPower = "5",
     .converged = {17.601122,
                   "hene optimize --D 0.1:0.5 --R1 1:5 --R2 1000 --L 30:100 --Lr 35:100 --G 1 "
                   "--minimize Pn --min-power 5 --seed 2 --model converged"},
     .physical = {18.886303885263686,
                  "hene optimize --D 0.1:0.5 --R1 1:5 --R2 1000 --L 30:100 --Lr 35:100 --G 1 "
                  "--minimize Pn --min-power 5 --seed 1 --max-evals 16000 --model physical"}},
    {.name = "P05",
     .what = "the 5th percentile over tolerance samples",
     .inputs = {"0.2", "0.5:2", "1000", "30", "35:60", "1"},
     .maximize = "P05",
     .tolR1 = "2%",
     .tolLr = "0.2",
     .samples = "10",
     .converged = {14.189067070437885,
                   "hene optimize --D 0.2 --R1 0.5:2 --R2 1000 --L 30 --Lr 35:60 --G 1 --maximize "
                   "P05 --tol-R1 2% --tol-Lr 0.2 --samples 10 --seed 8 --model converged"},
     .physical =
         {12.643503549704471,
          "hene optimize --D 0.2 --R1 0.5:2 --R2 1000 --L 30 --Lr 35:60 --G 1 --maximize P05 "
          "--tol-R1 2% --tol-Lr 0.2 --samples 10 --seed 8 --max-evals 8000 --model physical"}},
    {.name = "six",
     .what = "six free inputs",
     .inputs = {"0.1:0.5", "0.5:10", "0.5:1000", "20:100", "25:100", "0.5:2"},
     .converged = {177.7922053220268,
                   "hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 0.5:1000 --L 20:100 --Lr 25:100 "
                   "--G 0.5:2 --seed 9 --model converged"},
     .physical = {88.59209886225212,
                  "hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 0.5:1000 --L 20:100 --Lr 25:100 --G "
                  "0.5:2 --seed 5 --max-evals 24000 --model physical"}},
    {.name = "corner",
     .what = "nothing but a corner feasible",
     .inputs = {"0.15:0.19", "2", "1000", "60:99.9", "90:99.9", "1"},
     .minPower = "43.2",
     .converged = {43.27122833574418,
                   "hene optimize --D 0.15:0.19 --R1 2 --R2 1000 --L 60:99.9 --Lr 90:99.9 --G 1 "
                   "--min-power 43.2 --model converged"},
     .physical = {39.33528208410938,
                  "hene optimize --D 0.15:0.19 --R1 2 --R2 1000 --L 60:99.9 --Lr 90:99.9 --G 1 "
                  "--min-power 38.4 --seed 11 --max-evals 48000 --model physical",
                  "39.27"}},
};

// 0: the search's own default model.
const PowerModel kModels[] = {kStudyModel, PowerModel::Converged};

// The box's best known on the model, or null where it knows none.
const Known* knownOf(const Box& box, PowerModel model) {
  if (model == PowerModel::Converged) return &box.converged;
  if (model == PowerModel::Physical) return &box.physical;
  return nullptr;
}

OptimizeProblem problemOf(const Box& box, const Known& known, std::uint64_t seed, unsigned jobs,
                          PowerModel model, std::uint64_t budgets) {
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
  set(options.minPower, known.minPower ? known.minPower : box.minPower);
  set(options.tolerances[1], box.tolR1);
  set(options.tolerances[4], box.tolLr);
  set(options.samples, box.samples);
  options.model = std::string(powerModelName(model));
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
  const PowerModel model = kModels[state.range(2)];
  const std::uint64_t budgets = std::uint64_t(state.range(3));
  const std::string label = std::string(box.name) + " " + std::string(powerModelName(model)) +
                            (budgets > 1 ? " x" + std::to_string(budgets) : "");
  const Known* known = knownOf(box, model);
  if (!known) {
    state.SkipWithError((label + ": no best design known on this model").c_str());
    return;
  }
  const std::uint64_t seeds = seedCount();
  int reached = 0, converged = 0, falseConverged = 0;
  double evaluations = 0, worst = 1e300;
  for (auto _ : state) {
    reached = converged = falseConverged = 0;
    evaluations = 0;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
      const OptimizeResult found =
          optimizeDesign(problemOf(box, *known, seed, jobs, model, budgets));
      const double value = found.found ? found.best.score.value : 0;
      const bool minimized = found.best.score.minimize;
      const double share = minimized ? (value > 0 ? known->best / value : 0) : value / known->best;
      const bool near = found.found && share >= 0.995;
      reached += near;
      converged += found.stop == SearchStop::Converged;
      falseConverged += found.stop == SearchStop::Converged && !near;
      worst = std::min(worst, share);
      evaluations += double(found.evaluations) / double(seeds);
    }
  }
  state.SetLabel(label);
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
    for (const int model : {0, 1}) {
      benchmark->Args({box, 0, model, 1});  // every core
      benchmark->Args({box, 1, model, 1});
    }
  }
  for (const int budgets : {2, 4}) benchmark->Args({3, 0, 1, budgets});  // the ridge
  benchmark->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Optimize)->Apply(boxesAndJobs);

}  // namespace
