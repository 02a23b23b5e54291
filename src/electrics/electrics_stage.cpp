/*
 * Runs one pass of the electrics flow with a console dialogue that lives for this call.
 */
#include "electrics/electrics_stage.h"

#include "electrics/electrics_flow.h"
#include "electrics/electrics_screens.h"

namespace hene {

NavigationState electricsStage(Console& console, DesignState& state) {
  ConsoleElectricsDialogue dialogue(console);
  return runElectricsFlow(dialogue, state);
}

}  // namespace hene
