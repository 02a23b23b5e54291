#pragma once

#include "stage/navigation_state.h"

namespace hene {

class Console;

// Offers to change D or the resonator, written from the cursor:
// answer 2 -> ResonatorInput, anything else -> Title.
NavigationState changeInputsMenu(Console& console);

}  // namespace hene
