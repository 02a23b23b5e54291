#include "power/regime.h"

#include "base/checked.h"
#include "power/power_work.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{44};  // this file's number in the fault report (README)

bool multimodeOscillates(const DesignState& state, float bestT2) {
  const double harmfulLoss = double(state.G) / 100;
  const float totalLoss00 = store((harmfulLoss + state.loss00) + bestT2, place(1));
  const float totalLoss01 = store((harmfulLoss + state.loss01) + bestT2, place(2));
  const float ratio00 =
      store(divide((double(state.Kmax) * 2) * state.L, totalLoss00, place(4)), place(3));
  const float ratio01 =
      store(divide((double(state.Kmax) * 2) * state.L, totalLoss01, place(6)), place(5));
  const float regimeThreshold =
      store(power(10, (ln(ratio00, place(9)) * 0.32) + 0.05, place(8)), place(7));
  return regimeThreshold <= ratio01;
}

void switchToMultimode(PowerWork& work, DesignState& state) {
  work.cavityLoss = store((double(state.loss00) + state.loss01) + double(state.G) / 100, place(10));
  state.modeFactor = 1.5;
  work.tableColumn = 0;
  state.N = 0;
}

}  // namespace hene
