#include "resonator/resonator_flow.h"

#include "base/checked.h"
#include "resonator/generation_check.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_geometry.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{35};  // this file's number in the fault report (README)

namespace {

// The TEM01 beam is taken 1.5 times wider, but never wider than the bore.
float tem01BeamDiameter(const DesignState& state) {
  float diameter = store(1.5 * double(state.Dp), place(1));
  if (state.D < diameter) diameter = state.D;
  return diameter;
}

}  // namespace

ResonatorEnd runResonatorFlow(ResonatorDialogue& dialogue, DesignState& state) {
  for (;;) {
    dialogue.askResonator(state);
    ResonatorVerdict verdict = resonatorGeometry(state);
    if (verdict == ResonatorVerdict::Accepted && !diffractionLossesInRange(state)) {
      verdict = ResonatorVerdict::LossOutOfRange;
    }
    if (verdict == ResonatorVerdict::Accepted) break;
    if (!dialogue.rejected(verdict))
      return ResonatorEnd{NavigationState::ResonatorInput, ResonatorStop::Rejected, verdict};
  }

  state.loss00 = modeLoss(state, 0);
  if (!generationHolds(state)) {
    dialogue.noGeneration();
    return ResonatorEnd{NavigationState::ChangeInputs, ResonatorStop::NoGeneration,
                        ResonatorVerdict::Accepted};
  }
  // Only now: a failed generation condition leaves no divergence behind.
  beamDivergence(state);

  dialogue.tem00Results(state);
  // Turns diffLoss and misLoss into the TEM01 values.
  state.loss01 = modeLoss(state, 1);
  const float answer = dialogue.askTem01Results(state, tem01BeamDiameter(state));
  const NavigationState next =
      answer == 1.0f ? NavigationState::ResonatorInput : NavigationState::Power;
  return ResonatorEnd{next, ResonatorStop::Results, ResonatorVerdict::Accepted};
}

}  // namespace hene
