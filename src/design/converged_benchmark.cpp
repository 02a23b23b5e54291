// The cost of the converged model: the same ordinary designs run with the
// dialogue's power stage and with the converged model in its place (drift band
// included), one thread, and the ratio of the two per design.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "design/design_run.h"

namespace {

using namespace hene;

// Every tenth of the sweep benchmark's ordinary grid (D 0.1 to 0.3, mirrors of
// 1 to 10 m, tubes of 30 to 150 cm in resonators of 40 to 160 cm, G 0.5 to 2 %):
// 1176 designs of every verdict.
std::vector<DesignInputs> ordinaryDesigns() {
  std::vector<DesignInputs> all;
  for (int d = 0; d <= 4; ++d) {
    for (const float R1 : {1.f, 2.f, 5.f, 10.f}) {
      for (const float R2 : {1.f, 2.f, 5.f, 10.f}) {
        for (int L = 30; L <= 150; L += 20) {
          for (int Lr = 40; Lr <= 160; Lr += 20) {
            for (const float G : {0.5f, 1.f, 2.f})
              all.push_back({0.1f + 0.05f * float(d), R1, R2, float(L), float(Lr), G});
          }
        }
      }
    }
  }
  std::vector<DesignInputs> designs;
  for (std::size_t i = 0; i < all.size(); i += 10) designs.push_back(all[i]);
  return designs;
}

double secondsFor(const std::vector<DesignInputs>& designs, PowerModel model) {
  const auto start = std::chrono::steady_clock::now();
  for (const DesignInputs& inputs : designs)
    benchmark::DoNotOptimize(runDesign(inputs, nullptr, model));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Counters: microseconds per design of each and convergedOverDialogue, the
// goal being at most 30.
void BM_ConvergedAgainstDialogue(benchmark::State& state) {
  static const std::vector<DesignInputs> designs = ordinaryDesigns();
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
