/*
 * Runs the discharge stage as a loop around the dialogue: take D, check it, search, then store and
 * show the optimum. When there is none, the answer of noOptimum() chooses between another round
 * and leaving.
 */
#include "discharge/discharge_flow.h"

#include "discharge/diameter_check.h"
#include "discharge/discharge_search.h"
#include "stage/design_state.h"

namespace hene {

DischargeEnd runDischargeFlow(DischargeDialogue& dialogue, DesignState& state) {
  for (;;) {
    const SearchSteps steps;  // set afresh before D is asked
    state.D = dialogue.askDiameter();
    // Cleared before the check, so a refused D keeps no gain or losses of an earlier run; p, delta
    // and Ir hold their old values until a search converges.
    state.Kmax = 0;
    state.diffLoss = 0;
    state.misLoss = 0;
    if (!isSearchableDiameter(state.D)) {
      if (dialogue.noOptimum()) continue;
      return DischargeEnd{NavigationState::Discharge, DischargeStop::DiameterRefused};
    }
    const DischargePoint start = startPoint(state.D);
    const SearchResult result = searchDischarge(state.D, start, steps, dialogue);
    if (result.end != SearchEnd::Converged) {
      if (dialogue.noOptimum()) continue;
      return DischargeEnd{NavigationState::Discharge, DischargeStop::NoOptimum};
    }
    state.p = result.point.p;
    state.delta = result.point.delta;
    state.Ir = result.point.Ir;
    state.Kmax = result.Kmax;
    dialogue.results(state);
    return DischargeEnd{NavigationState::ResonatorInput, DischargeStop::Results};
  }
}

}  // namespace hene
