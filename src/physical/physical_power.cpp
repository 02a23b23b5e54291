#include "physical/physical_power.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/checked.h"
#include "electrics/electrical_parameters.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_geometry.h"
#include "stage/power_physics.h"

namespace hene {

constexpr FaultPlaces place{49};  // this file's number in the fault report (README)

namespace {

namespace physics = power_physics;

// Two diffraction passes and one misalignment loss per round trip, as the
// dialogue adds them; the diffraction passes are the eigenvalue's. A
// misalignment loss of 1 or more is the dialogue's fault too.
double roundTripLoss(double roundTripDiffraction, double misalignment) {
  return roundTripDiffraction + ln(divide(1, 1 - misalignment, place(2)), place(1));
}

}  // namespace

PhysicalStop physicalResonator(const PhysicalDesign& d, PhysicalResonator& r) {
  if (!(d.L <= d.Lr)) return PhysicalStop::NoResonator;
  r.discharge = dischargeOptimum(d.D);
  if (!r.discharge.found) return PhysicalStop::NoDischarge;
  r.modes = resonatorEigenmodes(d.D, d.R1, d.R2, d.L, d.Lr);
  if (!r.modes.resonator) return PhysicalStop::NoResonator;
  if (!r.modes.converged) return PhysicalStop::EigenmodesUnsettled;

  MisalignmentGeometry geometry{
      d.D, d.R1, d.R2, d.L, d.Lr, waistFromRearMirror(d.R1, d.R2, d.Lr), r.modes.passLoss00};
  r.misLoss00 = misalignmentLoss(geometry);
  geometry.diffLoss = r.modes.passLoss01;
  r.misLoss01 = misalignmentLoss(geometry);
  r.loss00 = roundTripLoss(r.modes.roundTrip00, r.misLoss00);
  r.loss01 = roundTripLoss(r.modes.roundTrip01, r.misLoss01);

  const double bore = std::numbers::pi * d.D * d.D / 4;
  r.modeArea = r.modes.modeArea;
  r.fillRatio = r.modeArea / bore;
  if (physics::tem00CavityLoss(d.G, r.loss00) < 0) return PhysicalStop::NegativeLoss;
  return PhysicalStop::Ran;
}

ConvergedInputs physicalInputs(const PhysicalDesign& d, const PhysicalResonator& r) {
  return ConvergedInputs{r.discharge.p, r.discharge.Kmax, d.L,        d.Lr, d.D,
                         r.loss00,      r.loss01,         r.modeArea, d.G};
}

PhysicalPower physicalPower(const PhysicalDesign& design) {
  PhysicalPower result;
  result.stop = physicalResonator(design, result.resonator);
  const DischargeOptimum& discharge = result.resonator.discharge;
  if (!discharge.found) return result;
  // The pump power does not depend on the output power.
  const ElectricalParametersDouble electrics =
      electricalParametersDouble(design.D, discharge.p, discharge.delta, discharge.Ir, design.L, 0);
  result.Utr = electrics.Utr;
  result.Pn = electrics.Pn;
  if (result.stop != PhysicalStop::Ran) return result;
  result.power = convergedPower(physicalInputs(design, result.resonator));
  if (result.power.verdict == ConvergedVerdict::Lasing)
    result.efficiency = result.power.P / result.Pn / 1000;
  return result;
}

}  // namespace hene
