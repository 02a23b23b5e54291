#include "design/design_run.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/fault.h"
#include "design/headless_dialogues.h"
#include "power/power_work.h"

namespace hene {

namespace {

DesignVerdict rejection(ResonatorVerdict verdict) {
  switch (verdict) {
    case ResonatorVerdict::Unstable:
      return DesignVerdict::Unstable;
    case ResonatorVerdict::ModeTooLarge:
      return DesignVerdict::ModeTooLarge;
    case ResonatorVerdict::RearBeamTooLarge:
      return DesignVerdict::RearBeamTooLarge;
    case ResonatorVerdict::OutputBeamTooLarge:
      return DesignVerdict::OutputBeamTooLarge;
    case ResonatorVerdict::ConvexMirror:
      return DesignVerdict::ConvexMirror;
    case ResonatorVerdict::StabilityLimit:
      return DesignVerdict::StabilityLimit;
    case ResonatorVerdict::LossOutOfRange:
      return DesignVerdict::LossOutOfRange;
    case ResonatorVerdict::Accepted:
      break;
  }
  return DesignVerdict::Accepted;
}

DesignVerdict powerRefusal(PowerStop stop) {
  switch (stop) {
    case PowerStop::NoGeneration:
      return DesignVerdict::NoGenerationAtAnyT2;
    case PowerStop::TooManyModes:
      return DesignVerdict::TooManyModes;
    case PowerStop::Unsettled:
      return DesignVerdict::Unsettled;
    case PowerStop::NegativeLoss:
      return DesignVerdict::NegativeLoss;
    case PowerStop::RegimeRejected:  // not with the answer 1
    case PowerStop::Results:
      break;
  }
  return DesignVerdict::Accepted;
}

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
DesignVerdict runStages(DesignResult& result, const LossTables& tables) {
  const DesignInputs& in = result.inputs;
  DesignState& state = result.state;

  HeadlessDischargeDialogue dischargeDialogue(in);
  const DischargeEnd discharge = runDischargeFlow(dischargeDialogue, state);
  if (discharge.stop == DischargeStop::DiameterRefused) return DesignVerdict::DiameterRefused;
  if (discharge.stop == DischargeStop::NoOptimum) return DesignVerdict::NoDischargeOptimum;
  result.reach.discharge = true;

  HeadlessResonatorDialogue resonatorDialogue(in);
  const ResonatorEnd resonator = runResonatorFlow(resonatorDialogue, state, tables);
  if (resonator.stop == ResonatorStop::Rejected) return rejection(resonator.verdict);
  if (resonator.stop == ResonatorStop::NoGeneration) return DesignVerdict::NoGeneration;

  // The power stage, from a work record as fresh as the dialogue's.
  HeadlessPowerDialogue powerDialogue(in);
  PowerWork work;
  const PowerEnd power = runPowerFlow(powerDialogue, state, work);
  if (power.stop != PowerStop::Results) return powerRefusal(power.stop);
  result.reach.power = true;

  HeadlessElectricsDialogue electricsDialogue;
  result.Fk = runElectricsFlow(electricsDialogue, state).cathodeArea;
  result.reach.electrics = true;
  return DesignVerdict::Accepted;
}

}  // namespace

std::string_view verdictName(DesignVerdict verdict) {
  switch (verdict) {
    case DesignVerdict::Accepted:
      return "accepted";
    case DesignVerdict::DiameterRefused:
      return "diameter refused";
    case DesignVerdict::NoDischargeOptimum:
      return "no discharge optimum";
    case DesignVerdict::Unstable:
      return "unstable";
    case DesignVerdict::ModeTooLarge:
      return "mode too large";
    case DesignVerdict::RearBeamTooLarge:
      return "rear beam too large";
    case DesignVerdict::OutputBeamTooLarge:
      return "output beam too large";
    case DesignVerdict::ConvexMirror:
      return "convex mirror";
    case DesignVerdict::StabilityLimit:
      return "stability limit";
    case DesignVerdict::LossOutOfRange:
      return "loss out of range";
    case DesignVerdict::NoGeneration:
      return "no generation";
    case DesignVerdict::NoGenerationAtAnyT2:
      return "no generation at any T2";
    case DesignVerdict::NegativeLoss:
      return "negative cavity loss";
    case DesignVerdict::TooManyModes:
      return "too many modes";
    case DesignVerdict::Unsettled:
      return "modes unsettled";
    case DesignVerdict::Fault:
      return "fault";
  }
  return "fault";
}

DesignResult runDesign(const DesignInputs& inputs, const LossTables& tables) {
  DesignResult result;
  result.inputs = inputs;
  markResonatorUnstored(result.state);
  // A fault is this design's verdict; the other designs go on.
  const std::optional<Fault> fault =
      catchFault([&] { result.verdict = runStages(result, tables); });
  if (fault) {
    result.verdict = DesignVerdict::Fault;
    result.fault = fault->number;
  }
  noteResonator(result);
  return result;
}

}  // namespace hene
