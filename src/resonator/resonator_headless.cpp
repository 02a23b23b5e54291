/*
 * Fills R1, R2, L and Lr from fixed inputs; D must already be set.
 */
#include "resonator/resonator_headless.h"

#include "stage/design_state.h"

namespace hene {

void HeadlessResonatorDialogue::askResonator(DesignState& state) {
  state.R1 = inputs_.R1;
  state.R2 = inputs_.R2;
  state.L = inputs_.L;
  state.Lr = inputs_.Lr;
}

}  // namespace hene
