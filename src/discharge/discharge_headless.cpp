/*
 * Runs the shared flow once with a silent dialogue that declines every retry.
 */
#include "discharge/discharge_headless.h"

namespace hene {

DischargeEnd runDischargeHeadless(DesignState& state, float D) {
  HeadlessDischargeDialogue dialogue(D);
  return runDischargeFlow(dialogue, state);
}

}  // namespace hene
