#pragma once
// Reference tables of the per-pass diffraction loss of the TEM00 and TEM01
// modes, and the loss they give for a g argument and a Fresnel number.

#include <array>

namespace hene {

struct LossTables {
  // The g values of the table columns, ascending; [0] is the first column.
  std::array<float, 8> gGrid{};
  // [mode][branch][level - 1][column]: decimal logarithm of the Fresnel number
  // at which the loss reaches 10 % (level 1), 1 % (level 2) or 0.1 % (level 3).
  // Mode 0 = TEM00, 1 = TEM01; branch 0 = symmetric resonator, 1 = one flat mirror.
  std::array<std::array<std::array<std::array<float, 8>, 3>, 2>, 2> lossThresholds{};
};

// The tables of the reference list, filled in its order: one constant of the
// whole program, made when it is compiled, that every thread only reads.
const LossTables& referenceLossTables();

// Per-pass diffraction loss (fraction, in (0, 1]) of a mode in a table branch
// of the reference tables.
// mode 1 takes the TEM01 curve, any other value the TEM00 curve; mode and branch
// must be 0 or 1, 0 <= gArg <= 1 and fresnelNumber > 0.
float tableLoss(int mode, int branch, float gArg, float fresnelNumber);

}  // namespace hene
