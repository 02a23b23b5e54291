/*
 * Runs one design through discharge, resonator, power and electrics without a user, and turns the
 * way it ended into a verdict. The stages share the state inside the result and run in that order,
 * since each builds on what earlier ones stored; the first refusal ends the run. The reach flags
 * are raised as values become available, so that a reader of a refused or faulted design can tell
 * computed values from ones never reached.
 */
#include "sweep/design_run.h"

#include <optional>

#include "console/fault.h"
#include "discharge/discharge_headless.h"
#include "electrics/electrics_flow.h"
#include "electrics/electrics_headless.h"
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
    case ResonatorVerdict::LossOutOfRange:
      return DesignVerdict::LossOutOfRange;
    case ResonatorVerdict::Accepted:
      break;
  }
  return DesignVerdict::Accepted;
}

// Which of the geometry's values a rejection leaves computed.
void noteGeometry(DesignResult& result, ResonatorVerdict verdict) {
  DesignReach& reach = result.reach;
  // Raised for every verdict: a geometry that got as far as a verdict has its g-parameters.
  reach.gParameters = true;
  switch (verdict) {
    case ResonatorVerdict::Unstable:
    case ResonatorVerdict::ConvexMirror:  // found at one of several places
      return;
    case ResonatorVerdict::ModeTooLarge:
      // The mode was refused before the spots on the mirrors counted as computed, so beam stays
      // unraised.
      reach.fresnel = true;
      return;
    case ResonatorVerdict::RearBeamTooLarge:
      reach.fresnel = true;
      // This verdict covers two cases, told apart by the stored waist. Radii 0.5 and 1 m with Lr =
      // 50 cm give g1 = 0 and a zero waist, so no beam is noted; a real waist with too wide a rear
      // spot has its beam noted.
      reach.beam = result.state.w0sq != 0;  // a zero waist stops before the beam
      return;
    default:
      reach.fresnel = true;
      reach.beam = true;
      return;
  }
}

// Called only when the power stage stopped short of results.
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

// Which of the resonator's values the run left computed: what the geometry
// got to before its verdict, and the losses after it.
void noteResonator(DesignResult& result, const HeadlessResonatorDialogue& resonator) {
  // Without a verdict, as when a fault struck first, none of the geometry flags is raised.
  if (const auto verdict = resonator.geometry()) noteGeometry(result, *verdict);
  result.reach.loss00 = resonator.tem00Loss();
  result.reach.results = resonator.resultsShown();
}

// The stages' own flows, answered headless; the resonator's dialogue is the
// caller's, so that how far it got is known after a fault too.
DesignVerdict runStages(DesignResult& result, const LossTables& tables,
                        HeadlessResonatorDialogue& resonator) {
  const DesignInputs& in = result.inputs;
  // A reference into the result: the flows write there directly, so whatever was computed before a
  // refusal or a fault stays with the design.
  DesignState& state = result.state;

  const DischargeEnd discharge = runDischargeHeadless(state, in.D);
  if (discharge.stop == DischargeStop::DiameterRefused) return DesignVerdict::DiameterRefused;
  if (discharge.stop == DischargeStop::NoOptimum) return DesignVerdict::NoDischargeOptimum;
  // Raised only past both refusals; a refused discharge leaves the flag as it was.
  result.reach.discharge = true;

  const ResonatorEnd end = runResonatorFlow(resonator, state, tables);
  // The two stops differ: a rejection carries the geometry's own reason, while NoGeneration means
  // an accepted resonator whose gain does not meet the condition.
  if (end.stop == ResonatorStop::Rejected) return rejection(end.verdict);
  if (end.stop == ResonatorStop::NoGeneration) return DesignVerdict::NoGeneration;

  // The power stage, from a work record as fresh as the dialogue's.
  PowerWork work;
  const PowerEnd power = runPowerHeadless(state, work, in.G, 1, 0);
  // Returning here keeps the electrics from running on a power that was not reached.
  if (power.stop != PowerStop::Results) return powerRefusal(power.stop);
  result.reach.power = true;

  HeadlessElectricsDialogue electrics;
  runElectricsFlow(electrics, state);
  // The design state has no member for this value, so it is taken from the dialogue, and only
  // after the flow has run.
  result.Fk = electrics.cathodeArea();
  result.reach.electrics = true;
  return DesignVerdict::Accepted;
}

}  // namespace

// The names are string literals, so the views stay valid for the whole program. The switch has no
// default, which lets a compiler warn about an enumerator left out; the last return serves values
// outside the enumeration.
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

// Never lets a Fault out: it becomes the verdict together with its number. The result also keeps a
// copy of the inputs, which runStages reads.
DesignResult runDesign(const DesignInputs& inputs, const LossTables& tables) {
  DesignResult result;
  result.inputs = inputs;
  // Lives outside the guarded call, because noteResonator asks it afterwards how far it got.
  HeadlessResonatorDialogue resonator(ResonatorInputs{inputs.R1, inputs.R2, inputs.L, inputs.Lr});
  // A fault is this design's verdict; the other designs go on.
  const std::optional<Fault> fault =
      catchFault([&] { result.verdict = runStages(result, tables, resonator); });
  // A fault leaves runStages before the assignment above takes place, so the verdict is set here.
  if (fault) {
    result.verdict = DesignVerdict::Fault;
    result.fault = fault->number;
  }
  // Runs on every path, after success, refusal and fault alike.
  noteResonator(result, resonator);
  return result;
}

}  // namespace hene
