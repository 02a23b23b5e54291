#include "power/power_headless.h"

namespace hene {

void HeadlessPowerDialogue::tableColumnReady(int tableColumn, double transmissionPercent,
                                             double powerMw) {
  ++columns_;
  null_.tableColumnReady(tableColumn, transmissionPercent, powerMw);
}

PowerEnd runPowerHeadless(DesignState& state, PowerWork& work, float G, float regimeAnswer,
                          float resultsAnswer) {
  HeadlessPowerDialogue dialogue(G, regimeAnswer, resultsAnswer);
  return runPowerFlow(dialogue, state, work);
}

}  // namespace hene
