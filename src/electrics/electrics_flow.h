#pragma once
// The electrics stage as one flow: the electrical parameters of the discharge
// and the final menu.

#include "stage/navigation_state.h"

namespace hene {

struct DesignState;
class ElectricsDialogue;

// Stores Utr, Pn and efficiency. Returns Report (answer 1), Title (2) or Finish.
NavigationState runElectricsFlow(ElectricsDialogue& dialogue, DesignState& state);

}  // namespace hene
