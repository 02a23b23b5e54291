#include "physical/resonator_eigenmodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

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
// rounding is too few nodes, not a gain.
std::optional<Losses> losses(const RoundTripSolution& solution) {
  const double m00 = std::abs(solution.gamma00), m01 = std::abs(solution.gamma01);
  if (!solution.converged || !(m00 <= 1 + 1e-12) || !(m01 <= 1 + 1e-12)) return std::nullopt;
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

}  // namespace

ResonatorEigenmodes resonatorEigenmodes(double D, double R1, double R2, double L, double Lr) {
  ResonatorEigenmodes modes;
  if (!(L <= Lr) || !(L > 0) || !(D > 0)) return modes;
  modes.resonator = true;
  const ResonatorGeometry geometry = resonatorGeometry(D, R1, R2, L, Lr);
  int nodes = std::max(16, static_cast<int>(std::ceil(3.7 * largestFresnelNumber(geometry) + 10)));
  std::optional<Losses> previous;
  std::optional<RoundTripSolution> solution;
  std::optional<Losses> current;
  while (true) {
    solution = solveRoundTrip(geometry, nodes);
    current = losses(*solution);
    if (current && previous && settled(previous->roundTrip00, current->roundTrip00) &&
        settled(previous->roundTrip01, current->roundTrip01)) {
      modes.converged = true;
      break;
    }
    const int more = static_cast<int>(std::ceil(nodes * 1.25));
    if (more > kMostNodes) break;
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
  modes.radiusRear = intensityRadius(solution->rule, solution->leavingRear);
  modes.radiusOut = intensityRadius(solution->rule, solution->leavingOut);
  modes.modeArea = modeArea(geometry, *solution);
  return modes;
}

}  // namespace hene
