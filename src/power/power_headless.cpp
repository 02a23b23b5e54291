#include "power/power_headless.h"

namespace hene {

PowerEnd runPowerHeadless(DesignState& state, PowerWork& work, float G, float regimeAnswer,
                          float resultsAnswer) {
  HeadlessPowerDialogue dialogue(G, regimeAnswer, resultsAnswer);
  return runPowerFlow(dialogue, state, work);
}

}  // namespace hene
