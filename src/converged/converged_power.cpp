/*
 * Computes laser output power at the coupling that maximises it, and the curve of power against
 * coupling. Both entry points take plain double inputs, with overloads that first widen the
 * stage's state. Each derives the line constants, then finds the optimum and its regime, and goes
 * on only if that lases. The power run then passes the optimum's comb and intensities to the drift
 * band, while the curve run re-evaluates the same cavity and comb over a grid of couplings.
 */
#include "converged/converged_power.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "converged/coupling_optimum.h"
#include "converged/mode_drift.h"
#include "stage/design_state.h"
#include "stage/power_physics.h"

namespace hene {

// Each number given to place below is used once, so keep it so when adding a checked operation: a
// shared number would no longer tell two of them apart.
constexpr FaultPlaces place{46};  // this file's number in the fault report (README)

namespace {

namespace physics = power_physics;

LineConstants lineConstants(const ConvergedInputs& state) {
  LineConstants line;
  const double sqrtLn2 = physics::sqrtLn2(place(1), place(2));
  const double voigtA =
      physics::voigtA(physics::homogeneousWidth(state.p), physics::dopplerWidth, sqrtLn2, place(3));
  line.rule = makeLineRule(voigtA);
  line.saturationIntensity = physics::saturationIntensity(state.p);
  // Scaled so that gainNorm times the line integral at 0 gives back Kmax.
  line.gainNorm = divide(state.Kmax, lineIntegral(line.rule, 0.0), place(4));
  // The comb is the same seen from either side of the centre.
  line.spacing =
      std::fabs(physics::modeSpacing(state.Lr, physics::dopplerWidth, sqrtLn2, place(5), place(6)));
  line.roundTripGain = physics::roundTripGain(state.Kmax, state.L);
  line.L = state.L;
  return line;
}

// The TEM00 gain-to-loss ratio sets the threshold that the 01 ratio is tested against, both at the
// same T2.
bool multimodeAt(const ConvergedInputs& state, double T2) {
  const double ratio00 = physics::gainToLossRatio(
      state.Kmax, state.L, physics::totalLoss(state.G, state.loss00, T2), place(7));
  const double ratio01 = physics::gainToLossRatio(
      state.Kmax, state.L, physics::totalLoss(state.G, state.loss01, T2), place(8));
  return physics::multimodeRegime(physics::regimeThreshold(ratio00, place(9), place(10)), ratio01);
}

// The optimum coupling in the regime decided once, at the TEM00 optimum; the
// cavity of that regime, for what follows at the optimum.
struct RegimeOptimum {
  bool multimode = false;
  Cavity cavity;
  CouplingOptimum optimum;
};

RegimeOptimum regimeOptimum(const ConvergedInputs& state, const LineConstants& line,
                            PowerAtCoupling& power) {
  RegimeOptimum regime;
  const double bore = physics::boreCrossSection(state.D);
  regime.cavity =
      Cavity{physics::tem00CavityLoss(state.G, state.loss00), std::min(state.modeArea, bore)};
  // The regime test needs a coupling, so the TEM00 search comes first; if it fails, multimode
  // stays false.
  regime.optimum = optimumCoupling(line, regime.cavity, power);
  if (regime.optimum.outcome != ConvergedVerdict::Lasing) return regime;
  regime.multimode = multimodeAt(state, regime.optimum.T2);
  if (regime.multimode) {
    regime.cavity = Cavity{physics::multimodeCavityLoss(state.G, state.loss00, state.loss01),
                           std::min(physics::multimodeArea(state.modeArea), bore)};
    // Replaces the TEM00 optimum, and may itself find no generation: a gain of 0.06 lases against
    // a TEM00 loss of 0.05 but not against a multimode loss of 0.065. The regime is not tested
    // again at the new T2.
    regime.optimum = optimumCoupling(line, regime.cavity, power);
  }
  return regime;
}

}  // namespace

ConvergedInputs convergedInputs(const DesignState& state) {
  // Positional, and every field is a double: a changed order would compile and silently swap
  // values.
  return ConvergedInputs{state.p,      state.Kmax,   state.L,        state.Lr, state.D,
                         state.loss00, state.loss01, state.modeArea, state.G};
}

ConvergedPower convergedPower(const DesignState& state) {
  return convergedPower(convergedInputs(state));
}

CouplingCurve convergedCouplingCurve(const DesignState& state, int points) {
  return convergedCouplingCurve(convergedInputs(state), points);
}

CouplingCurve convergedCouplingCurve(const ConvergedInputs& inputs, int points) {
  CouplingCurve curve;
  const LineConstants line = lineConstants(inputs);
  PowerAtCoupling power;
  const RegimeOptimum regime = regimeOptimum(inputs, line, power);
  // The curve goes back with its defaults, multimode included.
  if (regime.optimum.outcome != ConvergedVerdict::Lasing) return curve;
  curve.multimode = regime.multimode;
  curve.T2c = regime.optimum.T2;
  curve.Pc = regime.optimum.point.P;
  const double T2max = line.roundTripGain - regime.cavity.loss;
  std::vector<double> J;  // each point starts from the one before
  for (int i = 0; i < points; ++i) {
    // Midpoints keep off both ends of the range: with T2max 0.16 and 4 points, T2 is 0.02, 0.06,
    // 0.10, 0.14.
    const double T2 = (i + 0.5) * T2max / points;
    const PowerPoint point = power.evaluate(line, regime.cavity, regime.optimum.comb, T2, J);
    // A point that fails is left out of both vectors, so they stay paired but can be shorter than
    // points.
    if (point.outcome != ConvergedVerdict::Lasing) continue;
    curve.T2.push_back(T2);
    curve.P.push_back(point.P);
  }
  return curve;
}

ConvergedPower convergedPower(const ConvergedInputs& inputs) {
  ConvergedPower result;
  const LineConstants line = lineConstants(inputs);
  PowerAtCoupling power;
  const RegimeOptimum regime = regimeOptimum(inputs, line, power);
  const CouplingOptimum& optimum = regime.optimum;
  const Cavity& cavity = regime.cavity;
  result.multimode = regime.multimode;
  if (optimum.outcome != ConvergedVerdict::Lasing) {
    result.verdict = optimum.outcome;
    return result;
  }
  result.P = optimum.point.P;
  result.T2 = optimum.T2;
  result.N = optimum.point.N;

  const DriftBand band =
      driftBand(line, cavity, optimum.T2, optimum.point.P, optimum.comb, optimum.J, power);
  if (band.outcome != ConvergedVerdict::Lasing) {
    // P, T2 and N are already filled in here, so callers must check the verdict before reading the
    // drift figures, which stay 0.
    result.verdict = band.outcome;
    return result;
  }
  result.driftMin = band.min;
  result.driftMean = band.mean;
  result.driftMax = band.max;
  return result;
}

}  // namespace hene
