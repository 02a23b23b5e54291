// The cost of the resonator's eigenmodes (both orders and the area), one
// design at a time on one thread, over the ordinary grid of the other
// benchmarks and over a grid of stability-edge designs (g1 g2 just above 0, the
// Gaussian's radius at the tight mirror near the bore's): the distribution of
// milliseconds a design, whole and split into the area's and the rest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "physical/mode_area.h"
#include "physical/resonator_eigenmodes.h"
#include "physical/round_trip.h"

namespace {

using namespace hene;

struct Geometry {
  double D, R1, R2, L, Lr;
};

bool stable(const Geometry& g) {
  const double g1 = 1 - g.Lr / (g.R1 * 100), g2 = 1 - g.Lr / (g.R2 * 100);
  return g.L <= g.Lr && g1 * g2 > 0 && g1 * g2 < 1;
}

// Every fifth stable resonator of the ordinary grid (D 0.1 to 0.3, mirrors of
// 1 to 10 m, tubes of 30 to 150 cm in resonators of 40 to 160 cm).
std::vector<Geometry> ordinaryDesigns() {
  std::vector<Geometry> all;
  for (int d = 0; d <= 4; ++d)
    for (double R1 : {1.0, 2.0, 5.0, 10.0})
      for (double R2 : {1.0, 2.0, 5.0, 10.0})
        for (int L = 30; L <= 150; L += 20)
          for (int Lr = 40; Lr <= 160; Lr += 20) {
            const Geometry g{0.1 + 0.05 * d, R1, R2, double(L), double(Lr)};
            if (stable(g)) all.push_back(g);
          }
  std::vector<Geometry> designs;
  for (std::size_t i = 0; i < all.size(); i += 5) designs.push_back(all[i]);
  return designs;
}

// Resonators a hair inside the stability edge (g1 g2 = 1e-5 to 3e-4, the rear
// mirror's g1 the small one), the bore 0.9 to 1.1 times the Gaussian's diameter
// at the rear mirror, the stops at the mirrors, 31 um, 1 cm and 15 cm from them.
std::vector<Geometry> edgeDesigns() {
  std::vector<Geometry> designs;
  for (double R1 : {0.4155, 1.0, 2.099})
    for (double ratio : {1.07, 1.5})
      for (double product : {1e-5, 1e-4, 3e-4}) {
        const double r1 = R1 * 100, r2 = r1 * ratio;
        // g1 g2 = product for Lr just under r1, by bisection.
        double low = 0, high = r1;
        for (int i = 0; i < 200; ++i) {
          const double Lr = (low + high) / 2;
          ((1 - Lr / r1) * (1 - Lr / r2) > product ? low : high) = Lr;
        }
        const double Lr = low;
        for (double gap : {0.0, 0.0031, 1.0, 15.0}) {
          if (2 * gap >= Lr) continue;
          const GaussianMode gaussian =
              gaussianMode(resonatorGeometry(1, R1, R1 * ratio, Lr - 2 * gap, Lr));
          // The Gaussian at the mirror, from its radius at the stop.
          for (double fill : {0.9, 1.0, 1.1})
            designs.push_back({2 * fill * gaussian.radiusRear, R1, R1 * ratio, Lr - 2 * gap, Lr});
        }
      }
  return designs;
}

// The quantiles and mean of `milliseconds`, under `prefix`.
void report(benchmark::State& state, const std::string& prefix, std::vector<double> milliseconds) {
  std::sort(milliseconds.begin(), milliseconds.end());
  auto quantile = [&](double q) {
    return milliseconds[std::min(milliseconds.size() - 1, std::size_t(q * milliseconds.size()))];
  };
  state.counters[prefix + "medianMs"] = quantile(0.5);
  state.counters[prefix + "p90Ms"] = quantile(0.9);
  state.counters[prefix + "maxMs"] = milliseconds.back();
  double total = 0;
  for (double m : milliseconds) total += m;
  state.counters[prefix + "meanMs"] = total / double(milliseconds.size());
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return 1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The whole (both orders and the area) and, apart, the area's share: the
// area is computed again from a solution on the settled node count, and the
// rest is the whole less it (so the rest holds the building of the rules the
// area's planes ask for, kept per size after the first call). `areaOver20Ms`
// counts the designs over 20 ms whose area alone takes half their time or
// more.
void distribution(benchmark::State& state, const std::vector<Geometry>& designs) {
  std::vector<double> whole, area, rest;
  int unconverged = 0, areaOwned = 0;
  for (auto _ : state) {
    whole.clear(), area.clear(), rest.clear();
    areaOwned = 0;
    for (const Geometry& g : designs) {
      auto start = std::chrono::steady_clock::now();
      const ResonatorEigenmodes modes = resonatorEigenmodes(g.D, g.R1, g.R2, g.L, g.Lr);
      whole.push_back(millisecondsSince(start));
      unconverged += !modes.converged;
      benchmark::DoNotOptimize(modes);
      double areaMs = 0;
      if (modes.resonator && modes.nodes > 0) {
        const ResonatorGeometry geometry = resonatorGeometry(g.D, g.R1, g.R2, g.L, g.Lr);
        const RoundTripSolution solution = solveRoundTrip(geometry, modes.nodes);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(modeArea(geometry, solution));
        areaMs = millisecondsSince(start);
      }
      area.push_back(areaMs);
      rest.push_back(std::max(0.0, whole.back() - areaMs));
      areaOwned += whole.back() > 20 && 2 * areaMs >= whole.back();
    }
  }
  state.counters["designs"] = double(designs.size());
  report(state, "", whole);
  report(state, "area", area);
  report(state, "rest", rest);
  state.counters["over20Ms"] =
      double(std::count_if(whole.begin(), whole.end(), [](double m) { return m > 20; }));
  state.counters["areaOver20Ms"] = areaOwned;
  state.counters["unconverged"] = unconverged;
}

void BM_EigenmodesOrdinary(benchmark::State& state) {
  static const std::vector<Geometry> designs = ordinaryDesigns();
  distribution(state, designs);
}
BENCHMARK(BM_EigenmodesOrdinary)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EigenmodesEdge(benchmark::State& state) {
  static const std::vector<Geometry> designs = edgeDesigns();
  distribution(state, designs);
}
BENCHMARK(BM_EigenmodesEdge)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
