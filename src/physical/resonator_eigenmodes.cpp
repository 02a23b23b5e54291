#include "physical/resonator_eigenmodes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>

#include "base/spare_threads.h"
#include "physical/mode_area.h"
#include "physical/round_trip.h"

namespace hene {

namespace {

// Beyond this the losses are taken as unresolved (the discretisation ran out).
constexpr int kMostNodes = 1600;

struct Losses {
  double magnitude00, magnitude01;
  double roundTrip00, roundTrip01;
};

// Nothing passive returns more than it was given; a modulus above one beyond
// what the method knows of it is too few nodes, not a gain.
std::optional<Losses> losses(const RoundTripSolution& solution) {
  const double m00 = std::abs(solution.gamma00), m01 = std::abs(solution.gamma01);
  const double most = 1 + std::max(solution.accuracy.absolute, 1e-12);
  if (!solution.converged || !(m00 <= most) || !(m01 <= most)) return std::nullopt;
  Losses result{std::min(m00, 1.0), std::min(m01, 1.0), 0, 0};
  result.roundTrip00 = -2 * std::log(result.magnitude00);
  result.roundTrip01 = -2 * std::log(result.magnitude01);
  return result;
}

bool settled(double previous, double current) {
  return std::fabs(current - previous) <= std::max(1e-4 * std::fabs(current), 1e-12);
}

// The 1/e^2 radius of the field's intensity: the first radius out from the axis
// where it falls to 1/e^2 of the axis's, or the stop where it never does.
double intensityRadius(const RadialRule& rule, const Eigen::VectorXcd& field) {
  const double axis = std::norm(interpolate(rule, field, 0));
  const double level = axis * std::exp(-2.0);
  auto above = [&](double r) { return std::norm(interpolate(rule, field, r)) > level; };
  constexpr int kScan = 400;
  double inside = 0;
  for (int step = 1; step <= kScan; ++step) {
    const double r = rule.radius * step / kScan;
    if (above(r)) {
      inside = r;
      continue;
    }
    double outside = r;
    for (int halving = 0; halving < 50; ++halving) {
      const double middle = (inside + outside) / 2;
      (above(middle) ? inside : outside) = middle;
    }
    return (inside + outside) / 2;
  }
  return rule.radius;
}

ResonatorEigenmodes computeEigenmodes(double D, double R1, double R2, double L, double Lr) {
  ResonatorEigenmodes modes;
  if (!(L <= Lr) || !(L > 0) || !(D > 0) || !std::isfinite(D) || !std::isfinite(Lr) ||
      std::isnan(R1) || std::isnan(R2))
    return modes;
  modes.resonator = true;
  const ResonatorGeometry geometry = resonatorGeometry(D, R1, R2, L, Lr);
  // About 3.7 nodes per unit of the largest Fresnel number, and garbage below.
  const double wanted = std::ceil(3.7 * largestFresnelNumber(geometry) + 10);
  if (!(wanted <= kMostNodes)) return modes;
  int nodes = std::max(16, static_cast<int>(wanted));
  std::optional<Losses> previous;
  std::optional<RoundTripSolution> solution;
  std::optional<Losses> current;
  while (true) {
    // The leaving fields wait until it is known which solution is kept.
    solution =
        solveRoundTrip(geometry, nodes, kSpilledGapFresnel, current ? &*solution : nullptr, false);
    current = losses(*solution);
    if (current && previous && settled(previous->roundTrip00, current->roundTrip00) &&
        settled(previous->roundTrip01, current->roundTrip01)) {
      modes.converged = true;
      break;
    }
    const int more = static_cast<int>(std::ceil(nodes * 1.25));
    if (more > kMostNodes) break;
    // Only its modes and spills start the next: its kernels may go.
    solution->sides.reset();
    previous = current;
    nodes = more;
  }
  modes.nodes = nodes;
  if (!current) return modes;
  modes.gamma00 = current->magnitude00;
  modes.gamma01 = current->magnitude01;
  modes.passLoss00 = 1 - current->magnitude00;
  modes.passLoss01 = 1 - current->magnitude01;
  modes.roundTrip00 = current->roundTrip00;
  modes.roundTrip01 = current->roundTrip01;
  leaveStops(*solution);
  // The area takes the longest; the radii may go beside it.
  runBoth([&] { modes.modeArea = modeArea(geometry, *solution); },
          [&] {
            modes.radiusRear = intensityRadius(solution->rule, solution->leavingRear);
            modes.radiusOut = intensityRadius(solution->rule, solution->leavingOut);
          });
  return modes;
}

// The last few hundred geometries' modes: a sweep or a tolerance study that
// holds D, R1, R2, L and Lr asks for the same ones again. The modes are a pure
// function of the five numbers, so a kept one has the bits a fresh one would.
class Kept {
 public:
  using Key = std::array<std::uint64_t, 5>;

  std::optional<ResonatorEigenmodes> find(const Key& key) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = modes_.find(key);
    if (found == modes_.end()) return std::nullopt;
    return found->second;
  }

  void keep(const Key& key, const ResonatorEigenmodes& modes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!modes_.emplace(key, modes).second) return;
    order_.push_back(key);
    if (order_.size() > kKept) {
      modes_.erase(order_.front());
      order_.pop_front();
    }
  }

 private:
  static constexpr std::size_t kKept = 512;
  std::mutex mutex_;
  std::map<Key, ResonatorEigenmodes> modes_;
  std::deque<Key> order_;
};

}  // namespace

ResonatorEigenmodes resonatorEigenmodes(double D, double R1, double R2, double L, double Lr) {
  static Kept kept;
  const Kept::Key key = {std::bit_cast<std::uint64_t>(D), std::bit_cast<std::uint64_t>(R1),
                         std::bit_cast<std::uint64_t>(R2), std::bit_cast<std::uint64_t>(L),
                         std::bit_cast<std::uint64_t>(Lr)};
  if (const std::optional<ResonatorEigenmodes> found = kept.find(key)) return *found;
  const ResonatorEigenmodes modes = computeEigenmodes(D, R1, R2, L, Lr);
  kept.keep(key, modes);
  return modes;
}

}  // namespace hene
