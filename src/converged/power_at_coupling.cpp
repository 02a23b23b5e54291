/*
 * Turns one output coupling into a power: T2 sets the threshold gain, the threshold decides how
 * many leading comb entries compete, and the sum of their settled intensities gives the
 * milliwatts. couplingTangent reuses the Hessian factor left in steady_, so it must directly
 * follow a settled evaluate, with the same J.
 */
#include "converged/power_at_coupling.h"

#include "base/checked.h"
#include "stage/power_physics.h"

namespace hene {

constexpr FaultPlaces place{47};  // this file's number in the fault report (README)

double thresholdAt(const LineConstants& line, const Cavity& cavity, double T2) {
  return power_physics::thresholdGain(T2, cavity.loss, line.L, place(1));
}

PowerPoint PowerAtCoupling::evaluate(const LineConstants& line, const Cavity& cavity,
                                     const ModeComb& comb, double T2, std::vector<double>& J) {
  PowerPoint point;
  const double threshold = thresholdAt(line, cavity, T2);
  const int count = comb.candidates(threshold);
  // Tested before settling, so this return leaves the caller's J untouched.
  if (comb.sideModes(count) > sideModeLimit) {
    point.outcome = ConvergedVerdict::TooManyModes;
    return point;
  }
  SteadyProblem problem;
  problem.rule = &line.rule;
  problem.holes = comb.holes.data();
  problem.count = count;
  problem.gainScale = line.gainNorm / line.rule.aSquared;
  problem.thresholdGain = threshold;
  // A failed settle has already resized and overwritten J, while P and N stay 0.
  if (steady_.settle(problem, J) != SteadyOutcome::Settled) {
    point.outcome = ConvergedVerdict::NotConverging;
    return point;
  }
  double intensity = 0;
  for (int p = 0; p < count; ++p) {
    intensity += J[p];
    if (J[p] > 0) point.N += comb.entries[p].modes();
  }
  point.P = power_physics::outputPowerMw(line.saturationIntensity, T2 * intensity, cavity.area);
  return point;
}

void PowerAtCoupling::couplingTangent(const LineConstants& line, const std::vector<double>& J,
                                      std::vector<double>& tangent) {
  // The chain rule turns dJ/dg_th into dJ/dT2: with L = 50 cm each value is divided by 100.
  steady_.thresholdTangent(J, tangent);
  // g_th = (T2 + loss)/(2 L)
  for (double& value : tangent) value /= 2 * line.L;
}

}  // namespace hene
