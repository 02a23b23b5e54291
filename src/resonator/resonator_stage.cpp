#include "resonator/resonator_stage.h"

#include "frame/design_state.h"
#include "resonator/generation_check.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_geometry.h"
#include "resonator/resonator_input.h"
#include "resonator/resonator_results.h"

namespace hene {

NavigationState resonatorStage(Console& console, DesignState& state, const LossTables& tables) {
  enterResonator(console, state, tables);
  state.loss00 = modeLoss(state, tables, 0);
  if (const auto choice = checkGeneration(console, state)) return *choice;
  // Only now: a failed generation condition leaves no divergence behind.
  beamDivergence(state);
  return showResonatorResults(console, state, tables);
}

}  // namespace hene
