#pragma once
// The output power at one output coupling and one phase of the comb: the
// candidates of the comb at that threshold, their steady state, and the power
// the coupling lets out.

#include <vector>

#include "converged/converged_verdict.h"
#include "converged/line_rule.h"
#include "converged/mode_comb.h"
#include "converged/steady_state.h"

namespace hene {

// The line of a design: the rule, gainNorm (so that the unsaturated gain at
// the centre is Kmax) and the mode spacing in offset units.
struct LineConstants {
  LineRule rule;
  double saturationIntensity = 0;  // W/cm^2
  double gainNorm = 0;             // 1/cm per unit of the line integral
  double spacing = 0;              // one mode spacing in offset units
  double roundTripGain = 0;        // 2 Kmax L
  double L = 0;                    // cm, tube length
};

// The regime's round-trip loss without the output coupling and its mode area.
struct Cavity {
  double loss = 0;
  double area = 0;  // cm^2
};

// Modes with f > 0, or with f < 0, beyond this many at one threshold: the
// resonator holds too many modes for the model.
inline constexpr int sideModeLimit = 200;

struct PowerPoint {
  ConvergedVerdict outcome = ConvergedVerdict::Lasing;  // or TooManyModes, NotConverging
  double P = 0;                                         // mW
  int N = 0;                                            // modes with intensity above 0
};

double thresholdAt(const LineConstants& line, const Cavity& cavity, double T2);

class PowerAtCoupling {
 public:
  // J: the intensities of the comb's entries to start from (of a nearby
  // coupling or phase, or empty), and the steady state on return.
  PowerPoint evaluate(const LineConstants& line, const Cavity& cavity, const ModeComb& comb,
                      double T2, std::vector<double>& J);
  // After a settled evaluate: dJ/dT2 there, the start for a nearby coupling.
  void couplingTangent(const LineConstants& line, const std::vector<double>& J,
                       std::vector<double>& tangent);

 private:
  SteadyState steady_;
};

}  // namespace hene
