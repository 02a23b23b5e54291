// The costliest work of the program: the saturated line-shape sum and whole
// passes through the power stage, with and without the screen dialogue.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "console/memory_printer_port.h"
#include "console/scripted_terminal.h"
#include "power/line_shape.h"
#include "power/power_screens.h"
#include "power/power_test_support.h"
#include "power/power_work.h"
#include "stage/design_state.h"

namespace hene {
namespace {

// A 2.5 m resonator: 49 modes above threshold, multimode with its re-scan.
DesignState heavyDesign() {
  DesignState state;
  state.D = 0.3f;
  state.p = 2.5f;
  state.Kmax = 0.0012f;
  state.L = 240;
  state.Lr = 250;
  state.loss00 = 0.004f;
  state.loss01 = 0.006f;
  state.modeArea = 0.01f;
  return state;
}

void saturatedGainWith(benchmark::State& run, PowerObserver& observer, float& count) {
  const float a = float(run.range(0)) / 1000;
  const int modes = int(run.range(1));
  const IntegrationGrid grid = makeIntegrationGrid(a);
  std::vector<float> offsets(modes), intensities(modes);
  for (int m = 0; m < modes; ++m) {
    offsets[m] = 0.1f * float(m - modes / 2);  // NOLINT(bugprone-integer-division): the middle mode
    intensities[m] = 1.5f;
  }
  for (auto _ : run) {
    benchmark::DoNotOptimize(saturatedGain(grid, 0.003f, modes, offsets.data(), intensities.data(),
                                           0.05f, count, observer));
  }
  run.counters["gridPoints"] = double(grid.t.size());
}

// Arguments: voigtA in thousandths, mode-table entries.
void BM_SaturatedGain(benchmark::State& run) {
  NullPowerObserver observer;
  float count = 0;
  saturatedGainWith(run, observer, count);
}
BENCHMARK(BM_SaturatedGain)->Args({163, 7})->Args({63, 51});

// The same with the progress line drawn through the console at every point.
void BM_SaturatedGainOnScreen(benchmark::State& run) {
  std::istringstream keys;
  std::ostringstream frames;
  ScriptedTerminal terminal(keys, frames);
  MemoryPrinterPort printer;
  Console console(terminal, printer);
  ConsolePowerDialogue dialogue(console);
  float count = 0;
  saturatedGainWith(run, dialogue, count);
}
BENCHMARK(BM_SaturatedGainOnScreen)->Args({163, 7})->Args({63, 51});

// The floor of the saturated sum: the plain exact hole-burnt sum, every term
// computed and every rounding in the defined order, the hole shapes computed
// once per table (mode by mode, the grid points of a mode side by side, so
// that the compiler may run the points at once); no counter, no observer, no
// check. The real sum must come close to it.
float floorSum(const IntegrationGrid& grid, const std::vector<double>& shapes, int modes,
               const float* intensities, float x, float gainNorm, std::vector<float>& H) {
  const std::size_t points = grid.t.size();
  std::fill(H.begin(), H.end(), 0.0f);
  for (int m = 0; m < modes; ++m) {
    const double intensity = intensities[m];
    const double* shape = shapes.data() + std::size_t(m) * points;
    for (std::size_t j = 0; j < points; ++j) H[j] = float(H[j] + intensity * shape[j]);
  }
  const double a2 = grid.aSquared;
  float S = 0;
  for (std::size_t j = 0; j < points; ++j) {
    const float Hj = float(a2 * H[j]);
    const double dx = double(x) - grid.t[j];
    const float d = float(a2 + dx * dx);
    S = float(S + double(grid.weight[j]) / ((double(Hj) + 1.0) * d));
  }
  return float(double(S) * gainNorm);
}

// Nanoseconds per call of `sum`, the best of several rounds.
template <typename Sum>
double nanosecondsPerCall(Sum&& sum) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    for (int call = 0; call < 200; ++call) benchmark::DoNotOptimize(sum());
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best / 200;
}

// The real saturatedGain, as the relaxation calls it (hole shapes kept, a
// console progress line put off), against the floor at the same size. The
// counters: grid points, nanoseconds per call of each, and their ratio.
// Arguments: voigtA in thousandths (57: 71 points, 115: 35), mode-table entries.
void BM_SaturatedGainAgainstFloor(benchmark::State& run) {
  const float a = float(run.range(0)) / 1000;
  const int modes = int(run.range(1));
  const IntegrationGrid grid = makeIntegrationGrid(a);
  std::vector<float> offsets(modes), intensities(modes);
  for (int m = 0; m < modes; ++m) {
    offsets[m] = 0.1f * float(m - modes / 2);  // NOLINT(bugprone-integer-division): the middle mode
    intensities[m] = 1.5f + 0.01f * float(m);
  }
  const std::size_t points = grid.t.size();
  std::vector<double> shapes(points * std::size_t(modes));
  std::vector<float> sums(points);
  for (int m = 0; m < modes; ++m) {
    for (std::size_t j = 0; j < points; ++j) {
      const double t = grid.t[j], f = offsets[m], a2 = grid.aSquared;
      shapes[std::size_t(m) * points + j] =
          1.0 / (a2 + (f - t) * (f - t)) + 1.0 / (a2 + (t + f) * (t + f));
    }
  }
  std::istringstream keys;
  std::ostringstream frames;
  ScriptedTerminal terminal(keys, frames);
  MemoryPrinterPort printer;
  Console console(terminal, printer);
  ConsolePowerDialogue dialogue(console);
  HoleShapes holes;
  float count = 0;
  auto real = [&] {
    return saturatedGain(grid, holes, 0.003f, modes, offsets.data(), intensities.data(), 0.05f,
                         count, dialogue);
  };
  auto floor = [&] {
    return floorSum(grid, shapes, modes, intensities.data(), 0.05f, 0.003f, sums);
  };
  if (real() != floor()) run.SkipWithError("the real sum and the floor differ");
  for (auto _ : run) benchmark::DoNotOptimize(real());
  const double realNs = nanosecondsPerCall(real), floorNs = nanosecondsPerCall(floor);
  run.counters["gridPoints"] = double(points);
  run.counters["realNs"] = realNs;
  run.counters["floorNs"] = floorNs;
  run.counters["ratioToFloor"] = realNs / floorNs;
}
BENCHMARK(BM_SaturatedGainAgainstFloor)
    ->Args({57, 39})
    ->Args({57, 52})
    ->Args({115, 29})
    ->Args({115, 52});

// G = 1, accept the regime, ENTER at the results.
void stageOnScreen(benchmark::State& run, const DesignState& design) {
  for (auto _ : run) {
    DesignState state = design;
    PowerWork work;
    std::istringstream keys("1\n1\n\n");
    std::ostringstream frames;
    ScriptedTerminal terminal(keys, frames);
    MemoryPrinterPort printer;
    Console console(terminal, printer);
    benchmark::DoNotOptimize(runPowerStage(console, state, work));
  }
}

void stageHeadless(benchmark::State& run, const DesignState& design) {
  for (auto _ : run) {
    DesignState state = design;
    PowerWork work;
    benchmark::DoNotOptimize(testing::runPowerScripted(state, work, 1));
  }
}

void BM_PowerStageOrdinary(benchmark::State& run) { stageOnScreen(run, testing::workedDesign()); }
void BM_PowerStageOrdinaryHeadless(benchmark::State& run) {
  stageHeadless(run, testing::workedDesign());
}
void BM_PowerStageHeavy(benchmark::State& run) { stageOnScreen(run, heavyDesign()); }
void BM_PowerStageHeavyHeadless(benchmark::State& run) { stageHeadless(run, heavyDesign()); }
BENCHMARK(BM_PowerStageOrdinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowerStageOrdinaryHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowerStageHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PowerStageHeavyHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hene
