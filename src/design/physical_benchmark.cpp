// The cost of the physical model against the converged model's, on the
// ordinary grid and on designs at the stability edge, one thread; and its
// smoothness over the full grids the tests sample.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "design/benchmark_designs.h"
#include "design/design_run.h"

namespace {

using namespace hene;

struct Timing {
  double totalSeconds = 0;
  std::vector<double> perDesign;  // seconds
  int ran = 0;                    // designs the model computed
};

Timing timed(const std::vector<DesignInputs>& designs, PowerModel model) {
  Timing timing;
  for (const DesignInputs& inputs : designs) {
    const auto start = std::chrono::steady_clock::now();
    const DesignResult result = runDesign(inputs, nullptr, model);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(result);
    timing.totalSeconds += seconds;
    timing.perDesign.push_back(seconds);
    timing.ran += runsPhysical(model) ? result.physical.ran : result.converged.ran;
  }
  std::sort(timing.perDesign.begin(), timing.perDesign.end());
  return timing;
}

double quantile(const std::vector<double>& sorted, double q) {
  return sorted.empty() ? 0 : sorted[std::size_t(q * double(sorted.size() - 1))];
}

// Counters: microseconds a design of each model, the physical model's median,
// 90 % point and slowest design in ms, and physicalOverConverged.
void compare(benchmark::State& state, const std::vector<DesignInputs>& designs) {
  Timing converged, physical;
  for (auto _ : state) {
    converged = timed(designs, PowerModel::Converged);
    physical = timed(designs, PowerModel::Physical);
  }
  const double count = double(designs.size());
  state.counters["designs"] = count;
  state.counters["physicalRan"] = physical.ran;
  state.counters["convergedUs"] = 1e6 * converged.totalSeconds / count;
  state.counters["physicalUs"] = 1e6 * physical.totalSeconds / count;
  state.counters["physicalMedianMs"] = 1e3 * quantile(physical.perDesign, 0.5);
  state.counters["physical90Ms"] = 1e3 * quantile(physical.perDesign, 0.9);
  state.counters["physicalMaxMs"] = 1e3 * quantile(physical.perDesign, 1);
  state.counters["physicalOverConverged"] = physical.totalSeconds / converged.totalSeconds;
}

void BM_PhysicalAgainstConverged(benchmark::State& state) {
  static const std::vector<DesignInputs> designs = benchmark_designs::ordinaryDesigns();
  compare(state, designs);
}
BENCHMARK(BM_PhysicalAgainstConverged)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PhysicalAgainstConvergedAtTheEdge(benchmark::State& state) {
  static const std::vector<DesignInputs> designs = benchmark_designs::edgeDesigns();
  compare(state, designs);
}
BENCHMARK(BM_PhysicalAgainstConvergedAtTheEdge)->Iterations(1)->Unit(benchmark::kMillisecond);

// The physical power of the jump example with one input moved.
double physicalP(DesignInputs inputs, bool& multimode) {
  const DesignResult result = runDesign(inputs, nullptr, PowerModel::Physical);
  multimode = result.physical.power.power.multimode;
  return result.physical.lases() ? result.physical.power.power.P : 0;
}

// The full grids of the smoothness the tests sample: the largest change
// between neighbours along R1 6.3 to 6.7 (step 0.001) and along Lr 56 to 64
// (step 0.01, across changes of the mode count), within a regime; along D
// 0.17 to 0.19 (step 0.0005) the largest third difference within a regime
// over P. Goals: below 0.01, 0.01 and 0.005.
void BM_PhysicalSmoothness(benchmark::State& state) {
  const DesignInputs jump = {0.2f, 6.5f, 9.7f, 50, 60, 1};
  double alongR1 = 0, alongLr = 0, alongD = 0;
  int regimeChanges = 0;
  for (auto _ : state) {
    auto largestStep = [&](float DesignInputs::*input, double from, double step, int points) {
      double largest = 0, previous = 0;
      bool previousMultimode = false;
      for (int i = 0; i < points; ++i) {
        DesignInputs d = jump;
        d.*input = float(from + step * i);
        bool multimode = false;
        const double P = physicalP(d, multimode);
        if (i > 0 && multimode == previousMultimode && previous > 0)
          largest = std::max(largest, std::fabs(P / previous - 1));
        regimeChanges += i > 0 && multimode != previousMultimode;
        previous = P;
        previousMultimode = multimode;
      }
      return largest;
    };
    alongR1 = largestStep(&DesignInputs::R1, 6.3, 0.001, 401);
    alongLr = largestStep(&DesignInputs::Lr, 56, 0.01, 801);
    std::vector<double> P;
    std::vector<bool> regime;
    for (int i = 0; i <= 40; ++i) {
      DesignInputs d = jump;
      d.D = float(0.17 + 0.0005 * i);
      bool multimode = false;
      P.push_back(physicalP(d, multimode));
      regime.push_back(multimode);
    }
    for (std::size_t i = 3; i < P.size(); ++i) {
      if (regime[i] != regime[i - 1] || regime[i] != regime[i - 2] || regime[i] != regime[i - 3])
        continue;
      alongD = std::max(alongD, std::fabs(P[i] - 3 * P[i - 1] + 3 * P[i - 2] - P[i - 3]) / P[i]);
    }
  }
  state.counters["largestStepAlongR1"] = alongR1;
  state.counters["largestStepAlongLr"] = alongLr;
  state.counters["largestThirdDifferenceAlongD"] = alongD;
  state.counters["regimeChanges"] = regimeChanges;
}
BENCHMARK(BM_PhysicalSmoothness)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
