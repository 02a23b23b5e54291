#pragma once

#include "stage/navigation_state.h"

namespace hene {

class Console;
struct DesignState;

// Resonator input (until accepted), losses, generation condition and result
// screen. Returns ResonatorInput, ChangeInputs (the generation condition
// fails: the loop runs that menu) or Power.
NavigationState resonatorStage(Console& console, DesignState& state);

}  // namespace hene
