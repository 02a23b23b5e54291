#pragma once

#include "stage/navigation_state.h"

namespace hene {

class Console;

// The title screen; any answer goes on to the discharge stage.
NavigationState showTitle(Console& console);

}  // namespace hene
