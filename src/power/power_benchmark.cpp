// The costliest work of the program: the saturated line-shape sum and whole
// passes through the power stage, with and without the screen dialogue.

#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

#include "console/console.h"
#include "frame/design_state.h"
#include "console/memory_printer_port.h"
#include "console/scripted_terminal.h"
#include "power/line_shape.h"
#include "power/power_headless.h"
#include "power/power_screens.h"
#include "power/power_stage.h"
#include "power/power_test_support.h"
#include "power/power_work.h"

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
    offsets[m] = 0.1f * float(m - modes / 2);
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
    benchmark::DoNotOptimize(runPowerHeadless(state, work, 1));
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
