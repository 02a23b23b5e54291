#pragma once
// Whether the TEM01 mode oscillates beside TEM00 at the best transmission.

namespace hene {

struct DesignState;
struct PowerWork;

// True when the gain-to-loss ratio of TEM01 reaches the threshold set by the
// ratio of TEM00: the multimode regime.
bool multimodeOscillates(const DesignState& state, float bestT2);

// The multimode re-scan: the loss of both modes, modeFactor 1.5, the table
// restarted at its first column, N = 0. The mode table itself is kept.
void switchToMultimode(PowerWork& work, DesignState& state);

}  // namespace hene
