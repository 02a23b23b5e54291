#pragma once
// The resonator result screen with its menu.

#include "frame/navigation_state.h"

namespace hene {

class Console;
struct DesignState;
struct LossTables;

// Shows the TEM00 results, computes loss01 (which turns diffLoss and misLoss
// into the TEM01 values), shows the TEM01 results and asks where to go:
// answer 1 -> ResonatorInput, anything else -> Power.
NavigationState showResonatorResults(Console& console, DesignState& state,
                                     const LossTables& tables);

}  // namespace hene
