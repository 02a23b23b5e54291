#include "electrics/electrics_flow.h"

#include "electrics/electrical_parameters.h"
#include "stage/design_state.h"

namespace hene {

ElectricsEnd runElectricsFlow(ElectricsDialogue& dialogue, DesignState& state) {
  // Everything is computed and stored before the screen changes, so a fault
  // here reports below the power results.
  const ElectricalParameters electrics =
      computeElectricalParameters(state.D, state.p, state.delta, state.Ir, state.L, state.P);
  state.Utr = electrics.Utr;
  state.Pn = electrics.Pn;
  state.efficiency = electrics.efficiency;

  const double area = cathodeArea(state.Ir);
  const float answer = dialogue.askResults(state, area);
  if (answer == 1.0f) return {NavigationState::Report, area};
  if (answer == 2.0f) return {NavigationState::Title, area};
  return {NavigationState::Finish, area};
}

}  // namespace hene
