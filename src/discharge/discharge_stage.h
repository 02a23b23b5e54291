#pragma once

#include "stage/navigation_state.h"

namespace hene {

class Console;
struct DesignState;

// Asks for D, searches for the discharge of maximum gain, shows the result.
// Always returns ResonatorInput.
NavigationState dischargeStage(Console& console, DesignState& state);

}  // namespace hene
