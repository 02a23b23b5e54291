#pragma once
// The generation condition: the round-trip small-signal gain of the tube must
// exceed the TEM00 round-trip loss.

#include <optional>

#include "frame/navigation_state.h"

namespace hene {

class Console;
struct DesignState;

// (Kmax * 2) * L > loss00; equality fails.
bool generationHolds(const DesignState& state);

// Nothing when the condition holds. Otherwise writes the failure line from the
// cursor and returns the answer of the change-inputs menu that follows it.
std::optional<NavigationState> checkGeneration(Console& console, const DesignState& state);

}  // namespace hene
