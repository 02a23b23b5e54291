/*
 * Plays the power flow through a console dialogue and passes on only the next state.
 */
#include "power/power_stage.h"

#include "power/power_flow.h"
#include "power/power_screens.h"

namespace hene {

NavigationState runPowerStage(Console& console, DesignState& state, PowerWork& work) {
  ConsolePowerDialogue dialogue(console);
  return runPowerFlow(dialogue, state, work).next;
}

}  // namespace hene
