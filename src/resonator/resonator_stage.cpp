/*
 * Runs the resonator flow over a console dialogue and passes on the next stage it chose.
 */
#include "resonator/resonator_stage.h"

#include "resonator/resonator_flow.h"
#include "resonator/resonator_screens.h"

namespace hene {

NavigationState resonatorStage(Console& console, DesignState& state) {
  ConsoleResonatorDialogue dialogue(console);
  return runResonatorFlow(dialogue, state).next;
}

}  // namespace hene
