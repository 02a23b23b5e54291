#pragma once
// The generation condition: the round-trip small-signal gain of the tube must
// exceed the TEM00 round-trip loss.

namespace hene {

struct DesignState;

// (Kmax * 2) * L > loss00; equality fails.
bool generationHolds(const DesignState& state);

}  // namespace hene
