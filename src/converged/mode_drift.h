#pragma once
// The band of output power as the cavity length drifts by fractions of a
// wavelength and moves the comb under the line: the coupling and the regime
// held, the candidates found afresh at every phase k/phases of the comb.

#include <vector>

#include "converged/power_at_coupling.h"

namespace hene {

inline constexpr int driftPhases = 64;

struct DriftBand {
  ConvergedVerdict outcome = ConvergedVerdict::Lasing;
  double min = 0, mean = 0, max = 0;  // mW
};

// atPhaseZero: P there and its steady state (of the coupling's optimum).
DriftBand driftBand(const LineConstants& line, const Cavity& cavity, double T2,
                    double powerAtPhaseZero, const ModeComb& combAtPhaseZero,
                    const std::vector<double>& JAtPhaseZero, PowerAtCoupling& power);

}  // namespace hene
