#pragma once
// The physical model of the output power: the converged model's steady state
// and coupling search, with the discharge at the exact maximum of its gain,
// the losses of the resonator's own eigenmodes (diffraction through the bore
// and the dialogue's misalignment formula on the eigenmodes' per-pass loss)
// and the TEM00 eigenmode's own cross-section. All double precision.

#include "converged/converged_power.h"
#include "physical/discharge_optimum.h"
#include "physical/resonator_eigenmodes.h"

namespace hene {

// D, L and Lr in cm, R1 and R2 in m, G in %: the design's inputs, widened.
struct PhysicalDesign {
  double D = 0, R1 = 0, R2 = 0, L = 0, Lr = 0, G = 0;
};

enum class PhysicalStop {
  Ran,                  // the converged model ran on the physical inputs: see its verdict
  NoResonator,          // the tube is longer than the resonator
  NoDischarge,          // no discharge gives the line a positive gain
  EigenmodesUnsettled,  // the eigenproblem's node count ran out
  NegativeLoss,         // G makes the TEM00 cavity loss negative
};

// The resonator and discharge as the physical model sees them.
struct PhysicalResonator {
  DischargeOptimum discharge;
  ResonatorEigenmodes modes;
  double misLoss00 = 0, misLoss01 = 0;  // misalignment loss on each mode's per-pass loss
  double loss00 = 0, loss01 = 0;        // round-trip losses, natural-log units
  double modeArea = 0;   // cm^2, the TEM00 eigenmode's (the model caps it by the bore)
  double fillRatio = 0;  // the mode area over the bore's cross-section (pi D^2 / 4)
};

struct PhysicalPower {
  PhysicalStop stop = PhysicalStop::Ran;
  PhysicalResonator resonator;
  ConvergedPower power;  // where stop is Ran
  // The electrics at the physical discharge, once it is found: V, W, and
  // the power over Pn where it lases.
  double Utr = 0, Pn = 0, efficiency = 0;
  bool lases() const {
    return stop == PhysicalStop::Ran && power.verdict == ConvergedVerdict::Lasing;
  }
};

// The discharge optimum, the eigenmodes and the losses; stop says how far it got.
PhysicalStop physicalResonator(const PhysicalDesign& design, PhysicalResonator& resonator);

// The converged model's inputs from them, with G.
ConvergedInputs physicalInputs(const PhysicalDesign& design, const PhysicalResonator& resonator);

// The whole model. A fault goes through the checked helpers.
PhysicalPower physicalPower(const PhysicalDesign& design);

}  // namespace hene
