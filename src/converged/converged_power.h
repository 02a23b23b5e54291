#pragma once
// The converged model of the output power: the physics of the dialogue's power
// stage (its line, its threshold, its regime test and areas) with the numerics
// converged, in double precision. The line integrals to a relative 1e-10, the
// steady state of the modes exactly, the candidates found afresh at every
// coupling and phase, and the optimum coupling searched to 1e-7 of its range.

#include <vector>

#include "converged/converged_verdict.h"

namespace hene {

struct DesignState;

struct ConvergedPower {
  ConvergedVerdict verdict = ConvergedVerdict::Lasing;
  bool multimode = false;  // the regime, decided at the TEM00 optimum
  double P = 0;            // mW, at the optimum coupling, a mode on the line centre
  double T2 = 0;           // the optimum coupling, fraction
  int N = 0;               // modes that oscillate there
  // The power as the comb drifts under the line, the coupling and the regime held.
  double driftMin = 0, driftMean = 0, driftMax = 0;  // mW
};

// What the model reads, in double: the resonator stage's values widened (a
// float widens exactly), or the physical model's own.
struct ConvergedInputs {
  double p = 0;                   // mm Hg
  double Kmax = 0;                // 1/cm
  double L = 0, Lr = 0, D = 0;    // cm
  double loss00 = 0, loss01 = 0;  // round-trip losses, natural-log units
  double modeArea = 0;            // cm^2, the TEM00 cross-section in the tube
  double G = 0;                   // %, harmful losses
};
ConvergedInputs convergedInputs(const DesignState& state);

// Reads p, Kmax, L, Lr, D, loss00, loss01, modeArea (as the resonator stage
// leaves it) and G. A fault goes through the checked helpers.
ConvergedPower convergedPower(const DesignState& state);
ConvergedPower convergedPower(const ConvergedInputs& inputs);

// P against the output coupling in the regime the model decides, to draw:
// `points` couplings evenly over (0, T2max), the comb at phase 0, and the
// optimum T2c with its power. Empty T2 where the model does not lase.
struct CouplingCurve {
  bool multimode = false;
  std::vector<double> T2, P;  // fraction, mW
  double T2c = 0, Pc = 0;
};
CouplingCurve convergedCouplingCurve(const DesignState& state, int points);
CouplingCurve convergedCouplingCurve(const ConvergedInputs& inputs, int points);

}  // namespace hene
