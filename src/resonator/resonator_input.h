#pragma once
// The resonator input screen and its rejection screens.

namespace hene {

class Console;
struct DesignState;
struct LossTables;

// Asks R1, R2, L and Lr on a fresh screen, computes the geometry and, for a
// resonator that fits, checks that both blended diffraction losses lie in
// 0..1; on any rejection shows why and asks all four again. Returns once a
// resonator is accepted; the cursor then stands on row 16, column 1.
void enterResonator(Console& console, DesignState& state, const LossTables& tables);

}  // namespace hene
