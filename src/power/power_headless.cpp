/*
 * Runs the shared power flow against fixed answers; the dialogue lives for this call, `record` is
 * the caller's.
 */
#include "power/power_headless.h"

namespace hene {

PowerEnd runPowerHeadless(DesignState& state, PowerWork& work, float G, float regimeAnswer,
                          float resultsAnswer, std::vector<ScanColumn>* record) {
  HeadlessPowerDialogue dialogue(G, regimeAnswer, resultsAnswer, record);
  return runPowerFlow(dialogue, state, work);
}

}  // namespace hene
