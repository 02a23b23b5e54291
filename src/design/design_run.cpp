#include "design/design_run.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "base/fault.h"
#include "converged/converged_power.h"
#include "design/design_trace.h"
#include "design/headless_dialogues.h"
#include "electrics/electrical_parameters.h"
#include "power/mode_table.h"
#include "power/power_work.h"
#include "stage/power_physics.h"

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

// The converged model from the design as the resonator stage leaves it, with
// G; a fault in it is its own outcome and leaves the dialogue's run alone.
ConvergedResult convergedFrom(DesignState state, float G) {
  ConvergedResult converged;
  converged.ran = true;
  state.G = G;
  // Below -100 loss00 the dialogue asks for G again: the same refusal here.
  if (power_physics::tem00CavityLoss(state.G, state.loss00) < 0) {
    converged.verdict = DesignVerdict::NegativeLoss;
    return converged;
  }
  const std::optional<Fault> fault = catchFault([&] {
    converged.power = convergedPower(state);
    converged.verdict = verdictOf(converged.power.verdict);
    if (converged.verdict != DesignVerdict::Accepted) return;
    // The pump power does not depend on the output power: the electrics' own.
    const float Pn =
        computeElectricalParameters(state.D, state.p, state.delta, state.Ir, state.L, 0).Pn;
    converged.efficiency = converged.power.P / Pn / 1000;
  });
  if (fault) {
    converged.verdict = DesignVerdict::Fault;
    converged.fault = fault->number;
  }
  return converged;
}

// The physical model from the design's inputs; a fault in it is its own
// outcome and leaves the other models' runs alone.
PhysicalResult physicalFrom(const DesignInputs& in) {
  PhysicalResult physical;
  physical.ran = true;
  const std::optional<Fault> fault = catchFault([&] {
    physical.power = physicalPower(PhysicalDesign{in.D, in.R1, in.R2, in.L, in.Lr, in.G});
    physical.verdict = verdictOf(physical.power.stop);
    if (physical.verdict == DesignVerdict::Accepted)
      physical.verdict = verdictOf(physical.power.power.verdict);
  });
  if (fault) {
    physical.verdict = DesignVerdict::Fault;
    physical.fault = fault->number;
  }
  return physical;
}

void runElectrics(DesignResult& result) {
  HeadlessElectricsDialogue electricsDialogue;
  result.Fk = runElectricsFlow(electricsDialogue, result.state).cathodeArea;
  result.reach.electrics = true;
}

// The converged model's coupling curve, from the resonator stage's values and
// G, as the power stage starts; none when it faults or does not lase.
std::optional<CouplingCurve> convergedCurve(DesignState state, float G) {
  state.G = G;
  std::optional<CouplingCurve> curve;
  if (catchFault([&] { curve = convergedCouplingCurve(state, 48); }) || curve->T2.empty()) {
    return std::nullopt;
  }
  return curve;
}

// The stages' own flows, answered headless, and the converged model after the
// resonator where it is asked for.
DesignVerdict runStages(DesignResult& result, DesignTrace* trace) {
  const DesignInputs& in = result.inputs;
  DesignState& state = result.state;

  HeadlessDischargeDialogue dischargeDialogue(in);
  const DischargeEnd discharge = runDischargeFlow(dischargeDialogue, state);
  if (discharge.stop == DischargeStop::DiameterRefused) return DesignVerdict::DiameterRefused;
  if (discharge.stop == DischargeStop::NoOptimum) return DesignVerdict::NoDischargeOptimum;
  result.reach.discharge = true;

  HeadlessResonatorDialogue resonatorDialogue(in);
  const ResonatorEnd resonator = runResonatorFlow(resonatorDialogue, state);
  // The tables' refusals: the physical model has its own losses.
  const bool tablesRefuse = resonator.stop == ResonatorStop::NoGeneration ||
                            (resonator.stop == ResonatorStop::Rejected &&
                             resonator.verdict == ResonatorVerdict::LossOutOfRange);
  if (resonator.stop == ResonatorStop::Rejected && !tablesRefuse)
    return verdictOf(resonator.verdict);
  if (runsPhysical(result.model)) result.physical = physicalFrom(in);
  const bool tablesModel = runsDialogue(result.model) || runsConverged(result.model);
  if (tablesRefuse && tablesModel) {
    return resonator.stop == ResonatorStop::NoGeneration ? DesignVerdict::NoGeneration
                                                         : verdictOf(resonator.verdict);
  }

  if (runsConverged(result.model)) result.converged = convergedFrom(state, in.G);
  if (!runsDialogue(result.model)) {
    // The converged or the physical model in place of the power stage (a
    // fault of it the design's).
    const auto& [verdict, fault] = runsConverged(result.model)
                                       ? std::pair{result.converged.verdict, result.converged.fault}
                                       : std::pair{result.physical.verdict, result.physical.fault};
    if (verdict != DesignVerdict::Accepted) {
      result.fault = fault;
      return verdict;
    }
    runElectrics(result);
    return DesignVerdict::Accepted;
  }

  // The power stage, from a work record as fresh as the dialogue's.
  if (trace) trace->converged = convergedCurve(state, in.G);
  HeadlessPowerDialogue powerDialogue(in, trace ? &trace->scan : nullptr);
  PowerWork work;
  const PowerEnd power = runPowerFlow(powerDialogue, state, work);
  if (power.stop != PowerStop::Results) return verdictOf(power.stop);
  result.reach.power = true;
  if (trace) trace->line = gainLineAt(work, state);
  runElectrics(result);
  return state.P > 0 ? DesignVerdict::Accepted : DesignVerdict::NoPower;
}

}  // namespace

bool PhysicalResult::discharge() const {
  return ran && verdict != DesignVerdict::Fault && power.stop != PhysicalStop::NoResonator &&
         power.resonator.discharge.found;
}

bool PhysicalResult::resonator() const {
  return ran && verdict != DesignVerdict::Fault &&
         (power.stop == PhysicalStop::Ran || power.stop == PhysicalStop::NegativeLoss);
}

DesignResult runDesign(const DesignInputs& inputs, DesignTrace* trace, PowerModel model) {
  DesignResult result;
  result.inputs = inputs;
  result.model = model;
  markResonatorUnstored(result.state);
  // A fault is this design's verdict; the other designs go on.
  const std::optional<Fault> fault = catchFault([&] { result.verdict = runStages(result, trace); });
  if (fault) {
    result.verdict = DesignVerdict::Fault;
    result.fault = fault->number;
  }
  noteResonator(result);
  return result;
}

}  // namespace hene
