#pragma once

#include "stage/navigation_state.h"

namespace hene {

class Console;
struct DesignState;

// Tube voltage, pump power, efficiency, cathode area and the final menu.
// Returns Report, Title or Finish.
NavigationState electricsStage(Console& console, DesignState& state);

}  // namespace hene
