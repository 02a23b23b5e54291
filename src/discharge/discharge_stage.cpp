/*
 * Puts the console dialogue in front of the shared flow and passes on only the next stage.
 */
#include "discharge/discharge_stage.h"

#include "discharge/discharge_flow.h"
#include "discharge/discharge_screens.h"

namespace hene {

NavigationState dischargeStage(Console& console, DesignState& state) {
  ConsoleDischargeDialogue dialogue(console);
  return runDischargeFlow(dialogue, state).next;
}

}  // namespace hene
