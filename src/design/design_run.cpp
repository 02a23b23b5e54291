#include "design/design_run.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/fault.h"
#include "design/design_trace.h"
#include "discharge/discharge_headless.h"
#include "electrics/electrics_flow.h"
#include "electrics/electrics_headless.h"
#include "power/mode_table.h"
#include "power/power_headless.h"
#include "power/power_work.h"
#include "resonator/resonator_flow.h"
#include "resonator/resonator_headless.h"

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

// The line at the chosen transmission: the scan's last evaluation lies one
// step beyond it, so the modes are relaxed once more there, on copies that
// leave the design's own values alone.
std::optional<GainLine> gainLineAt(const PowerWork& work, const DesignState& state) {
  PowerWork chosen = work;
  NullPowerObserver nobody;
  std::optional<TransmissionOutcome> outcome;
  if (catchFault([&] { outcome = evaluateTransmission(chosen, state, state.T2, nobody); }) ||
      outcome != TransmissionOutcome::Settled) {
    return std::nullopt;
  }
  GainLine line;
  line.voigtA = chosen.voigtA;
  line.gainNorm = chosen.gainNorm;
  line.thresholdGain = chosen.thresholdGain;
  line.modeOffset.assign(chosen.modeOffset.begin(), chosen.modeOffset.begin() + chosen.modeCount);
  line.modeIntensity.assign(chosen.modeIntensity.begin(),
                            chosen.modeIntensity.begin() + chosen.modeCount);
  line.firstActive = chosen.firstActive;
  line.activeEnd = chosen.modeCount - chosen.firstActive;
  return line;
}

// The stages' own flows, answered headless.
DesignVerdict runStages(DesignResult& result, const LossTables& tables,
                        HeadlessResonatorDialogue& resonator, DesignTrace* trace) {
  const DesignInputs& in = result.inputs;
  DesignState& state = result.state;

  const DischargeEnd discharge = runDischargeHeadless(state, in.D);
  if (discharge.stop == DischargeStop::DiameterRefused) return DesignVerdict::DiameterRefused;
  if (discharge.stop == DischargeStop::NoOptimum) return DesignVerdict::NoDischargeOptimum;
  result.reach.discharge = true;

  const ResonatorEnd end = runResonatorFlow(resonator, state, tables);
  if (end.stop == ResonatorStop::Rejected) return rejection(end.verdict);
  if (end.stop == ResonatorStop::NoGeneration) return DesignVerdict::NoGeneration;

  // The power stage, from a work record as fresh as the dialogue's.
  PowerWork work;
  const PowerEnd power = runPowerHeadless(state, work, in.G, 1, 0, trace ? &trace->scan : nullptr);
  if (power.stop != PowerStop::Results) return powerRefusal(power.stop);
  result.reach.power = true;
  if (trace) trace->line = gainLineAt(work, state);

  HeadlessElectricsDialogue electrics;
  runElectricsFlow(electrics, state);
  result.Fk = electrics.cathodeArea();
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

DesignResult runDesign(const DesignInputs& inputs, const LossTables& tables, DesignTrace* trace) {
  DesignResult result;
  result.inputs = inputs;
  HeadlessResonatorDialogue resonator(ResonatorInputs{inputs.R1, inputs.R2, inputs.L, inputs.Lr});
  markResonatorUnstored(result.state);
  // A fault is this design's verdict; the other designs go on.
  const std::optional<Fault> fault =
      catchFault([&] { result.verdict = runStages(result, tables, resonator, trace); });
  if (fault) {
    result.verdict = DesignVerdict::Fault;
    result.fault = fault->number;
  }
  noteResonator(result);
  return result;
}

}  // namespace hene
