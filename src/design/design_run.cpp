#include "design/design_run.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/fault.h"
#include "discharge/discharge_headless.h"
#include "electrics/electrics_flow.h"
#include "electrics/electrics_headless.h"
#include "power/power_headless.h"
#include "power/power_work.h"
#include "resonator/resonator_flow.h"
#include "resonator/resonator_headless.h"

namespace hene {

namespace {

// The resonator's values that a row shows. Each starts as NaN, which checked
// arithmetic never stores: one still NaN after the run, whatever ended it (a
// rejection, a fault part-way through a formula), was never stored, and gets
// back the dialogue's 0.
void markResonatorUnstored(DesignState& s) {
  for (float* field : {&s.g1, &s.g2, &s.fresnelNumber, &s.Dp, &s.theta, &s.loss00, &s.loss01})
    *field = std::numeric_limits<float>::quiet_NaN();
}

void noteResonator(DesignResult& result) {
  DesignState& s = result.state;
  auto stored = [](float& field) {
    if (!std::isnan(field)) return true;
    field = 0;
    return false;
  };
  DesignReach& reach = result.reach;
  reach.g1 = stored(s.g1);
  reach.gParameters = stored(s.g2) && reach.g1;
  reach.fresnel = stored(s.fresnelNumber);
  reach.beam = stored(s.Dp);
  reach.loss00 = stored(s.loss00);
  reach.theta = stored(s.theta);
  reach.results = stored(s.loss01) && reach.theta;
}

// The stages' own flows, answered headless.
DesignVerdict runStages(DesignResult& result, HeadlessResonatorDialogue& resonator) {
  const DesignInputs& in = result.inputs;
  DesignState& state = result.state;

  const DischargeEnd discharge = runDischargeHeadless(state, in.D);
  if (discharge.stop == DischargeStop::DiameterRefused) return DesignVerdict::DiameterRefused;
  if (discharge.stop == DischargeStop::NoOptimum) return DesignVerdict::NoDischargeOptimum;
  result.reach.discharge = true;

  const ResonatorEnd end = runResonatorFlow(resonator, state);
  if (end.stop == ResonatorStop::Rejected) return verdictOf(end.verdict);
  if (end.stop == ResonatorStop::NoGeneration) return DesignVerdict::NoGeneration;

  // The power stage, from a work record as fresh as the dialogue's.
  PowerWork work;
  const PowerEnd power = runPowerHeadless(state, work, in.G, 1, 0);
  if (power.stop != PowerStop::Results) return verdictOf(power.stop);
  result.reach.power = true;

  HeadlessElectricsDialogue electrics;
  runElectricsFlow(electrics, state);
  result.Fk = electrics.cathodeArea();
  result.reach.electrics = true;
  return DesignVerdict::Accepted;
}

}  // namespace

DesignResult runDesign(const DesignInputs& inputs) {
  DesignResult result;
  result.inputs = inputs;
  HeadlessResonatorDialogue resonator(ResonatorInputs{inputs.R1, inputs.R2, inputs.L, inputs.Lr});
  markResonatorUnstored(result.state);
  // A fault is this design's verdict; the other designs go on.
  const std::optional<Fault> fault =
      catchFault([&] { result.verdict = runStages(result, resonator); });
  if (fault) {
    result.verdict = DesignVerdict::Fault;
    result.fault = fault->number;
  }
  noteResonator(result);
  return result;
}

}  // namespace hene
