/*
 * Takes the losses of both modes through the same steps, total loss at the given transmission and
 * then gain-to-loss ratio, and compares the TEM01 ratio with a threshold derived from TEM00 alone.
 * If the regime is multimode, the second function prepares the shared records for another scan.
 */
#include "power/regime.h"

#include "base/checked.h"
#include "power/power_work.h"
#include "stage/design_state.h"
#include "stage/power_physics.h"

namespace hene {

constexpr FaultPlaces place{44};  // this file's number in the fault report (README)

namespace physics = power_physics;

bool multimodeOscillates(const DesignState& state, float bestT2) {
  const float totalLoss00 = store(physics::totalLoss(state.G, state.loss00, bestT2), place(1));
  const float totalLoss01 = store(physics::totalLoss(state.G, state.loss01, bestT2), place(2));
  const float ratio00 =
      store(physics::gainToLossRatio(state.Kmax, state.L, totalLoss00, place(4)), place(3));
  const float ratio01 =
      store(physics::gainToLossRatio(state.Kmax, state.L, totalLoss01, place(6)), place(5));
  const float regimeThreshold =
      store(physics::regimeThreshold(ratio00, place(9), place(8)), place(7));
  return physics::multimodeRegime(regimeThreshold, ratio01);
}

void switchToMultimode(PowerWork& work, DesignState& state) {
  // No T2 enters here, because cavityLoss leaves out the output coupling that the scan varies.
  work.cavityLoss =
      store(physics::multimodeCavityLoss(state.G, state.loss00, state.loss01), place(10));
  state.modeFactor = 1.5;
  work.tableColumn = 0;
  state.N = 0;
}

}  // namespace hene
