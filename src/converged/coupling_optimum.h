#pragma once
// The output coupling that gives the most power, the comb at phase 0: P at the
// midpoints of equal steps over (0, T2max), then a golden-section search
// between the two midpoints beside the best of them. P(T2) is continuous with
// kinks where a mode enters or leaves, so the search compares values only.

#include <vector>

#include "converged/power_at_coupling.h"

namespace hene {

inline constexpr int couplingSteps = 64;
inline constexpr double couplingTolerance = 1e-7;  // final interval, of T2max

struct CouplingOptimum {
  ConvergedVerdict outcome = ConvergedVerdict::Lasing;
  double T2 = 0;
  PowerPoint point;       // at T2
  ModeComb comb;          // at phase 0, every candidate from T2 = 0 up
  std::vector<double> J;  // the steady state at T2, for the first entries of the comb
};

// T2max = roundTripGain - cavity loss; at or below 0 no coupling lases.
CouplingOptimum optimumCoupling(const LineConstants& line, const Cavity& cavity,
                                PowerAtCoupling& power);

}  // namespace hene
