#include "electrics/electrics_flow.h"

#include "electrics/electrical_parameters.h"
#include "electrics/electrics_dialogue.h"
#include "stage/design_state.h"

namespace hene {

NavigationState runElectricsFlow(ElectricsDialogue& dialogue, DesignState& state) {
  // Everything is computed and stored before the screen changes, so a fault
  // here reports below the power results.
  const ElectricalParameters electrics =
      computeElectricalParameters(state.D, state.p, state.delta, state.Ir, state.L, state.P);
  state.Utr = electrics.Utr;
  state.Pn = electrics.Pn;
  state.efficiency = electrics.efficiency;

  const float answer = dialogue.askResults(state, cathodeArea(state.Ir));
  if (answer == 1.0f) return NavigationState::Report;
  if (answer == 2.0f) return NavigationState::Title;
  return NavigationState::Finish;
}

}  // namespace hene
