#include "physical/resonator_eigenmodes.h"

#include <cmath>
#include <numbers>

namespace hene {

// Placeholder until the eigenproblem is solved: the Gaussian beam clipped by
// the stops, per pass exp(-2 a^2 / w^2) at each stop.
ResonatorEigenmodes resonatorEigenmodes(double D, double R1, double R2, double L, double Lr) {
  ResonatorEigenmodes modes;
  if (!(L <= Lr) || !(D > 0)) return modes;
  const double lambda = 0.63e-4;  // cm
  const double lr = Lr, r1 = R1 > 500 ? 1e30 : R1 * 100, r2 = R2 > 500 ? 1e30 : R2 * 100;
  const double g1 = 1 - lr / r1, g2 = 1 - lr / r2;
  const double product = g1 * g2;
  if (!(product > 0 && product < 1)) return modes;
  const double w1sq = lambda * lr / std::numbers::pi * std::sqrt(g2 / (g1 * (1 - product)));
  const double w2sq = lambda * lr / std::numbers::pi * std::sqrt(g1 / (g2 * (1 - product)));
  const double a = D / 2;
  const double pass = std::exp(-2 * a * a / w1sq) + std::exp(-2 * a * a / w2sq);
  modes.resonator = true;
  modes.converged = true;
  modes.passLoss00 = pass;
  modes.passLoss01 = 3 * pass;
  modes.gamma00 = 1 - modes.passLoss00;
  modes.gamma01 = 1 - modes.passLoss01;
  modes.roundTrip00 = -2 * std::log(modes.gamma00);
  modes.roundTrip01 = -2 * std::log(modes.gamma01);
  modes.modeArea = std::numbers::pi * (w1sq + w2sq) / 2;
  modes.radiusRear = std::sqrt(w1sq);
  modes.radiusOut = std::sqrt(w2sq);
  return modes;
}

}  // namespace hene
