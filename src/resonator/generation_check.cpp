/*
 * Compares gain and loss in double, so rounding cannot hide a narrow excess.
 */
#include "resonator/generation_check.h"

#include "stage/design_state.h"

namespace hene {

bool generationHolds(const DesignState& state) {
  return (double(state.Kmax) * 2) * state.L > state.loss00;
}

}  // namespace hene
