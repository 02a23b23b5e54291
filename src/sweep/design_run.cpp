#include "sweep/design_run.h"

#include "console/fault.h"
#include "discharge/diameter_check.h"
#include "discharge/discharge_search.h"
#include "electrics/electrical_parameters.h"
#include "power/power_headless.h"
#include "power/power_work.h"
#include "resonator/generation_check.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_geometry.h"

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
  reach.gParameters = true;
  switch (verdict) {
    case ResonatorVerdict::Unstable:
    case ResonatorVerdict::ConvexMirror:  // found at one of several places
      return;
    case ResonatorVerdict::ModeTooLarge:
      reach.fresnel = true;
      return;
    case ResonatorVerdict::RearBeamTooLarge:
      reach.fresnel = true;
      reach.beam = result.state.w0sq != 0;  // a zero waist stops before the beam
      return;
    default:
      reach.fresnel = true;
      reach.beam = true;
      return;
  }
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

DesignVerdict runStages(DesignResult& result, const LossTables& tables) {
  const DesignInputs& in = result.inputs;
  DesignState& state = result.state;

  // The discharge stage.
  const SearchSteps steps;
  state.D = in.D;
  state.Kmax = 0;
  state.diffLoss = 0;
  state.misLoss = 0;
  if (!isSearchableDiameter(state.D)) return DesignVerdict::DiameterRefused;
  const DischargePoint start = startPoint(state.D);
  SweepObserver quiet;
  const SearchResult search = searchDischarge(state.D, start, steps, quiet);
  if (search.end != SearchEnd::Converged) return DesignVerdict::NoDischargeOptimum;
  state.p = search.point.p;
  state.delta = search.point.delta;
  state.Ir = search.point.Ir;
  state.Kmax = search.Kmax;
  result.reach.discharge = true;

  // The resonator stage: input checks, TEM00 loss, generation condition,
  // divergence, and the TEM01 loss of the result screen.
  state.R1 = in.R1;
  state.R2 = in.R2;
  state.L = in.L;
  state.Lr = in.Lr;
  ResonatorVerdict verdict = resonatorGeometry(state);
  noteGeometry(result, verdict);
  if (verdict == ResonatorVerdict::Accepted && !diffractionLossesInRange(state, tables)) {
    verdict = ResonatorVerdict::LossOutOfRange;
  }
  if (verdict != ResonatorVerdict::Accepted) return rejection(verdict);
  state.loss00 = modeLoss(state, tables, 0);
  result.reach.loss00 = true;
  if (!generationHolds(state)) return DesignVerdict::NoGeneration;
  beamDivergence(state);
  state.loss01 = modeLoss(state, tables, 1);
  result.reach.results = true;

  // The power stage, from a work record as fresh as the dialogue's.
  PowerWork work;
  const PowerEnd end = runPowerHeadless(state, work, in.G, 1, 0);
  if (end.stop != PowerStop::Results) return powerRefusal(end.stop);
  result.reach.power = true;

  // The electrical parameters.
  const ElectricalParameters electrics =
      computeElectricalParameters(state.D, state.p, state.delta, state.Ir, state.L, state.P);
  state.Utr = electrics.Utr;
  state.Pn = electrics.Pn;
  state.efficiency = electrics.efficiency;
  result.Fk = cathodeArea(state.Ir);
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
  try {
    result.verdict = runStages(result, tables);
  } catch (const Fault& fault) {
    result.verdict = DesignVerdict::Fault;
    result.fault = fault.number;
  }
  return result;
}

}  // namespace hene
