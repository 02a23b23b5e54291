#pragma once

#include "stage/navigation_state.h"

namespace hene {

class Console;
struct DesignState;
struct PowerWork;

// Parasitic loss, transmission scan, regime choice and power results.
// Returns Title, ResonatorInput, ChangeInputs or Electrics. `work` lives for the
// whole program (its progress counter carries over between passes).
NavigationState runPowerStage(Console& console, DesignState& state, PowerWork& work);

}  // namespace hene
