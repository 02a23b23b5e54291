#pragma once
// One design through the whole calculation, without a screen: the dialogue's
// own stage flows over headless dialogues, answered as an engineer who takes
// every result would (ENTER at the result screens, 1 at the regime question). Safe to call from
// several threads at once: everything it changes is its own; the loss tables are only read.

#include <string_view>

#include "converged/converged_power.h"
#include "design/design_inputs.h"
#include "design/design_verdict.h"
#include "design/power_model.h"
#include "physical/physical_power.h"
#include "stage/design_state.h"

namespace hene {

struct DesignTrace;

// The stages a design's run got through; the values of a stage not reached
// are not meaningful (the record keeps its 0). A fault part-way through the
// resonator stage leaves what it had stored before: g1 without g2 (R2 = 0),
// theta without loss01 (a fault in the TEM01 loss).
struct DesignReach {
  bool discharge = false;  // p, delta, Ir, Kmax
  bool g1 = false;
  bool gParameters = false;  // g1, g2
  bool fresnel = false;      // fresnelNumber
  bool beam = false;         // Dp
  bool loss00 = false;
  bool theta = false;
  bool results = false;    // theta, loss01
  bool power = false;      // modeFactor, P, T2, N
  bool electrics = false;  // Utr, Pn, efficiency, Fk
};

// What the converged model gave, where the run asked for it.
struct ConvergedResult {
  bool ran = false;  // the resonator stage accepted the design, so the model had its input
  // Its own outcome: accepted where it lases, else the power stage's verdicts
  // (negative cavity loss, no generation at any T2, too many modes) or not
  // converging, or fault.
  DesignVerdict verdict = DesignVerdict::Accepted;
  int fault = 0;
  ConvergedPower power;
  double efficiency = 0;  // its output power over the pump power the electrics work out
  bool lases() const { return ran && verdict == DesignVerdict::Accepted; }
};

// What the physical model gave, where the run asked for it.
struct PhysicalResult {
  // The resonator stage's geometry checks passed (its tables' refusals and
  // generation condition do not decide here), so the model had its input.
  bool ran = false;
  // Its own outcome: accepted where it lases; no physical resonator, no
  // discharge optimum, not converging (the eigenmodes or the steady state),
  // the power verdicts of the converged model, or fault.
  DesignVerdict verdict = DesignVerdict::Accepted;
  int fault = 0;
  PhysicalPower power;
  bool lases() const { return ran && verdict == DesignVerdict::Accepted; }
  // How far the model got: its discharge, its resonator's losses and area.
  bool discharge() const;
  bool resonator() const;
};

struct DesignResult {
  DesignInputs inputs;
  DesignState state;  // as the dialogue would have stored it
  DesignVerdict verdict = DesignVerdict::Accepted;
  DesignReach reach;
  int fault = 0;  // the fault number when verdict is Fault
  double Fk = 0;  // cm^2, cathode area as the electrics screen works it out
  // The models of the output power that ran. With the converged or the
  // physical model alone the power stage does not run (reach.power stays
  // false) and the verdict takes that model's outcome in its place.
  PowerModel model = PowerModel::Dialogue;
  ConvergedResult converged;
  PhysicalResult physical;
};

// Whether the design lases: it reached the power results and they give some
// power (a fault in the electrics after them leaves its power standing).
inline bool lases(const DesignResult& result) {
  return result.reach.power && result.verdict != DesignVerdict::NoPower;
}

// With `trace`, what the run shows along the way is kept there too (at some
// cost: not for sweeps).
DesignResult runDesign(const DesignInputs& inputs, DesignTrace* trace = nullptr,
                       PowerModel model = PowerModel::Dialogue);

}  // namespace hene
